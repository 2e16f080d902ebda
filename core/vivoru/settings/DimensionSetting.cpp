/*
 * Holds the values that say how a dimension is drawn and how its text is made up: lines, arrows,
 * projection lines, number formats, text position, tolerances and added texts. Each setter tests
 * one value and stores it without looking at related ones, so no order of calls is needed, and
 * combinations are not checked. Copying, comparing, merging, writing and reading walk the members
 * through VisitValues in one fixed order. HasValidValues repeats the setters' tests for data that
 * was read, and ScaleSizeValues picks out the members that grow with the drawing size.
 */
#include "core/vivoru/settings/DimensionSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

namespace {

// The ends are excluded, so a scale has to lie strictly between 1e-100 and 1e100. The range is
// that wide because it only has to keep out zero, negative and extreme factors; 0.001 and 1000
// both pass.
bool IsValueScale(double value) {
    return IsInOpenRange(value, 1e-100, 1e100);
}

// Both ends are included: 0.25 and 1.0 pass, 0.2 and 1.5 do not. The tolerance text and both added
// texts share this range, so a change here affects their setters and HasValidValues together.
bool IsSizeRatio(double value) {
    return IsInClosedRange(value, 0.25, 1.0);
}

}  // namespace

DimensionSetting::~DimensionSetting() = default;

// Copies the complete object, base class part included, and gives ownership to the caller.
// CopyValues is the narrower operation, which assigns only the visited members.
std::unique_ptr<FeatureSettingBase> DimensionSetting::CopyObject() const {
    return std::make_unique<DimensionSetting>(*this);
}

// Colour, line type and line width numbers are all 16-bit integers but each has its own test, so
// passing one to the wrong setter compiles without complaint. The projection line numbers further
// down use the same three tests.
int DimensionSetting::SetColorNo(std::int16_t value) {
    return SetIfValid(m_colorNo, value, IsColorNo(value));
}

int DimensionSetting::SetLineTypeNo(std::int16_t value) {
    return SetIfValid(m_lineTypeNo, value, IsLineTypeNo(value));
}

int DimensionSetting::SetLineWidthNo(std::int16_t value) {
    return SetIfValid(m_lineWidthNo, value, IsLineWidthNo(value));
}

// The flags hold 0, 1 or 2, where 2 means unset, so code that reads one must not treat every
// nonzero value as on. The two sides of the dimension line are switched separately.
int DimensionSetting::SetDimLineShow1(int value) {
    return SetTriState(m_dimLineShow1, value);
}

int DimensionSetting::SetDimLineShow2(int value) {
    return SetTriState(m_dimLineShow2, value);
}

// Both ends of the dimension line share kArrowTypeCount but store their own type and size, so the
// ends can differ. Setting one end leaves the other alone.
int DimensionSetting::SetArrowType1(int value) {
    return SetChoice(m_arrowType1, value, kArrowTypeCount);
}

// An arrow size is tested with IsPositiveSize, while the line lengths below use IsLength. The two
// tests are not interchangeable, and HasValidValues has to use the same one for the same member.
int DimensionSetting::SetArrowSize1(double value) {
    return SetIfValid(m_arrowSize1, value, IsPositiveSize(value));
}

int DimensionSetting::SetArrowType2(int value) {
    return SetChoice(m_arrowType2, value, kArrowTypeCount);
}

int DimensionSetting::SetArrowSize2(double value) {
    return SetIfValid(m_arrowSize2, value, IsPositiveSize(value));
}

int DimensionSetting::SetArrowPosition(int value) {
    return SetChoice(m_arrowPosition, value, kArrowPositionCount);
}

int DimensionSetting::SetOutsideArrowLineFlag(int value) {
    return SetTriState(m_outsideArrowLineFlag, value);
}

int DimensionSetting::SetOutsideTextLineFlag(int value) {
    return SetTriState(m_outsideTextLineFlag, value);
}

// Stored on its own: the length is kept whatever m_outsideArrowLineFlag and m_outsideTextLineFlag
// say, and changing those flags does not reset it.
int DimensionSetting::SetOutsideLength1(double value) {
    return SetIfValid(m_outsideLength1, value, IsLength(value));
}

int DimensionSetting::SetOutsideLength2(double value) {
    return SetIfValid(m_outsideLength2, value, IsLength(value));
}

