/*
 * Holds the values that say how a balloon is drawn, tests each one as it is set, and copies,
 * compares, merges, writes and reads them as a group. A setter looks at its own value and at no
 * other, so setters may be called in whatever order suits. The group operations walk the members
 * through VisitValues, while HasValidValues and ScaleSizeValues name theirs directly. A new member
 * therefore goes into VisitValues, into HasValidValues if it has a range, and into ScaleSizeValues
 * if it is a size.
 */
#include "core/vivoru/settings/BalloonSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

BalloonSetting::~BalloonSetting() = default;

// Uses the copy constructor, so the base class part is copied too; CopyValues takes over only the
// visited members. The caller owns the copy.
std::unique_ptr<FeatureSettingBase> BalloonSetting::CopyObject() const {
    return std::make_unique<BalloonSetting>(*this);
}

int BalloonSetting::SetType(int value) {
    return SetChoice(m_type, value, kBalloonTypeCount);
}

int BalloonSetting::SetSize(double value) {
    return SetIfValid(m_size, value, IsPositiveSize(value));
}

int BalloonSetting::SetColorNo(std::int16_t value) {
    return SetIfValid(m_colorNo, value, IsColorNo(value));
}

int BalloonSetting::SetLineTypeNo(std::int16_t value) {
    return SetIfValid(m_lineTypeNo, value, IsLineTypeNo(value));
}

int BalloonSetting::SetLineWidthNo(std::int16_t value) {
    return SetIfValid(m_lineWidthNo, value, IsLineWidthNo(value));
}

// The font comes as a complete TextSetting and is stored without a test, so the answer is 1
// whatever it holds.
int BalloonSetting::SetTextFont(const TextSetting& value) {
    m_textFont = value;
    return 1;
}

int BalloonSetting::SetTextColorDifferentBalloon(int value) {
    return SetTriState(m_textColorDifferentBalloon, value);
}

int BalloonSetting::SetLeadArrowType(int value) {
    return SetChoice(m_leadArrowType, value, kArrowTypeCount);
}

int BalloonSetting::SetLeadArrowSize(double value) {
    return SetIfValid(m_leadArrowSize, value, IsPositiveSize(value));
}

int BalloonSetting::SetLeadColorDifferentBalloon(int value) {
    return SetTriState(m_leadColorDifferentBalloon, value);
}

int BalloonSetting::SetLeadColorNo(std::int16_t value) {
    return SetIfValid(m_leadColorNo, value, IsColorNo(value));
}

int BalloonSetting::SetLeadLineTypeDifferentBalloon(int value) {
    return SetTriState(m_leadLineTypeDifferentBalloon, value);
}

int BalloonSetting::SetLeadLineTypeNo(std::int16_t value) {
    return SetIfValid(m_leadLineTypeNo, value, IsLineTypeNo(value));
}

int BalloonSetting::SetLeadLineWidthDifferentBalloon(int value) {
    return SetTriState(m_leadLineWidthDifferentBalloon, value);
}

int BalloonSetting::SetLeadLineWidthNo(std::int16_t value) {
    return SetIfValid(m_leadLineWidthNo, value, IsLineWidthNo(value));
}

// The order of the lines is the stored order: WriteValues and ReadValues both walk it, so moving,
// adding or removing a line changes the data layout. Self and Other are deduced separately, so
// either side may be const. Callers that need one object pass it twice and ignore the second
// argument.
template <typename Self, typename Other, typename F>
void BalloonSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_type, other.m_type);
    visit(self.m_size, other.m_size);
    visit(self.m_colorNo, other.m_colorNo);
    visit(self.m_lineTypeNo, other.m_lineTypeNo);
    visit(self.m_lineWidthNo, other.m_lineWidthNo);
    visit(self.m_textFont, other.m_textFont);
    visit(self.m_textColorDifferentBalloon, other.m_textColorDifferentBalloon);
    visit(self.m_leadArrowType, other.m_leadArrowType);
    visit(self.m_leadArrowSize, other.m_leadArrowSize);
    visit(self.m_leadColorDifferentBalloon, other.m_leadColorDifferentBalloon);
    visit(self.m_leadColorNo, other.m_leadColorNo);
    visit(self.m_leadLineTypeDifferentBalloon, other.m_leadLineTypeDifferentBalloon);
    visit(self.m_leadLineTypeNo, other.m_leadLineTypeNo);
    visit(self.m_leadLineWidthDifferentBalloon, other.m_leadLineWidthDifferentBalloon);
    visit(self.m_leadLineWidthNo, other.m_leadLineWidthNo);
}

// Puts a whole setting through the same tests the setters use for single values, so a changed
// range must change in both places.
bool BalloonSetting::HasValidValues() const {
    return IsChoice(m_type, kBalloonTypeCount) && IsPositiveSize(m_size) && IsColorNo(m_colorNo) &&
           IsLineTypeNo(m_lineTypeNo) && IsLineWidthNo(m_lineWidthNo) &&
           IsTriState(m_textColorDifferentBalloon) && IsChoice(m_leadArrowType, kArrowTypeCount) &&
           IsPositiveSize(m_leadArrowSize) && IsTriState(m_leadColorDifferentBalloon) &&
           IsColorNo(m_leadColorNo) && IsTriState(m_leadLineTypeDifferentBalloon) &&
           IsLineTypeNo(m_leadLineTypeNo) && IsTriState(m_leadLineWidthDifferentBalloon) &&
           IsLineWidthNo(m_leadLineWidthNo);
}

void BalloonSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool BalloonSetting::operator==(const BalloonSetting& other) const {
    bool equal = true;
    // The walk does not stop at a difference, but once equal is false the && skips the remaining
    // comparisons.
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

BalloonSetting& BalloonSetting::operator|=(const BalloonSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

// The cast is not checked at run time: source must really be a BalloonSetting. The same holds for
// the other overrides that take a FeatureSettingBase.
void BalloonSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const BalloonSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool BalloonSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const BalloonSetting&>(other);
}

void BalloonSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const BalloonSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

void BalloonSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const BalloonSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

// With factor 2 the default size 8.0 becomes 16.0 and the default arrow size 2.5 becomes 5.0.
void BalloonSetting::ScaleSizeValues(double factor) {
    ScaleDefinedLength(m_size, factor);
    m_textFont.ScaleSize(factor);
    ScaleDefinedLength(m_leadArrowSize, factor);
}

void BalloonSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void BalloonSetting::ReadValues(DocumentReader& reader) {
    // Reading into a local keeps this object's values whole if reading throws partway.
    BalloonSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    CopyValues(read);
}
