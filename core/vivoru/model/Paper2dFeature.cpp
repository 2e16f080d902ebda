/*
 * Keeps the sheet's width, height, size type and orientation in step, and creates the layout
 * through which the paper shows itself. Setting the size derives the type and, unless the sheet is
 * square, the orientation; setting the type or orientation works back to width and height. The
 * setters check their input before storing it and answer 1, or 0 with nothing changed. The paper
 * needs its id before AddSelfPartLayout, which uses that id for both sides of the layout.
 */
#include "core/vivoru/model/Paper2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <cmath>
#include <utility>

namespace {

// Portrait (short side, long side) of A0 .. A4 in millimetres.
constexpr double kStandardSizes[5][2] = {
    {841.0, 1189.0}, {594.0, 841.0}, {420.0, 594.0}, {297.0, 420.0}, {210.0, 297.0}};

// Also checks the print scale, so a zero, negative, infinite or NaN scale is refused by the same
// test.
bool IsValidLength(double length) {
    return std::isfinite(length) && length > TqGe::kPointTol;
}

bool IsSameLength(double a, double b) {
    return std::fabs(a - b) <= TqGe::kPointTol;
}

}  // namespace

Paper2dFeature::Paper2dFeature() : DrawingFeatureBase(kDrawingPaper) {}

std::unique_ptr<DrawingFeatureBase> Paper2dFeature::CopyObject() const {
    return std::make_unique<Paper2dFeature>(*this);
}

// Without an own layout just the paper is renamed; AddSelfPartLayout later copies the name current
// at that time.
void Paper2dFeature::SetDrawingName(const QString& name) {
    DrawingFeatureBase::SetDrawingName(name);
    const RecordId selfId = GetSelfPartLayoutID();
    if (selfId != kNoRecord) {
        ChangePartLayoutByID(selfId)->SetLayoutName(name);
    }
}

void Paper2dFeature::GetPaperSize(double& width, double& height) const {
    width = m_width;
    height = m_height;
}

int Paper2dFeature::SetPaperSize(double width, double height) {
    if (!IsValidLength(width) || !IsValidLength(height)) {
        return 0;
    }
    m_width = width;
    m_height = height;
    // A square sheet has no direction of its own, so it keeps the orientation set before.
    if (!IsSameLength(width, height)) {
        m_orientation = width > height ? kPaperLandscape : kPaperPortrait;
    }
    // Sorting the sides makes both directions match one table row: 420 x 297 and 297 x 420 both
    // find row 3, kPaperA3. The row index is the enum value, so table and enum must keep the same
    // order.
    const double shortSide = std::fmin(width, height);
    const double longSide = std::fmax(width, height);
    m_sizeType = kPaperFree;
    for (int type = kPaperA0; type <= kPaperA4; ++type) {
        if (IsSameLength(shortSide, kStandardSizes[type][0]) &&
            IsSameLength(longSide, kStandardSizes[type][1])) {
            m_sizeType = type;
        }
    }
    return 1;
}

int Paper2dFeature::SetPaperSizeType(int type) {
    if (type < kPaperA0 || type > kPaperFree) {
        return 0;
    }
    m_sizeType = type;
    // kPaperFree is 5 and has no row in the five-row table, so it must not reach the lookup. For
    // kPaperA4 in landscape the lookup gives 297 x 210.
    if (type != kPaperFree) {
        const double shortSide = kStandardSizes[type][0];
        const double longSide = kStandardSizes[type][1];
        m_width = m_orientation == kPaperLandscape ? longSide : shortSide;
        m_height = m_orientation == kPaperLandscape ? shortSide : longSide;
    }
    return 1;
}

int Paper2dFeature::SetPaperOrientation(int orientation) {
    if (orientation != kPaperPortrait && orientation != kPaperLandscape) {
        return 0;
    }
    // Judged by the sides, not by m_orientation, because Read can restore a pair that disagrees. A
    // 297 x 420 sheet asked for landscape becomes 420 x 297, and asking again swaps nothing.
    const bool landscapeNow = m_width > m_height;
    if (!IsSameLength(m_width, m_height) && landscapeNow != (orientation == kPaperLandscape)) {
        std::swap(m_width, m_height);
    }
    m_orientation = orientation;
    return 1;
}

int Paper2dFeature::SetPrintScale(double scale) {
    if (!IsValidLength(scale)) {
        return 0;
    }
    m_printScale = scale;
    return 1;
}

int Paper2dFeature::AddSelfPartLayout(RecordId layoutId, int orderPosition) {
    if (GetDrawingID() <= 0 || layoutId <= 0 || GetSelfPartLayoutID() != kNoRecord) {
        return -1;
    }
    PartDrawingLayout layout;
    layout.SetLayoutID(layoutId);
    // Equal paper and drawing ids are what IsSelfPartLayout recognises; the origin, scale and
    // angle keep their identity defaults.
    layout.SetPaperID(GetDrawingID());
    layout.SetDrawingID(GetDrawingID());
    layout.SetLayoutName(GetDrawingName());
    return AddPartLayout(layout, orderPosition);
}

QString Paper2dFeature::GetNewPartLayoutName(const QString& baseName) const {
    const QString base =
        baseName.isEmpty() ? TqLanguage::GetString(TqLanguage::kPartLayoutName) : baseName;
    if (GetPartLayoutByName(base) == nullptr) {
        return base;
    }
    // Ends because a paper has finitely many layouts: with "Plan" and "Plan (2)" taken it answers
    // "Plan (3)". The name is not reserved, so a second call before adding a layout answers the
    // same.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (GetPartLayoutByName(candidate) == nullptr) {
            return candidate;
        }
    }
}

void Paper2dFeature::Write(DocumentWriter& writer) const {
    // Read takes the values in this same order, base part first, so both methods must change
    // together.
    DrawingFeatureBase::Write(writer);
    writer.WriteDouble(m_width);
    writer.WriteDouble(m_height);
    writer.WriteInt32(m_sizeType);
    writer.WriteInt32(m_orientation);
    writer.WriteDouble(m_printScale);
}

// The values are stored as they stand: the setters derive the size type and
// orientation from each other, and a saved combination must come back.
void Paper2dFeature::Read(DocumentReader& reader) {
    // Values go into a copy that is assigned after the last check, so a read that stops part-way
    // leaves this paper as it was.
    Paper2dFeature paper(*this);
    paper.DrawingFeatureBase::Read(reader);
    paper.m_width = reader.ReadDouble();
    paper.m_height = reader.ReadDouble();
    reader.Require(IsValidLength(paper.m_width) && IsValidLength(paper.m_height));
    paper.m_sizeType = reader.ReadInt32In(kPaperA0, kPaperFree);
    paper.m_orientation = reader.ReadInt32In(kPaperPortrait, kPaperLandscape);
    paper.m_printScale = reader.ReadDouble();
    reader.Require(IsValidLength(paper.m_printScale));
    *this = paper;
}

bool Paper2dFeature::IsEqual(const DrawingFeatureBase& other) const {
    if (!DrawingFeatureBase::IsEqual(other)) {
        return false;
    }
    // The cast relies on the base comparison having refused a drawing of another kind. The values
    // are then compared exactly, without a tolerance.
    const auto& paper = static_cast<const Paper2dFeature&>(other);
    return m_width == paper.m_width && m_height == paper.m_height &&
           m_sizeType == paper.m_sizeType && m_orientation == paper.m_orientation &&
           m_printScale == paper.m_printScale;
}