int DimensionSetting::SetProjectionShow1(int value) {
    return SetTriState(m_projectionShow1, value);
}

int DimensionSetting::SetProjectionShow2(int value) {
    return SetTriState(m_projectionShow2, value);
}

int DimensionSetting::SetProjectionExtension1(double value) {
    return SetIfValid(m_projectionExtension1, value, IsLength(value));
}

int DimensionSetting::SetProjectionExtension2(double value) {
    return SetIfValid(m_projectionExtension2, value, IsLength(value));
}

// One member serves as either an offset or a line length, as its name says. The value is not
// converted when SetProjectionLineMode changes the mode, so a caller that switches modes may need
// to set it again.
int DimensionSetting::SetProjectionOffsetOrLineLength1(double value) {
    return SetIfValid(m_projectionOffsetOrLineLength1, value, IsLength(value));
}

int DimensionSetting::SetProjectionOffsetOrLineLength2(double value) {
    return SetIfValid(m_projectionOffsetOrLineLength2, value, IsLength(value));
}

int DimensionSetting::SetProjectionLineMode(int value) {
    return SetChoice(m_projectionLineMode, value, kProjectionLineModeCount);
}

// Has its own member and its own count, separate from m_projectionLineMode, so a value that is
// valid for one mode need not be valid for the other.
int DimensionSetting::SetArcProjectionLineMode(int value) {
    return SetChoice(m_arcProjectionLineMode, value, kArcProjectionLineModeCount);
}

// Stores only the flag. The colour number keeps its value when the flag changes, so turning the
// flag off and on again brings back the earlier number. The line type and width pairs below work
// the same way.
int DimensionSetting::SetProjectionColorDifferentDim(int value) {
    return SetTriState(m_projectionColorDifferentDim, value);
}

int DimensionSetting::SetProjectionColorNo(std::int16_t value) {
    return SetIfValid(m_projectionColorNo, value, IsColorNo(value));
}

int DimensionSetting::SetProjectionLTypeDifferentDim(int value) {
    return SetTriState(m_projectionLTypeDifferentDim, value);
}

int DimensionSetting::SetProjectionLTypeNo(std::int16_t value) {
    return SetIfValid(m_projectionLTypeNo, value, IsLineTypeNo(value));
}

int DimensionSetting::SetProjectionWidthDifferentDim(int value) {
    return SetTriState(m_projectionWidthDifferentDim, value);
}

int DimensionSetting::SetProjectionWidthNo(std::int16_t value) {
    return SetIfValid(m_projectionWidthNo, value, IsLineWidthNo(value));
}

// The font is replaced as a whole, without a test, so this setter cannot refuse and returns 1 each
// time. To change one part of the font, copy the current one, edit the copy and pass it back.
int DimensionSetting::SetDimTextFont(const TextSetting& value) {
    m_dimTextFont = value;
    return 1;
}

int DimensionSetting::SetDimTextColorDifferentDim(int value) {
    return SetTriState(m_dimTextColorDifferentDim, value);
}

int DimensionSetting::SetLengthUnitFormat(int value) {
    return SetChoice(m_lengthUnitFormat, value, kLengthUnitFormatCount);
}

// kPrecisionCount is also the limit for the angle precision and for both tolerance precisions, so
// changing it widens or narrows all four settings at once.
int DimensionSetting::SetPrecision(int value) {
    return SetChoice(m_precision, value, kPrecisionCount);
}

// Tested as a length, but it is left out of ScaleSizeValues: it belongs to the dimension's value,
// not to the size at which things are drawn.
int DimensionSetting::SetRound(double value) {
    return SetIfValid(m_round, value, IsLength(value));
}

// Tested by IsValueScale instead of a length test, since this is a factor and not a size.
// ScaleSizeValues leaves it alone too.
int DimensionSetting::SetLengthDimValueScale(double value) {
    return SetIfValid(m_lengthDimValueScale, value, IsValueScale(value));
}

int DimensionSetting::SetZeroVisible(int value) {
    return SetTriState(m_zeroVisible, value);
}

int DimensionSetting::SetSeparateTextType(int value) {
    return SetChoice(m_separateTextType, value, kSeparateTextTypeCount);
}

