/*
 * Keeps a document's print options within their allowed ranges and stores them in a fixed binary
 * order. The setters check first and assign after, and Read builds on that by passing stream
 * values through them on a temporary object. Write and Read must list the values in the same order
 * and widths, as no field names are written.
 */
#include "core/vivoru/settings/PlotSetting.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

bool IsOffset(double value) {
    return std::isfinite(value) && std::fabs(value) < PlotSetting::kMaxOffset;
}

bool IsScale(double value) {
    return std::isfinite(value) && value > 0.0 && value < PlotSetting::kMaxScale;
}

// last is the highest enumerator, so a mode added at the end of an enum is refused until its
// setter passes the new one.
bool IsMode(int value, int last) {
    return value >= 0 && value <= last;
}

}  // namespace

int PlotSetting::SetPaperType(std::int16_t paperType) {
    if (paperType < 1) {
        return 0;
    }
    m_paperType = paperType;
    return 1;
}

int PlotSetting::SetOrientType(int orientType) {
    if (!IsMode(orientType, kPaperOrientLandscape)) {
        return 0;
    }
    m_orientType = static_cast<PaperOrientType>(orientType);
    return 1;
}

void PlotSetting::GetOffset(double& x, double& y) const {
    x = m_offsetX;
    y = m_offsetY;
}

int PlotSetting::SetOffset(double x, double y) {
    // Both are tested before either is stored, so (5, 1e15) changes nothing: 1e15 is not below the
    // limit.
    if (!IsOffset(x) || !IsOffset(y)) {
        return 0;
    }
    m_offsetX = x;
    m_offsetY = y;
    return 1;
}

int PlotSetting::SetScaleMode(int scaleMode) {
    if (!IsMode(scaleMode, kPlotScaleFactor)) {
        return 0;
    }
    m_scaleMode = static_cast<PlotScaleMode>(scaleMode);
    return 1;
}

// Stored whatever the scale mode is; the mode is not switched to kPlotScaleFactor.
int PlotSetting::SetScale(double scale) {
    if (!IsScale(scale)) {
        return 0;
    }
    m_scale = scale;
    return 1;
}

int PlotSetting::SetRangeMode(int rangeMode) {
    if (!IsMode(rangeMode, kPlotRangePrintRange)) {
        return 0;
    }
    m_rangeMode = static_cast<PlotRangeMode>(rangeMode);
    return 1;
}

int PlotSetting::SetConvertColorMode(int convertColorMode) {
    if (!IsMode(convertColorMode, kPlotColorConverted)) {
        return 0;
    }
    m_convertColorMode = static_cast<PlotConvertColorMode>(convertColorMode);
    return 1;
}

void PlotSetting::Write(DocumentWriter& writer) const {
    writer.WriteInt16(m_paperType);
    writer.WriteInt32(m_orientType);
    writer.WriteDouble(m_offsetX);
    writer.WriteDouble(m_offsetY);
    writer.WriteInt32(m_scaleMode);
    writer.WriteDouble(m_scale);
    writer.WriteInt32(m_rangeMode);
    writer.WriteInt32(m_convertColorMode);
    writer.WriteBool(m_lineWidthPrintable);
    writer.WriteBool(m_pointMarkerPrintable);
}

// Read through the setters, so the stream is held to the same rules.
void PlotSetting::Read(DocumentReader& reader) {
    // Reading into a temporary means a refused value throws before this object changes.
    PlotSetting read;
    reader.Require(read.SetPaperType(reader.ReadInt16()) == 1);
    reader.Require(read.SetOrientType(reader.ReadInt32()) == 1);
    // Read into locals because C++ leaves the evaluation order of function arguments open; two
    // reads inside the call could swap x and y.
    const double offsetX = reader.ReadDouble();
    const double offsetY = reader.ReadDouble();
    reader.Require(read.SetOffset(offsetX, offsetY) == 1);
    reader.Require(read.SetScaleMode(reader.ReadInt32()) == 1);
    reader.Require(read.SetScale(reader.ReadDouble()) == 1);
    reader.Require(read.SetRangeMode(reader.ReadInt32()) == 1);
    reader.Require(read.SetConvertColorMode(reader.ReadInt32()) == 1);
    read.m_lineWidthPrintable = reader.ReadBool();
    read.m_pointMarkerPrintable = reader.ReadBool();
    *this = read;
}
