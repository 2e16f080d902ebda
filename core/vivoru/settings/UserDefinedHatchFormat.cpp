#include "core/vivoru/settings/UserDefinedHatchFormat.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

bool IsPatternScale(double scale) {
    return std::isfinite(scale) && scale > 0.0 && scale < UserDefinedHatchFormat::kMaxPatternScale;
}

}  // namespace

int UserDefinedHatchFormat::SetPatternScale(double scale) {
    if (!IsPatternScale(scale)) {
        return 0;
    }
    m_scale = scale;
    return 1;
}

int UserDefinedHatchFormat::SetPatternAngle(double angle) {
    if (!std::isfinite(angle)) {
        return 0;
    }
    m_angle = angle;
    return 1;
}

void UserDefinedHatchFormat::Write(DocumentWriter& writer) const {
    writer.WriteDouble(m_scale);
    writer.WriteDouble(m_angle);
}

void UserDefinedHatchFormat::Read(DocumentReader& reader) {
    const double scale = reader.ReadDouble();
    const double angle = reader.ReadDouble();
    reader.Require(IsPatternScale(scale));
    m_scale = scale;
    m_angle = angle;
}