int DimensionSetting::SetToFullWidth(int value) {
    return SetTriState(m_toFullWidth, value);
}

int DimensionSetting::SetAddRPhi(int value) {
    return SetTriState(m_addRPhi, value);
}

int DimensionSetting::SetAngleUnitFormatType(int value) {
    return SetChoice(m_angleUnitFormatType, value, kAngleUnitFormatCount);
}

int DimensionSetting::SetAnglePrecision(int value) {
    return SetChoice(m_anglePrecision, value, kPrecisionCount);
}

int DimensionSetting::SetHorizonPos(int value) {
    return SetChoice(m_horizonPos, value, kHorizonPosCount);
}

int DimensionSetting::SetVerticalPos(int value) {
    return SetChoice(m_verticalPos, value, kVerticalPosCount);
}

// Takes a signed length, unlike the arrow sizes and line lengths, so the distance can lie to
// either side of its reference. The sign survives scaling by a positive factor: -2 with factor 3
// gives -6.
int DimensionSetting::SetDistance(double value) {
    return SetIfValid(m_distance, value, IsSignedLength(value));
}

int DimensionSetting::SetPosAngle(int value) {
    return SetChoice(m_posAngle, value, kPosAngleTypeCount);
}

// The angle is stored independently of m_posAngle, which holds the kind of angle placement.
// Setting one does not adjust the other.
int DimensionSetting::SetDimValuePosAngle(double value) {
    return SetIfValid(m_dimValuePosAngle, value, IsDirectionAngle(value));
}

int DimensionSetting::SetArcDimTextMode(int value) {
    return SetChoice(m_arcDimTextMode, value, kArcDimTextModeCount);
}

int DimensionSetting::SetToleranceType(int value) {
    return SetChoice(m_toleranceType, value, kToleranceTypeCount);
}

int DimensionSetting::SetVisibleDimValue(int value) {
    return SetTriState(m_visibleDimValue, value);
}

// Signed, so a deviation can be given in either direction. The two tolerances are not compared
// with each other, so neither setter enforces an order such as upper above lower.
int DimensionSetting::SetTolerance1(double value) {
    return SetIfValid(m_tolerance1, value, IsSignedLength(value));
}

int DimensionSetting::SetTolerance2(double value) {
    return SetIfValid(m_tolerance2, value, IsSignedLength(value));
}

// An angle tolerance is a deviation and not a direction, so it goes through IsSignedLength like
// the length tolerances and not through IsDirectionAngle. Length and angle tolerances are separate
// members, so setting one pair leaves the other pair as it was.
int DimensionSetting::SetToleranceAngle1(double value) {
    return SetIfValid(m_toleranceAngle1, value, IsSignedLength(value));
}

int DimensionSetting::SetToleranceAngle2(double value) {
    return SetIfValid(m_toleranceAngle2, value, IsSignedLength(value));
}

int DimensionSetting::SetTolerancePrecision(int value) {
    return SetChoice(m_tolerancePrecision, value, kPrecisionCount);
}

int DimensionSetting::SetToleranceAnglePrecision(int value) {
    return SetChoice(m_toleranceAnglePrecision, value, kPrecisionCount);
}

int DimensionSetting::SetToleranceZeroVisible(int value) {
    return SetTriState(m_toleranceZeroVisible, value);
}

int DimensionSetting::SetToleranceTextSizeRatio(double value) {
    return SetIfValid(m_toleranceTextSizeRatio, value, IsSizeRatio(value));
}

// kArrangeTypeCount limits the vertical and horizontal arrangement of the tolerance and of both
// added texts. A new arrangement type is accepted by all six setters as soon as the count grows.
int DimensionSetting::SetToleranceVerticalTrueUpType(int value) {
    return SetChoice(m_toleranceVerticalTrueUpType, value, kArrangeTypeCount);
}

int DimensionSetting::SetToleranceHorizonTrueUpType(int value) {
    return SetChoice(m_toleranceHorizonTrueUpType, value, kArrangeTypeCount);
}

int DimensionSetting::SetToleranceAddParenthesis(int value) {
    return SetTriState(m_toleranceAddParenthesis, value);
}

int DimensionSetting::SetAutoArrowPosition(int value) {
    return SetTriState(m_autoArrowPosition, value);
}

