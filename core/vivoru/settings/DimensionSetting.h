#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QString>

#include <cstdint>
#include <memory>

// How dimensions and tolerance frames are drawn (setting kind 50). Lengths
// are in drawing units, angles in degrees; list values are indices counted
// by the constants below. Every setter also takes its value's unset marker,
// so a setting gathered from several dimensions can be written back with
// the values they do not share left unset.
class VIVORU_API DimensionSetting : public FeatureSettingBase {
public:
    // Arrow types 0 (none) ..13, as on leads.
    static constexpr int kArrowTypeCount = 14;
    // Arrows inside, outside the projection lines.
    static constexpr int kArrowPositionCount = 2;
    // A gap to the point, a fixed line length.
    static constexpr int kProjectionLineModeCount = 2;
    // Parallel, radial.
    static constexpr int kArcProjectionLineModeCount = 2;
    // The document's length formats 0..4.
    static constexpr int kLengthUnitFormatCount = 5;
    // The document's angle formats 0..3.
    static constexpr int kAngleUnitFormatCount = 4;
    // Digits 0..8.
    static constexpr int kPrecisionCount = 9;
    // No digit grouping, comma, blank.
    static constexpr int kSeparateTextTypeCount = 3;
    // Centre, towards either end, and the outside places.
    static constexpr int kHorizonPosCount = 8;
    // Above, on, below the dimension line.
    static constexpr int kVerticalPosCount = 3;
    // Along the line, horizontal, a given angle.
    static constexpr int kPosAngleTypeCount = 3;
    // With the arc mark before or above the value.
    static constexpr int kArcDimTextModeCount = 2;
    // The tolerance page's eight types 0..7.
    static constexpr int kToleranceTypeCount = 8;
    // Text arrangement: start, centre, end.
    static constexpr int kArrangeTypeCount = 3;
    // The auto page's three choices 0..2.
    static constexpr int kNotSettledArrowPosModeCount = 3;
    // One text, two texts stacked.
    static constexpr int kAddTextStepTypeCount = 2;

