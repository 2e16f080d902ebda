/*
 * Carries a layout id through copying, comparing and streaming, and answers the geometric calls
 * with nothing: a void box, no points, and a transform that succeeds without effect.
 */
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

int DrawingLayout2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // The kind check guards the cast; a frame copied from another kind keeps its own layout id.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureDrawingLayout) {
        m_layoutId = static_cast<const DrawingLayout2dFeature*>(source)->m_layoutId;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> DrawingLayout2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<DrawingLayout2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

// The tolerance is unused because ids either match or differ.
bool DrawingLayout2dFeature::IsEqual(const Feature2dBase& other, double) const {
    return IsBaseEqual(other) &&
           m_layoutId == static_cast<const DrawingLayout2dFeature&>(other).m_layoutId;
}

bool DrawingLayout2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    return false;
}

void DrawingLayout2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
}

bool DrawingLayout2dFeature::Transform(const TqGeGTrsf2d&, double) {
    // Moving the frame moves the layout; the document does that.
    return true;
}

void DrawingLayout2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_layoutId);
}

void DrawingLayout2dFeature::Read(DocumentReader& reader) {
    // Held in a local until it has passed the check, so a refused id is not stored if Require
    // throws.
    const RecordId layoutId = reader.ReadInt32();
    reader.Require(layoutId > 0);
    m_layoutId = layoutId;
}