int DimensionSetting::SetAutoHorizonPos(int value) {
    return SetTriState(m_autoHorizonPos, value);
}

int DimensionSetting::SetNotSettledArrowPosMode(int value) {
    return SetChoice(m_notSettledArrowPosMode, value, kNotSettledArrowPosModeCount);
}

// IsSettingText decides which strings are accepted, and HasValidValues applies it again to texts
// that were read. A string that is valid here can therefore also be read back.
int DimensionSetting::SetPreAdditionText(const QString& value) {
    return SetIfValid(m_preAdditionText, value, IsSettingText(value));
}

// Changing the type keeps both inside texts, even if the new type uses fewer of them, so a later
// switch back finds them again. The members for the text after the value follow the same pattern.
int DimensionSetting::SetInsideAdditionTextType(int value) {
    return SetChoice(m_insideAdditionTextType, value, kAddTextStepTypeCount);
}

int DimensionSetting::SetInsideAdditionText1(const QString& value) {
    return SetIfValid(m_insideAdditionText1, value, IsSettingText(value));
}

int DimensionSetting::SetInsideAdditionText2(const QString& value) {
    return SetIfValid(m_insideAdditionText2, value, IsSettingText(value));
}

int DimensionSetting::SetInsideAdditionTextSizeRatio(double value) {
    return SetIfValid(m_insideAdditionTextSizeRatio, value, IsSizeRatio(value));
}

int DimensionSetting::SetInsideAdditionTextVerticalArrangeType(int value) {
    return SetChoice(m_insideAdditionTextVerticalArrangeType, value, kArrangeTypeCount);
}

int DimensionSetting::SetInsideAdditionTextHorizonArrangeType(int value) {
    return SetChoice(m_insideAdditionTextHorizonArrangeType, value, kArrangeTypeCount);
}

int DimensionSetting::SetPostAdditionTextType(int value) {
    return SetChoice(m_postAdditionTextType, value, kAddTextStepTypeCount);
}

int DimensionSetting::SetPostAdditionText1(const QString& value) {
    return SetIfValid(m_postAdditionText1, value, IsSettingText(value));
}

int DimensionSetting::SetPostAdditionText2(const QString& value) {
    return SetIfValid(m_postAdditionText2, value, IsSettingText(value));
}

int DimensionSetting::SetPostAdditionTextSizeRatio(double value) {
    return SetIfValid(m_postAdditionTextSizeRatio, value, IsSizeRatio(value));
}

int DimensionSetting::SetPostAdditionTextVerticalArrangeType(int value) {
    return SetChoice(m_postAdditionTextVerticalArrangeType, value, kArrangeTypeCount);
}

int DimensionSetting::SetPostAdditionTextHorizonArrangeType(int value) {
    return SetChoice(m_postAdditionTextHorizonArrangeType, value, kArrangeTypeCount);
}