    DimensionSetting() : FeatureSettingBase(kSettingKindDimension) {}
    DimensionSetting(const DimensionSetting&) = default;
    DimensionSetting& operator=(const DimensionSetting&) = default;
    ~DimensionSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    // The dimension's colour, line type and width numbers, as on a feature.
    std::int16_t GetColorNo() const { return m_colorNo; }
    int SetColorNo(std::int16_t value);
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(std::int16_t value);
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    int SetLineWidthNo(std::int16_t value);
    // Dimension lines and arrows of both sides. Every flag is 0, 1 or 2 (unset).
    int GetDimLineShow1() const { return m_dimLineShow1; }
    int SetDimLineShow1(int value);
    int GetDimLineShow2() const { return m_dimLineShow2; }
    int SetDimLineShow2(int value);
    int GetArrowType1() const { return m_arrowType1; }
    int SetArrowType1(int value);
    double GetArrowSize1() const { return m_arrowSize1; }
    // 0 < value < 2.5e15.
    int SetArrowSize1(double value);
    int GetArrowType2() const { return m_arrowType2; }
    int SetArrowType2(int value);
    double GetArrowSize2() const { return m_arrowSize2; }
    // 0 < value < 2.5e15.
    int SetArrowSize2(double value);
    int GetArrowPosition() const { return m_arrowPosition; }
    int SetArrowPosition(int value);
    int GetOutsideArrowLineFlag() const { return m_outsideArrowLineFlag; }
    // The dimension line continues between arrows placed outside.
    int SetOutsideArrowLineFlag(int value);
    int GetOutsideTextLineFlag() const { return m_outsideTextLineFlag; }
    // The dimension line runs under a value placed outside.
    int SetOutsideTextLineFlag(int value);
    double GetOutsideLength1() const { return m_outsideLength1; }
    // 0 <= value < 1e15.
    int SetOutsideLength1(double value);
    double GetOutsideLength2() const { return m_outsideLength2; }
    // 0 <= value < 1e15.
    int SetOutsideLength2(double value);
    // Projection (extension) lines.
    int GetProjectionShow1() const { return m_projectionShow1; }
    int SetProjectionShow1(int value);
    int GetProjectionShow2() const { return m_projectionShow2; }
    int SetProjectionShow2(int value);
    double GetProjectionExtension1() const { return m_projectionExtension1; }
    // 0 <= value < 1e15.
    int SetProjectionExtension1(double value);
    double GetProjectionExtension2() const { return m_projectionExtension2; }
    // 0 <= value < 1e15.
    int SetProjectionExtension2(double value);
    double GetProjectionOffsetOrLineLength1() const { return m_projectionOffsetOrLineLength1; }
    // The gap to the measured point (mode 0) or the line length (mode 1); 0 <= value < 1e15.
    int SetProjectionOffsetOrLineLength1(double value);
    double GetProjectionOffsetOrLineLength2() const { return m_projectionOffsetOrLineLength2; }
    // 0 <= value < 1e15.
    int SetProjectionOffsetOrLineLength2(double value);
    int GetProjectionLineMode() const { return m_projectionLineMode; }
    int SetProjectionLineMode(int value);
    int GetArcProjectionLineMode() const { return m_arcProjectionLineMode; }
    int SetArcProjectionLineMode(int value);
    int GetProjectionColorDifferentDim() const { return m_projectionColorDifferentDim; }
    int SetProjectionColorDifferentDim(int value);
    std::int16_t GetProjectionColorNo() const { return m_projectionColorNo; }
    int SetProjectionColorNo(std::int16_t value);
    int GetProjectionLTypeDifferentDim() const { return m_projectionLTypeDifferentDim; }
    int SetProjectionLTypeDifferentDim(int value);
    std::int16_t GetProjectionLTypeNo() const { return m_projectionLTypeNo; }
    int SetProjectionLTypeNo(std::int16_t value);
    int GetProjectionWidthDifferentDim() const { return m_projectionWidthDifferentDim; }
    int SetProjectionWidthDifferentDim(int value);
    std::int16_t GetProjectionWidthNo() const { return m_projectionWidthNo; }
    int SetProjectionWidthNo(std::int16_t value);
    // The value text: its font (its colour is used only when the text colour differs), its number
    // format and its placement.
    const TextSetting& GetDimTextFont() const { return m_dimTextFont; }
    int SetDimTextFont(const TextSetting& value);
    int GetDimTextColorDifferentDim() const { return m_dimTextColorDifferentDim; }
    int SetDimTextColorDifferentDim(int value);
    int GetLengthUnitFormat() const { return m_lengthUnitFormat; }
    int SetLengthUnitFormat(int value);
    int GetPrecision() const { return m_precision; }
    int SetPrecision(int value);
    double GetRound() const { return m_round; }
    // 0 does not round; 0 <= value < 1e15.
    int SetRound(double value);
    double GetLengthDimValueScale() const { return m_lengthDimValueScale; }
    // 1e-100 < value < 1e100.
    int SetLengthDimValueScale(double value);
    int GetZeroVisible() const { return m_zeroVisible; }
    int SetZeroVisible(int value);
    int GetSeparateTextType() const { return m_separateTextType; }
    int SetSeparateTextType(int value);
    int GetToFullWidth() const { return m_toFullWidth; }
    int SetToFullWidth(int value);
    int GetAddRPhi() const { return m_addRPhi; }
    int SetAddRPhi(int value);
    int GetAngleUnitFormatType() const { return m_angleUnitFormatType; }
    int SetAngleUnitFormatType(int value);
    int GetAnglePrecision() const { return m_anglePrecision; }
    int SetAnglePrecision(int value);
    int GetHorizonPos() const { return m_horizonPos; }
    int SetHorizonPos(int value);
    int GetVerticalPos() const { return m_verticalPos; }
    int SetVerticalPos(int value);
    double GetDistance() const { return m_distance; }
    // From the dimension line; -1e15 < value < 1e15.
    int SetDistance(double value);
    int GetPosAngle() const { return m_posAngle; }
    int SetPosAngle(int value);
    double GetDimValuePosAngle() const { return m_dimValuePosAngle; }
    // Used with position angle type 2; degrees, 0 <= value < 360.
    int SetDimValuePosAngle(double value);
    int GetArcDimTextMode() const { return m_arcDimTextMode; }
    int SetArcDimTextMode(int value);
    // Tolerances. Their values are measures, not sizes: ScaleSize leaves them.
    int GetToleranceType() const { return m_toleranceType; }
    int SetToleranceType(int value);
    int GetVisibleDimValue() const { return m_visibleDimValue; }
    int SetVisibleDimValue(int value);
    double GetTolerance1() const { return m_tolerance1; }
    // -1e15 < value < 1e15.
    int SetTolerance1(double value);
    double GetTolerance2() const { return m_tolerance2; }
    // -1e15 < value < 1e15.
    int SetTolerance2(double value);
    double GetToleranceAngle1() const { return m_toleranceAngle1; }
    // Degrees, -1e15 < value < 1e15.
    int SetToleranceAngle1(double value);
    double GetToleranceAngle2() const { return m_toleranceAngle2; }
    int SetToleranceAngle2(double value);
    int GetTolerancePrecision() const { return m_tolerancePrecision; }
    int SetTolerancePrecision(int value);
    int GetToleranceAnglePrecision() const { return m_toleranceAnglePrecision; }
    int SetToleranceAnglePrecision(int value);
    int GetToleranceZeroVisible() const { return m_toleranceZeroVisible; }
    int SetToleranceZeroVisible(int value);
    double GetToleranceTextSizeRatio() const { return m_toleranceTextSizeRatio; }
    // Of the value text's height; 0.25 <= ratio <= 1.
    int SetToleranceTextSizeRatio(double value);
    int GetToleranceVerticalTrueUpType() const { return m_toleranceVerticalTrueUpType; }
    int SetToleranceVerticalTrueUpType(int value);
    int GetToleranceHorizonTrueUpType() const { return m_toleranceHorizonTrueUpType; }
    int SetToleranceHorizonTrueUpType(int value);
    int GetToleranceAddParenthesis() const { return m_toleranceAddParenthesis; }
    int SetToleranceAddParenthesis(int value);
    // Automatic placement when a dimension is placed.
    int GetAutoArrowPosition() const { return m_autoArrowPosition; }
    int SetAutoArrowPosition(int value);
    int GetAutoHorizonPos() const { return m_autoHorizonPos; }
    int SetAutoHorizonPos(int value);
    int GetNotSettledArrowPosMode() const { return m_notSettledArrowPosMode; }
    int SetNotSettledArrowPosMode(int value);
    // Texts added before, inside and after the value; at most 256 characters, "\n" unset.
    const QString& GetPreAdditionText() const { return m_preAdditionText; }
    int SetPreAdditionText(const QString& value);
    int GetInsideAdditionTextType() const { return m_insideAdditionTextType; }
    int SetInsideAdditionTextType(int value);
    const QString& GetInsideAdditionText1() const { return m_insideAdditionText1; }
    int SetInsideAdditionText1(const QString& value);
    const QString& GetInsideAdditionText2() const { return m_insideAdditionText2; }
    int SetInsideAdditionText2(const QString& value);
    double GetInsideAdditionTextSizeRatio() const { return m_insideAdditionTextSizeRatio; }
    // 0.25 <= ratio <= 1.
    int SetInsideAdditionTextSizeRatio(double value);
    int GetInsideAdditionTextVerticalArrangeType() const {
        return m_insideAdditionTextVerticalArrangeType;
    }
    int SetInsideAdditionTextVerticalArrangeType(int value);
    int GetInsideAdditionTextHorizonArrangeType() const {
        return m_insideAdditionTextHorizonArrangeType;
    }
    int SetInsideAdditionTextHorizonArrangeType(int value);
    int GetPostAdditionTextType() const { return m_postAdditionTextType; }
    int SetPostAdditionTextType(int value);
    const QString& GetPostAdditionText1() const { return m_postAdditionText1; }
    int SetPostAdditionText1(const QString& value);
    const QString& GetPostAdditionText2() const { return m_postAdditionText2; }
    int SetPostAdditionText2(const QString& value);
    double GetPostAdditionTextSizeRatio() const { return m_postAdditionTextSizeRatio; }
    // 0.25 <= ratio <= 1.
    int SetPostAdditionTextSizeRatio(double value);
    int GetPostAdditionTextVerticalArrangeType() const {
        return m_postAdditionTextVerticalArrangeType;
    }
    int SetPostAdditionTextVerticalArrangeType(int value);
    int GetPostAdditionTextHorizonArrangeType() const {
        return m_postAdditionTextHorizonArrangeType;
    }
    int SetPostAdditionTextHorizonArrangeType(int value);

    // The value text's height, from its font.
    double GetDimTextHight() const { return m_dimTextFont.GetTextHeight(); }

    // Every value unset.
    void SetUndefined();

    bool operator==(const DimensionSetting& other) const;
    DimensionSetting& operator|=(const DimensionSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // Arrow sizes, outside lengths, projection extensions and offsets, the text distance and the
    // font's sizes.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    std::int16_t m_colorNo = 0;
    std::int16_t m_lineTypeNo = 0;
    std::int16_t m_lineWidthNo = 0;
    std::uint8_t m_dimLineShow1 = 1;
    std::uint8_t m_dimLineShow2 = 1;
    std::int32_t m_arrowType1 = 1;
    double m_arrowSize1 = 2.5;
    std::int32_t m_arrowType2 = 1;
    double m_arrowSize2 = 2.5;
    std::int32_t m_arrowPosition = 0;
    std::uint8_t m_outsideArrowLineFlag = 0;
    std::uint8_t m_outsideTextLineFlag = 1;
    double m_outsideLength1 = 3.0;
    double m_outsideLength2 = 3.0;
    std::uint8_t m_projectionShow1 = 1;
    std::uint8_t m_projectionShow2 = 1;
    double m_projectionExtension1 = 1.0;
    double m_projectionExtension2 = 1.0;
    double m_projectionOffsetOrLineLength1 = 1.0;
    double m_projectionOffsetOrLineLength2 = 1.0;
    std::int32_t m_projectionLineMode = 0;
    std::int32_t m_arcProjectionLineMode = 0;
    std::uint8_t m_projectionColorDifferentDim = 0;
    std::int16_t m_projectionColorNo = 0;
    std::uint8_t m_projectionLTypeDifferentDim = 0;
    std::int16_t m_projectionLTypeNo = 0;
    std::uint8_t m_projectionWidthDifferentDim = 0;
    std::int16_t m_projectionWidthNo = 0;
    TextSetting m_dimTextFont;
    std::uint8_t m_dimTextColorDifferentDim = 0;
    std::int32_t m_lengthUnitFormat = 0;
    std::int32_t m_precision = 2;
    double m_round = 0.0;
    double m_lengthDimValueScale = 1.0;
    std::uint8_t m_zeroVisible = 0;
    std::int32_t m_separateTextType = 0;
    std::uint8_t m_toFullWidth = 0;
    std::uint8_t m_addRPhi = 1;
    std::int32_t m_angleUnitFormatType = 0;
    std::int32_t m_anglePrecision = 0;
    std::int32_t m_horizonPos = 0;
    std::int32_t m_verticalPos = 0;
    double m_distance = 0.5;
    std::int32_t m_posAngle = 0;
    double m_dimValuePosAngle = 0.0;
    std::int32_t m_arcDimTextMode = 0;
    std::int32_t m_toleranceType = 0;
    std::uint8_t m_visibleDimValue = 1;
    double m_tolerance1 = 0.0;
    double m_tolerance2 = 0.0;
    double m_toleranceAngle1 = 0.0;
    double m_toleranceAngle2 = 0.0;
    std::int32_t m_tolerancePrecision = 2;
    std::int32_t m_toleranceAnglePrecision = 0;
    std::uint8_t m_toleranceZeroVisible = 0;
    double m_toleranceTextSizeRatio = 0.7;
    std::int32_t m_toleranceVerticalTrueUpType = 0;
    std::int32_t m_toleranceHorizonTrueUpType = 0;
    std::uint8_t m_toleranceAddParenthesis = 0;
    std::uint8_t m_autoArrowPosition = 1;
    std::uint8_t m_autoHorizonPos = 1;
    std::int32_t m_notSettledArrowPosMode = 0;
    QString m_preAdditionText;
    std::int32_t m_insideAdditionTextType = 0;
    QString m_insideAdditionText1;
    QString m_insideAdditionText2;
    double m_insideAdditionTextSizeRatio = 0.5;
    std::int32_t m_insideAdditionTextVerticalArrangeType = 0;
    std::int32_t m_insideAdditionTextHorizonArrangeType = 0;
    std::int32_t m_postAdditionTextType = 0;
    QString m_postAdditionText1;
    QString m_postAdditionText2;
    double m_postAdditionTextSizeRatio = 0.5;
    std::int32_t m_postAdditionTextVerticalArrangeType = 0;
    std::int32_t m_postAdditionTextHorizonArrangeType = 0;
};