// This list defines the stored layout, because WriteValues and ReadValues both follow it: moving a
// line, or adding one in the middle, shifts every value after it. A member missing here would also
// be left out of copying, comparing, merging and SetUndefined. Members have different types, so
// the visitor must be generic and the helpers it calls must accept each of those types.
template <typename Self, typename Other, typename F>
void DimensionSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_colorNo, other.m_colorNo);
    visit(self.m_lineTypeNo, other.m_lineTypeNo);
    visit(self.m_lineWidthNo, other.m_lineWidthNo);
    visit(self.m_dimLineShow1, other.m_dimLineShow1);
    visit(self.m_dimLineShow2, other.m_dimLineShow2);
    visit(self.m_arrowType1, other.m_arrowType1);
    visit(self.m_arrowSize1, other.m_arrowSize1);
    visit(self.m_arrowType2, other.m_arrowType2);
    visit(self.m_arrowSize2, other.m_arrowSize2);
    visit(self.m_arrowPosition, other.m_arrowPosition);
    visit(self.m_outsideArrowLineFlag, other.m_outsideArrowLineFlag);
    visit(self.m_outsideTextLineFlag, other.m_outsideTextLineFlag);
    visit(self.m_outsideLength1, other.m_outsideLength1);
    visit(self.m_outsideLength2, other.m_outsideLength2);
    visit(self.m_projectionShow1, other.m_projectionShow1);
    visit(self.m_projectionShow2, other.m_projectionShow2);
    visit(self.m_projectionExtension1, other.m_projectionExtension1);
    visit(self.m_projectionExtension2, other.m_projectionExtension2);
    visit(self.m_projectionOffsetOrLineLength1, other.m_projectionOffsetOrLineLength1);
    visit(self.m_projectionOffsetOrLineLength2, other.m_projectionOffsetOrLineLength2);
    visit(self.m_projectionLineMode, other.m_projectionLineMode);
    visit(self.m_arcProjectionLineMode, other.m_arcProjectionLineMode);
    visit(self.m_projectionColorDifferentDim, other.m_projectionColorDifferentDim);
    visit(self.m_projectionColorNo, other.m_projectionColorNo);
    visit(self.m_projectionLTypeDifferentDim, other.m_projectionLTypeDifferentDim);
    visit(self.m_projectionLTypeNo, other.m_projectionLTypeNo);
    visit(self.m_projectionWidthDifferentDim, other.m_projectionWidthDifferentDim);
    visit(self.m_projectionWidthNo, other.m_projectionWidthNo);
    // The font is passed on as one value, so each helper used by a visitor must handle a
    // TextSetting as well as numbers, flags and strings.
    visit(self.m_dimTextFont, other.m_dimTextFont);
    visit(self.m_dimTextColorDifferentDim, other.m_dimTextColorDifferentDim);
    visit(self.m_lengthUnitFormat, other.m_lengthUnitFormat);
    visit(self.m_precision, other.m_precision);
    visit(self.m_round, other.m_round);
    visit(self.m_lengthDimValueScale, other.m_lengthDimValueScale);
    visit(self.m_zeroVisible, other.m_zeroVisible);
    visit(self.m_separateTextType, other.m_separateTextType);
    visit(self.m_toFullWidth, other.m_toFullWidth);
    visit(self.m_addRPhi, other.m_addRPhi);
    visit(self.m_angleUnitFormatType, other.m_angleUnitFormatType);
    visit(self.m_anglePrecision, other.m_anglePrecision);
    visit(self.m_horizonPos, other.m_horizonPos);
    visit(self.m_verticalPos, other.m_verticalPos);
    visit(self.m_distance, other.m_distance);
    visit(self.m_posAngle, other.m_posAngle);
    visit(self.m_dimValuePosAngle, other.m_dimValuePosAngle);
    visit(self.m_arcDimTextMode, other.m_arcDimTextMode);
    visit(self.m_toleranceType, other.m_toleranceType);
    visit(self.m_visibleDimValue, other.m_visibleDimValue);
    visit(self.m_tolerance1, other.m_tolerance1);
    visit(self.m_tolerance2, other.m_tolerance2);
    visit(self.m_toleranceAngle1, other.m_toleranceAngle1);
    visit(self.m_toleranceAngle2, other.m_toleranceAngle2);
    visit(self.m_tolerancePrecision, other.m_tolerancePrecision);
    visit(self.m_toleranceAnglePrecision, other.m_toleranceAnglePrecision);
    visit(self.m_toleranceZeroVisible, other.m_toleranceZeroVisible);
    visit(self.m_toleranceTextSizeRatio, other.m_toleranceTextSizeRatio);
    visit(self.m_toleranceVerticalTrueUpType, other.m_toleranceVerticalTrueUpType);
    visit(self.m_toleranceHorizonTrueUpType, other.m_toleranceHorizonTrueUpType);
    visit(self.m_toleranceAddParenthesis, other.m_toleranceAddParenthesis);
    visit(self.m_autoArrowPosition, other.m_autoArrowPosition);
    visit(self.m_autoHorizonPos, other.m_autoHorizonPos);
    visit(self.m_notSettledArrowPosMode, other.m_notSettledArrowPosMode);
    visit(self.m_preAdditionText, other.m_preAdditionText);
    visit(self.m_insideAdditionTextType, other.m_insideAdditionTextType);
    visit(self.m_insideAdditionText1, other.m_insideAdditionText1);
    visit(self.m_insideAdditionText2, other.m_insideAdditionText2);
    visit(self.m_insideAdditionTextSizeRatio, other.m_insideAdditionTextSizeRatio);
    visit(self.m_insideAdditionTextVerticalArrangeType,
          other.m_insideAdditionTextVerticalArrangeType);
    visit(self.m_insideAdditionTextHorizonArrangeType,
          other.m_insideAdditionTextHorizonArrangeType);
    visit(self.m_postAdditionTextType, other.m_postAdditionTextType);
    visit(self.m_postAdditionText1, other.m_postAdditionText1);
    visit(self.m_postAdditionText2, other.m_postAdditionText2);
    visit(self.m_postAdditionTextSizeRatio, other.m_postAdditionTextSizeRatio);
    visit(self.m_postAdditionTextVerticalArrangeType, other.m_postAdditionTextVerticalArrangeType);
    visit(self.m_postAdditionTextHorizonArrangeType, other.m_postAdditionTextHorizonArrangeType);
}

// Uses the same test for each member as its setter does, in the order of VisitValues, which makes
// the two lists easy to compare. The dimension text font has no entry, just as SetDimTextFont
// applies no test. The && chain stops at the first value that fails.
bool DimensionSetting::HasValidValues() const {
    return IsColorNo(m_colorNo) && IsLineTypeNo(m_lineTypeNo) && IsLineWidthNo(m_lineWidthNo) &&
           IsTriState(m_dimLineShow1) && IsTriState(m_dimLineShow2) &&
           IsChoice(m_arrowType1, kArrowTypeCount) && IsPositiveSize(m_arrowSize1) &&
           IsChoice(m_arrowType2, kArrowTypeCount) && IsPositiveSize(m_arrowSize2) &&
           IsChoice(m_arrowPosition, kArrowPositionCount) && IsTriState(m_outsideArrowLineFlag) &&
           IsTriState(m_outsideTextLineFlag) && IsLength(m_outsideLength1) &&
           IsLength(m_outsideLength2) && IsTriState(m_projectionShow1) &&
           IsTriState(m_projectionShow2) && IsLength(m_projectionExtension1) &&
           IsLength(m_projectionExtension2) && IsLength(m_projectionOffsetOrLineLength1) &&
           IsLength(m_projectionOffsetOrLineLength2) &&
           IsChoice(m_projectionLineMode, kProjectionLineModeCount) &&
           IsChoice(m_arcProjectionLineMode, kArcProjectionLineModeCount) &&
           IsTriState(m_projectionColorDifferentDim) && IsColorNo(m_projectionColorNo) &&
           IsTriState(m_projectionLTypeDifferentDim) && IsLineTypeNo(m_projectionLTypeNo) &&
           IsTriState(m_projectionWidthDifferentDim) && IsLineWidthNo(m_projectionWidthNo) &&
           IsTriState(m_dimTextColorDifferentDim) &&
           IsChoice(m_lengthUnitFormat, kLengthUnitFormatCount) &&
           IsChoice(m_precision, kPrecisionCount) && IsLength(m_round) &&
           IsValueScale(m_lengthDimValueScale) && IsTriState(m_zeroVisible) &&
           IsChoice(m_separateTextType, kSeparateTextTypeCount) && IsTriState(m_toFullWidth) &&
           IsTriState(m_addRPhi) && IsChoice(m_angleUnitFormatType, kAngleUnitFormatCount) &&
           IsChoice(m_anglePrecision, kPrecisionCount) &&
           IsChoice(m_horizonPos, kHorizonPosCount) && IsChoice(m_verticalPos, kVerticalPosCount) &&
           IsSignedLength(m_distance) && IsChoice(m_posAngle, kPosAngleTypeCount) &&
           IsDirectionAngle(m_dimValuePosAngle) &&
           IsChoice(m_arcDimTextMode, kArcDimTextModeCount) &&
           IsChoice(m_toleranceType, kToleranceTypeCount) && IsTriState(m_visibleDimValue) &&
           IsSignedLength(m_tolerance1) && IsSignedLength(m_tolerance2) &&
           IsSignedLength(m_toleranceAngle1) && IsSignedLength(m_toleranceAngle2) &&
           IsChoice(m_tolerancePrecision, kPrecisionCount) &&
           IsChoice(m_toleranceAnglePrecision, kPrecisionCount) &&
           IsTriState(m_toleranceZeroVisible) && IsSizeRatio(m_toleranceTextSizeRatio) &&
           IsChoice(m_toleranceVerticalTrueUpType, kArrangeTypeCount) &&
           IsChoice(m_toleranceHorizonTrueUpType, kArrangeTypeCount) &&
           IsTriState(m_toleranceAddParenthesis) && IsTriState(m_autoArrowPosition) &&
           IsTriState(m_autoHorizonPos) &&
           IsChoice(m_notSettledArrowPosMode, kNotSettledArrowPosModeCount) &&
           IsSettingText(m_preAdditionText) &&
           IsChoice(m_insideAdditionTextType, kAddTextStepTypeCount) &&
           IsSettingText(m_insideAdditionText1) && IsSettingText(m_insideAdditionText2) &&
           IsSizeRatio(m_insideAdditionTextSizeRatio) &&
           IsChoice(m_insideAdditionTextVerticalArrangeType, kArrangeTypeCount) &&
           IsChoice(m_insideAdditionTextHorizonArrangeType, kArrangeTypeCount) &&
           IsChoice(m_postAdditionTextType, kAddTextStepTypeCount) &&
           IsSettingText(m_postAdditionText1) && IsSettingText(m_postAdditionText2) &&
           IsSizeRatio(m_postAdditionTextSizeRatio) &&
           IsChoice(m_postAdditionTextVerticalArrangeType, kArrangeTypeCount) &&
           IsChoice(m_postAdditionTextHorizonArrangeType, kArrangeTypeCount);
}

void DimensionSetting::SetUndefined() {
    // The visitor needs one object only, so this setting is passed on both sides and the second
    // argument stays unnamed. The defaults are not restored.
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

// Compares the visited members only; whatever the base class holds does not count here. After the
// first difference IsEqualValue is no longer called, though the walk itself runs to the end.
bool DimensionSetting::operator==(const DimensionSetting& other) const {
    bool equal = true;
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

// Works through the base class's SetOnlyDefValue, which takes a pointer, and returns this object
// so that merges can be chained.
DimensionSetting& DimensionSetting::operator|=(const DimensionSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

// The cast relies on the caller to pass a DimensionSetting; another setting class here would be
// undefined behaviour. Copying from the object itself changes nothing, since each member is then
// assigned its own value.
void DimensionSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const DimensionSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool DimensionSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const DimensionSetting&>(other);
}

// Members are combined one by one, so the result for one value never depends on another: a
// differing colour, for example, has no effect on how the arrow sizes are combined.
void DimensionSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const DimensionSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

// Changes this object only; source is const and is visited member by member next to it. Flags and
// the numbers they govern are taken separately, so one may come from source while the other stays.
void DimensionSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const DimensionSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

// This list is kept by hand, apart from VisitValues, so a new size member has to be added here as
// well. The size ratios, the rounding, the value scale and the tolerances are deliberately absent
// from it: scaling them would alter proportions or the dimension's text. With factor 2 an arrow
// size of 2.5 becomes 5.0, while a tolerance of 0.1 stays 0.1.
void DimensionSetting::ScaleSizeValues(double factor) {
    ScaleDefinedLength(m_arrowSize1, factor);
    ScaleDefinedLength(m_arrowSize2, factor);
    ScaleDefinedLength(m_outsideLength1, factor);
    ScaleDefinedLength(m_outsideLength2, factor);
    ScaleDefinedLength(m_projectionExtension1, factor);
    ScaleDefinedLength(m_projectionExtension2, factor);
    ScaleDefinedLength(m_projectionOffsetOrLineLength1, factor);
    ScaleDefinedLength(m_projectionOffsetOrLineLength2, factor);
    m_dimTextFont.ScaleSize(factor);
    ScaleDefinedLength(m_distance, factor);
}

// Writes the members one after another with no names or count of its own between them, so the
// reader depends entirely on meeting them in the same order.
void DimensionSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void DimensionSetting::ReadValues(DocumentReader& reader) {
    // The values are read into a local first, so an exception partway through leaves this object
    // as it was.
    DimensionSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    // The test has to wait until all members are read and must come before CopyValues, which takes
    // whatever it is given.
    reader.Require(read.HasValidValues());
    // CopyValues moves over the visited members only, so the base class part of this object is not
    // replaced by that of the local.
    CopyValues(read);
}
