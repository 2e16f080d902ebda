/*
 * Tests the setting classes behind drawing features and plots through what they share:
 * range-checked setters, a marker for unset values, merging, scaling and a binary stream.
 * Templated helpers take a class, or pointers to its getters and setters, and run the same check
 * on each, so many tests are little more than tables of values. The checks build on one another:
 * setters refuse bad values and leave the object alone, merges unset or take over single values,
 * ScaleSize changes sizes only, and Read must refuse what the setters refuse. Sets of named styles
 * come last.
 */
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/BalloonSettingStyles.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/DimensionSettingStyles.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/LeadSettingStyles.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/PointMarkerSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using testsupport::kInf;
using testsupport::kNaN;
constexpr double kUnsetD = kUnsetSettingDouble;
// Rows compare the value read back exactly, after widening it to double. A row for a float setter
// therefore needs accepted values that a float holds exactly, such as 0.25; 0.1 would come back as
// a slightly different number.
constexpr double kUnsetF = kUnsetSettingFloat;
constexpr double kUnsetN = kUnsetSettingNumber;

// One setter of one class, tried on a fresh default object per value.
struct RangeRow {
    std::string name;
    // (answer, value read back, value before)
    std::function<std::tuple<int, double, double>(double)> apply;
    std::vector<double> accepted;
    std::vector<double> refused;
};

// Builds a row from a getter and a setter, whose pointer types give the class and the parameter
// type. The stored function takes a double whatever the setter takes, so rows of different classes
// fit in one vector. The value is converted to the setter's type, so kInf and kNaN belong only in
// rows with a floating parameter: converting them to an integer is undefined.
template <typename C, typename R, typename P>
RangeRow Row(std::string name, R (C::*get)() const, int (C::*set)(P), std::vector<double> accepted,
             std::vector<double> refused) {
    auto apply = [get, set](double value) {
        C object;
        // Read before the setter runs, so that a refused value can be shown to leave the default
        // in place.
        const double before = static_cast<double>((object.*get)());
        const int answer = (object.*set)(static_cast<std::decay_t<P>>(value));
        return std::make_tuple(answer, static_cast<double>((object.*get)()), before);
    };
    return {std::move(name), apply, std::move(accepted), std::move(refused)};
}

template <typename S>
QByteArray Bytes(const S& setting) {
    DocumentWriter writer;
    setting.Write(writer);
    return writer.GetData();
}

// Reads what Write wrote, re-writes it to the same bytes, and refuses every
// truncation of the stream.
template <typename S>
void ExpectRoundTrip(const S& setting, const char* what) {
    SCOPED_TRACE(what);
    const QByteArray bytes = Bytes(setting);
    S read;
    DocumentReader reader(bytes);
    read.Read(reader);
    // Reading must use up the whole stream. Bytes left over would mean that Write puts out more
    // than Read takes, and in a larger stream whatever follows this setting would be read from the
    // wrong place.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(read == setting);
    // The equal-XY flag is compared on its own, so the check does not depend on operator== looking
    // at it. Classes outside FeatureSettingBase skip this at compile time, so they need not have
    // the method.
    if constexpr (std::is_base_of_v<FeatureSettingBase, S>) {
        EXPECT_EQ(read.IsForEqualXYScaleSetting(), setting.IsForEqualXYScaleSetting());
    }
    EXPECT_EQ(Bytes(read), bytes);
    // A stream of n bytes is cut to each length from 0 to n - 1, and each cut must throw. Even a
    // missing last byte has to be noticed, so no value may be left at its default without an
    // error.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        const QByteArray truncated = bytes.left(size);
        DocumentReader truncatedReader(truncated);
        S target;
        EXPECT_THROW(target.Read(truncatedReader), CQK2ArchiveException) << "size " << size;
    }
}

template <typename S>
S Undefined() {
    S setting;
    setting.SetUndefined();
    return setting;
}

// ExpectScalesExactly repeats the three sizes 4.0, 0.5 and 2.0 as their doubles 8.0, 1.0 and 4.0,
// so a change to one of them here needs the matching change there.
TextSetting SampleFont() {
    TextSetting font;
    font.SetFontName("Serif");
    font.SetColorNo(5);
    font.SetTextHeight(4.0);
    font.SetCharSpacing(0.5);
    font.SetLineSpacing(2.0);
    font.SetSlantAngle(-15.0);
    font.SetAlignment(7);
    font.SetItalic(1);
    return font;
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(FeatureSettingsTest, SettersAcceptTheirRangeAndUnsetAndRefuseTheRest) {
    // Each row gives a setter the edges of its range. The marker size takes 1e-9 and 2.4e15 but
    // refuses 0 and 2.5e15, and the text slant takes 85 but refuses 85.1. Unset markers stand
    // among the accepted values and depend on the kind of value: -1 for choices such as a type, 2
    // for on/off flags such as bold, and the kUnset constants for sizes, fractions and colour
    // numbers. A new setter needs only a new row.
    const std::vector<RangeRow> rows = {
        Row("PointMarker type", &PointMarkerSetting::GetType, &PointMarkerSetting::SetType,
            {0, 9, -1}, {10, -2}),
        Row("PointMarker colour", &PointMarkerSetting::GetColorNo, &PointMarkerSetting::SetColorNo,
            {256, -1, kUnsetN}, {257}),
        Row("PointMarker size", &PointMarkerSetting::GetSize, &PointMarkerSetting::SetSize,
            {1e-9, 2.4e15, kUnsetD}, {0, -1, 2.5e15, kInf, kNaN}),
        Row("PointMarker angle", &PointMarkerSetting::GetRotateAngle,
            &PointMarkerSetting::SetRotateAngle, {0, 359.9}, {360, -0.1, kNaN}),
        Row("Text height", &TextSetting::GetTextHeight, &TextSetting::SetTextHeight, {2.5, kUnsetD},
            {0, 1e15, kNaN}),
        Row("Text width factor", &TextSetting::GetWidthFactor, &TextSetting::SetWidthFactor,
            {0.01, 100}, {0, -1}),
        Row("Text character spacing", &TextSetting::GetCharSpacing, &TextSetting::SetCharSpacing,
            {0, 3}, {-0.1, 1e15}),
        Row("Text line spacing", &TextSetting::GetLineSpacing, &TextSetting::SetLineSpacing,
            {0, kUnsetD}, {-1}),
        Row("Text slant", &TextSetting::GetSlantAngle, &TextSetting::SetSlantAngle, {-85, 85},
            {85.1, -85.1}),
        Row("Text alignment", &TextSetting::GetAlignment, &TextSetting::SetAlignment, {0, 8, -1},
            {9, -2}),
        Row("Text layout", &TextSetting::GetLayout, &TextSetting::SetLayout, {1}, {2}),
        Row("Text bold", &TextSetting::GetBold, &TextSetting::SetBold, {1, 2, 0}, {3, -1}),
        Row("Lead arrow size", &LeadSetting::GetSize, &LeadSetting::SetSize, {2.5}, {0}),
        Row("Lead arrow type", &LeadSetting::GetType, &LeadSetting::SetType, {0, 13}, {14}),
        Row("Lead vertical distance", &LeadSetting::GetVerticalDistance,
            &LeadSetting::SetVerticalDistance, {-5, 0}, {-1e15, 1e15}),
        Row("Lead text angle", &LeadSetting::GetTextPosAngle, &LeadSetting::SetTextPosAngle, {90},
            {360}),
        Row("Lead line width", &LeadSetting::GetLineWidthNo, &LeadSetting::SetLineWidthNo,
            {15, -1, kUnsetN}, {16}),
        Row("Balloon type", &BalloonSetting::GetType, &BalloonSetting::SetType, {1}, {2}),
        Row("Balloon size", &BalloonSetting::GetSize, &BalloonSetting::SetSize, {12}, {0}),
        Row("Balloon lead arrow", &BalloonSetting::GetLeadArrowType,
            &BalloonSetting::SetLeadArrowType, {13}, {14}),
        Row("Dimension arrow size", &DimensionSetting::GetArrowSize1,
            &DimensionSetting::SetArrowSize1, {2.4e15}, {2.5e15, 0}),
        Row("Dimension outside length", &DimensionSetting::GetOutsideLength2,
            &DimensionSetting::SetOutsideLength2, {0}, {-1}),
        Row("Dimension distance", &DimensionSetting::GetDistance, &DimensionSetting::SetDistance,
            {-3}, {1e15, -1e15}),
        Row("Dimension value scale", &DimensionSetting::GetLengthDimValueScale,
            &DimensionSetting::SetLengthDimValueScale, {1e-99, 1e99}, {1e-100, 1e100, 0}),
        Row("Dimension tolerance ratio", &DimensionSetting::GetToleranceTextSizeRatio,
            &DimensionSetting::SetToleranceTextSizeRatio, {0.25, 1}, {0.249, 1.001}),
        Row("Dimension precision", &DimensionSetting::GetPrecision, &DimensionSetting::SetPrecision,
            {8, -1}, {9}),
        Row("Dimension value angle", &DimensionSetting::GetDimValuePosAngle,
            &DimensionSetting::SetDimValuePosAngle, {0}, {360}),
        Row("Dimension projection shown", &DimensionSetting::GetProjectionShow1,
            &DimensionSetting::SetProjectionShow1, {2}, {3}),
        Row("Dimension tolerance", &DimensionSetting::GetTolerance1,
            &DimensionSetting::SetTolerance1, {-0.05}, {1e15}),
        Row("Hatch type", &HatchSetting::GetHatchType, &HatchSetting::SetHatchType, {0, 2, -1},
            {3}),
        Row("Hatch pattern", &HatchSetting::GetPatternType, &HatchSetting::SetPatternType, {52},
            {53}),
        Row("Hatch transparency", &HatchSetting::GetTransparency, &HatchSetting::SetTransparency,
            {0, 1, kUnsetF}, {1.01, -0.01}),
        Row("Hatch pattern id", &HatchSetting::GetPatternID, &HatchSetting::SetPatternID, {1, -1},
            {0, -2}),
        Row("Hatch region colour", &HatchSetting::GetRegionColorNo, &HatchSetting::SetRegionColorNo,
            {12}, {300}),
        Row("Image contrast", &ImageSetting::GetContrast, &ImageSetting::SetContrast,
            {0, 1, kUnsetF}, {1.5, -0.5}),
        Row("Image brightness", &ImageSetting::GetBrightness, &ImageSetting::SetBrightness, {0.25},
            {2}),
        Row("OLE width", &OleObjectSetting::GetWidth, &OleObjectSetting::SetWidth, {1, kUnsetD},
            {0}),
        Row("OLE scale", &OleObjectSetting::GetScaleX, &OleObjectSetting::SetScaleX, {50, kUnsetF},
            {0, kInf}),
        Row("OLE background", &OleObjectSetting::GetBackgroundMode,
            &OleObjectSetting::SetBackgroundMode, {1}, {3}),
        Row("OLE background colour", &OleObjectSetting::GetBackColorNo,
            &OleObjectSetting::SetBackColorNo, {7}, {257}),
        Row("Plot paper", &PlotSetting::GetPaperType, &PlotSetting::SetPaperType, {1, 8}, {0}),
        Row("Plot orientation", &PlotSetting::GetOrientType, &PlotSetting::SetOrientType, {1},
            {2, -1}),
        Row("Plot scale mode", &PlotSetting::GetScaleMode, &PlotSetting::SetScaleMode, {1}, {2}),
        Row("Plot scale", &PlotSetting::GetScale, &PlotSetting::SetScale, {0.5}, {0, kInf}),
        Row("Plot range", &PlotSetting::GetRangeMode, &PlotSetting::SetRangeMode, {2}, {3, -1}),
        Row("Plot colour", &PlotSetting::GetConvertColorMode, &PlotSetting::SetConvertColorMode,
            {1}, {2}),
        Row("Hatch format scale", &UserDefinedHatchFormat::GetPatternScale,
            &UserDefinedHatchFormat::SetPatternScale, {0.1}, {0, -1, kInf}),
        Row("Hatch format angle", &UserDefinedHatchFormat::GetPatternAngle,
            &UserDefinedHatchFormat::SetPatternAngle, {-30, 720}, {kNaN, kInf}),
    };
    for (const RangeRow& row : rows) {
        for (const double value : row.accepted) {
            const auto [answer, after, before] = row.apply(value);
            EXPECT_EQ(answer, 1) << row.name << " refused " << value;
            EXPECT_EQ(after, value) << row.name;
        }
        for (const double value : row.refused) {
            const auto [answer, after, before] = row.apply(value);
            EXPECT_EQ(answer, 0) << row.name << " took " << value;
            // Compared with the value read before the call, so a setter that stores first and then
            // answers 0 is caught. A stored NaN is caught too, because NaN compares equal to
            // nothing.
            EXPECT_EQ(after, before) << row.name << " changed on " << value;
        }
    }
}

TEST(FeatureSettingsTest, TextValuesAndOffsetRules) {
    TextSetting font;
    const QString name = font.GetFontName();
    // The two kinds of text have different rules. A font name may be neither empty nor 256
    // characters long, and a refused one leaves the old name in place. The addition texts of a
    // dimension may be empty and may have 256 characters, but not 257.
    EXPECT_EQ(font.SetFontName(""), 0);
    EXPECT_EQ(font.SetFontName(QString(256, QChar('f'))), 0);
    EXPECT_EQ(font.GetFontName(), name);
    EXPECT_EQ(font.SetFontName("\\n"), 1);  // the unset marker

    DimensionSetting dimension;
    EXPECT_EQ(dimension.SetPreAdditionText(QString(256, QChar('a'))), 1);
    EXPECT_EQ(dimension.SetPostAdditionText1(QString(257, QChar('a'))), 0);
    EXPECT_EQ(dimension.SetInsideAdditionText2(""), 1);

    PlotSetting plot;
    EXPECT_EQ(plot.SetOffset(-5.0, 12.5), 1);
    // The offset is taken or refused as a pair. Here 1.0 alone would be fine, but the second value
    // is not, so neither may be stored, and the read below must still give -5.0 and 12.5.
    EXPECT_EQ(plot.SetOffset(1.0, kNaN), 0);
    EXPECT_EQ(plot.SetOffset(1e15, 0.0), 0);
    double x = 0.0;
    double y = 0.0;
    plot.GetOffset(x, y);
    EXPECT_EQ(x, -5.0);
    EXPECT_EQ(y, 12.5);
}

TEST(FeatureSettingsTest, HatchStandardPatterns) {
    EXPECT_EQ(HatchSetting::GetPatternSize(), 53);
    QSet<QString> names;
    for (int i = 0; i < HatchSetting::GetPatternSize(); ++i) {
        // A set drops duplicates, so 53 entries at the end mean 53 different names. Qt treats a
        // null and an empty string as equal, so the later search for QString() finds an empty name
        // as well.
        names.insert(HatchSetting::GetPatternName(i));
    }
    EXPECT_EQ(names.size(), 53);
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_THROW(HatchSetting::GetPatternName(53), std::out_of_range);
    EXPECT_THROW(HatchSetting::GetPatternName(-1), std::out_of_range);
}

// ---------------------------------------------------------------------------

namespace {

// After a.SettingAndSetting(b) with b differing from a in one value, a equals
// a default setting with that value unset; a setting defining only that value
// gives it to any target, and an undefined one changes nothing.
template <typename S, typename P>
void ExpectMergeRules(int (S::*set)(P), std::decay_t<P> changed, std::decay_t<P> unset,
                      const char* what) {
    SCOPED_TRACE(what);
    // The setter alone decides P, and the two values are converted to its plain type. The changed
    // value must be in range and differ from the default; if it were the default, the merge would
    // find nothing to unset. For a marker size, 4.0 against the default leaves kUnsetD.
    S merged;
    S other;
    ASSERT_EQ((other.*set)(changed), 1);
    ASSERT_EQ(merged.SettingAndSetting(&other), 1);
    S expected;
    ASSERT_EQ((expected.*set)(unset), 1);
    EXPECT_TRUE(merged == expected);
    // Shows that the merge had a visible effect. If the value were unset by default, or operator==
    // did not look at it, the comparison above could pass without testing anything.
    EXPECT_FALSE(merged == S());

    // Everything is unset first and then one value is defined. Taking it over must turn a default
    // target into the same object as setting that value directly, so an unset value must not
    // overwrite a default on the way.
    S onlyThat = Undefined<S>();
    (onlyThat.*set)(changed);
    S target;
    target |= onlyThat;
    EXPECT_TRUE(target == other);

    // Starting from the changed object rather than a default one shows that unset values do not
    // put a default back either. The call still answers 1 when there is nothing to take.
    S kept = other;
    const S undefined = Undefined<S>();
    EXPECT_EQ(kept.SetOnlyDefValue(&undefined), 1);
    EXPECT_TRUE(kept == other);
}

}  // namespace

// Picks values of different kinds, since each kind has its own unset marker: -1 for a choice, 2
// for a flag, \n written as two characters for text, and a constant for doubles, floats and
// numbers. Strike-out set to 1 against the default, for example, must merge to 2. The marker
// passed here has to fit the setter, or the helper's expected object cannot be built.
TEST(FeatureSettingsTest, SettingAndSettingAndSetOnlyDefValueWorkPerValue) {
    const short unsetNumber = kUnsetSettingNumber;
    ExpectMergeRules(&PointMarkerSetting::SetSize, 4.0, kUnsetD, "marker size");
    ExpectMergeRules(&PointMarkerSetting::SetType, 3, -1, "marker type");
    ExpectMergeRules(&TextSetting::SetFontName, QString("Serif"), QString("\\n"), "font name");
    ExpectMergeRules(&TextSetting::SetStrikeOut, 1, 2, "strike-out");
    ExpectMergeRules(&TextSetting::SetColorNo, short{9}, unsetNumber, "text colour");
    ExpectMergeRules(&LeadSetting::SetUnderLineExtension, 1.5, kUnsetD, "underline");
    ExpectMergeRules(&LeadSetting::SetTextColorDifferentLead, 1, 2, "lead text colour flag");
    ExpectMergeRules(&BalloonSetting::SetLeadLineTypeNo, short{4}, unsetNumber, "balloon lead");
    ExpectMergeRules(&DimensionSetting::SetAutoHorizonPos, 0, 2, "auto horizontal");
    ExpectMergeRules(&DimensionSetting::SetPostAdditionText2, QString("mm"), QString("\\n"),
                     "post text");
    ExpectMergeRules(&DimensionSetting::SetToleranceType, 3, -1, "tolerance type");
    ExpectMergeRules(&HatchSetting::SetTransparency, 0.4f, kUnsetSettingFloat, "transparency");
    ExpectMergeRules(&HatchSetting::SetPatternColorNo, short{3}, unsetNumber, "pattern colour");
}

TEST(FeatureSettingsTest, NestedFontsMergeValueByValue) {
    DimensionSetting merged;
    DimensionSetting other;
    // The font is copied out, changed in one value and set back, so the two dimensions differ in
    // the font height and nothing else. The merge must look inside the font: the height becomes
    // unset, while font name and character spacing, equal on both sides, stay.
    TextSetting font = other.GetDimTextFont();
    font.SetTextHeight(5.0);
    other.SetDimTextFont(font);
    merged.SettingAndSetting(&other);
    EXPECT_EQ(merged.GetDimTextHight(), kUnsetD);
    EXPECT_EQ(merged.GetDimTextFont().GetFontName(), font.GetFontName());
    EXPECT_EQ(merged.GetDimTextFont().GetCharSpacing(), font.GetCharSpacing());

    // A source defining only the font height changes only that in the target.
    LeadSetting target;
    target.SetTextFont(SampleFont());
    // Both the lead and its font start out undefined, so the height of 7.0 is the only value the
    // source defines. If fonts were taken over as a whole, the target would lose the name, slant
    // and spacing of SampleFont.
    LeadSetting source = Undefined<LeadSetting>();
    TextSetting heightOnly = Undefined<TextSetting>();
    heightOnly.SetTextHeight(7.0);
    source.SetTextFont(heightOnly);
    target |= source;
    TextSetting expected = SampleFont();
    expected.SetTextHeight(7.0);
    EXPECT_TRUE(target.GetTextFont() == expected);
    EXPECT_EQ(target.GetSize(), LeadSetting().GetSize());
}

TEST(FeatureSettingsTest, ValueSettingsMergeAndTakeDefinedValues) {
    ImageSetting image;
    ImageSetting brighter;
    brighter.SetBrightness(0.8f);
    // The operator &= merges like SettingAndSetting: brightness differs from the default and
    // becomes unset, contrast is the same on both sides and stays. The operator |= then takes
    // defined values only, so the merged image has nothing new to give to a default one.
    image &= brighter;
    EXPECT_EQ(image.GetContrast(), ImageSetting().GetContrast());
    EXPECT_EQ(image.GetBrightness(), kUnsetSettingFloat);
    ImageSetting target;
    target |= image;
    EXPECT_TRUE(target.IsEqual(ImageSetting()));  // the unset brightness is kept out

    OleObjectSetting ole;
    OleObjectSetting wide;
    wide.SetWidth(40.0);
    wide.SetBackgroundMode(1);
    ole &= wide;
    EXPECT_EQ(ole.GetWidth(), kUnsetD);
    EXPECT_EQ(ole.GetBackgroundMode(), 2);
    EXPECT_EQ(ole.GetHeight(), OleObjectSetting().GetHeight());
    OleObjectSetting copy;
    // ole now has width and background mode unset and is otherwise at its defaults, which wide
    // shares. Taking its defined values must therefore leave the copy of wide exactly as it was.
    copy.Copy(&wide);
    copy |= ole;
    EXPECT_TRUE(copy.IsEqual(wide));
}

// Image and OLE object settings travel as feature settings (the property
// bar holds them in setting items), so copies, comparisons and merges must
// keep to their own class.
TEST(FeatureSettingsTest, ValueSettingsAreFeatureSettingsOfTheirOwnKind) {
    ImageSetting image;
    image.SetContrast(0.75f);
    const std::unique_ptr<FeatureSettingBase> copy = image.CopyObject();
    // The copy comes back as a base pointer, so the cast is what shows that the derived class was
    // created. The static_cast further down relies on this check.
    ASSERT_NE(dynamic_cast<ImageSetting*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetSettingKind(), kSettingKindImage);
    EXPECT_TRUE(copy->IsEqual(image));
    EXPECT_FALSE(copy->IsEqual(ImageSetting()));

    OleObjectSetting ole;
    ole.SetWidth(25.0);
    const std::unique_ptr<FeatureSettingBase> oleCopy = ole.CopyObject();
    ASSERT_NE(dynamic_cast<OleObjectSetting*>(oleCopy.get()), nullptr);
    EXPECT_EQ(oleCopy->GetSettingKind(), kSettingKindOleObject);
    EXPECT_TRUE(oleCopy->IsEqual(ole));

    EXPECT_FALSE(copy->IsEqual(*oleCopy));
    EXPECT_EQ(copy->SettingAndSetting(oleCopy.get()), 0);
    EXPECT_EQ(copy->Copy(oleCopy.get()), 0);
    EXPECT_TRUE(copy->IsEqual(image)) << "a refused merge changes nothing";

    // Merging with a setting that defines nothing unsets every value that was defined, so the
    // contrast of 0.75 is lost along with the default brightness. This is the opposite of taking
    // over defined values, where an undefined source changes nothing.
    const ImageSetting undefined = Undefined<ImageSetting>();
    EXPECT_EQ(copy->SettingAndSetting(&undefined), 1);
    const auto& merged = static_cast<const ImageSetting&>(*copy);
    EXPECT_EQ(merged.GetContrast(), kUnsetSettingFloat);
    EXPECT_EQ(merged.GetBrightness(), kUnsetSettingFloat);
    EXPECT_EQ(copy->ScaleSize(2.0), 1);
    EXPECT_EQ(oleCopy->ScaleSize(2.0), 1);
    EXPECT_EQ(static_cast<const OleObjectSetting&>(*oleCopy).GetWidth(), 25.0)
        << "the placement is no drawn size";
}

// ---------------------------------------------------------------------------

namespace {

template <typename S>
struct SizeAccess {
    double (S::*get)() const;
    int (S::*set)(double);
};

// ScaleSize(2) must double exactly the listed sizes (given non-zero values
// first) and the font's sizes, and leave every other value as it was.
template <typename S>
void ExpectScalesExactly(S setting, std::vector<SizeAccess<S>> sizes,
                         const TextSetting& (S::*getFont)() const = nullptr,
                         int (S::*setFont)(const TextSetting&) = nullptr) {
    // The sizes get the values 1.25, 1.75, 2.25 and so on. They all differ, so a size scaled from
    // its neighbour's value shows up, and they and their doubles are exact in binary, so the
    // results can be compared without a tolerance.
    double value = 1.25;
    for (const SizeAccess<S>& size : sizes) {
        ASSERT_EQ((setting.*size.set)(value), 1);
        value += 0.5;
    }
    // Copied before the scaling and doubled by hand through the setters. Values outside the list
    // keep what the caller gave them, so scaling one too many fails the final comparison just like
    // missing one.
    S expected = setting;
    for (const SizeAccess<S>& size : sizes) {
        (expected.*size.set)((setting.*size.get)() * 2.0);
    }
    // Classes without a font leave both pointers null and skip this. Otherwise height 4.0,
    // character spacing 0.5 and line spacing 2.0 must become 8.0, 1.0 and 4.0, while slant,
    // alignment and colour of the font stay.
    if (getFont != nullptr) {
        (setting.*setFont)(SampleFont());
        TextSetting font = SampleFont();
        font.SetTextHeight(8.0);
        font.SetCharSpacing(1.0);
        font.SetLineSpacing(4.0);
        (expected.*setFont)(font);
    }
    ASSERT_EQ(setting.ScaleSize(2.0), 1);
    EXPECT_TRUE(setting == expected);
}

}  // namespace

TEST(FeatureSettingsTest, ScaleSizeScalesExactlyTheSizes) {
    TextSetting text = SampleFont();
    ExpectScalesExactly<TextSetting>(
        text, {{&TextSetting::GetTextHeight, &TextSetting::SetTextHeight},
               {&TextSetting::GetCharSpacing, &TextSetting::SetCharSpacing},
               {&TextSetting::GetLineSpacing, &TextSetting::SetLineSpacing}});

    PointMarkerSetting marker;
    // A value that must not scale is given something other than zero, because doubling zero would
    // go unnoticed. Here 30 would turn into 60.
    marker.SetRotateAngle(30.0);
    ExpectScalesExactly<PointMarkerSetting>(
        marker, {{&PointMarkerSetting::GetSize, &PointMarkerSetting::SetSize}});

    LeadSetting lead;
    lead.SetTextPosAngle(45.0);
    ExpectScalesExactly<LeadSetting>(
        lead,
        {{&LeadSetting::GetSize, &LeadSetting::SetSize},
         {&LeadSetting::GetVerticalDistance, &LeadSetting::SetVerticalDistance},
         {&LeadSetting::GetDistanceFromLastPoint, &LeadSetting::SetDistanceFromLastPoint},
         {&LeadSetting::GetUnderLineExtension, &LeadSetting::SetUnderLineExtension}},
        &LeadSetting::GetTextFont, &LeadSetting::SetTextFont);

    ExpectScalesExactly<BalloonSetting>(
        BalloonSetting(),
        {{&BalloonSetting::GetSize, &BalloonSetting::SetSize},
         {&BalloonSetting::GetLeadArrowSize, &BalloonSetting::SetLeadArrowSize}},
        &BalloonSetting::GetTextFont, &BalloonSetting::SetTextFont);

    // Tolerances, rounding and the value scale are measures, not sizes.
    DimensionSetting dimension;
    dimension.SetTolerance1(0.1);
    dimension.SetTolerance2(-0.2);
    dimension.SetRound(0.5);
    dimension.SetLengthDimValueScale(2.0);
    dimension.SetDimValuePosAngle(30.0);
    using D = DimensionSetting;
    // Nine sizes are listed, so they start from 1.25 up to 5.25 and must end at 2.5 up to 10.5. A
    // size added to the class has to be added here too, or the comparison fails once ScaleSize
    // handles it.
    ExpectScalesExactly<D>(
        dimension,
        {{&D::GetArrowSize1, &D::SetArrowSize1},
         {&D::GetArrowSize2, &D::SetArrowSize2},
         {&D::GetOutsideLength1, &D::SetOutsideLength1},
         {&D::GetOutsideLength2, &D::SetOutsideLength2},
         {&D::GetProjectionExtension1, &D::SetProjectionExtension1},
         {&D::GetProjectionExtension2, &D::SetProjectionExtension2},
         {&D::GetProjectionOffsetOrLineLength1, &D::SetProjectionOffsetOrLineLength1},
         {&D::GetProjectionOffsetOrLineLength2, &D::SetProjectionOffsetOrLineLength2},
         {&D::GetDistance, &D::SetDistance}},
        &D::GetDimTextFont, &D::SetDimTextFont);

    // Hatches hold no sizes; unset sizes stay unset.
    HatchSetting hatch;
    // With a factor of 3 a transparency of 0.3 would become about 0.9, still within its range of 0
    // to 1, so wrong scaling would be stored and seen here rather than refused by the setter.
    hatch.SetTransparency(0.3f);
    HatchSetting scaledHatch = hatch;
    scaledHatch.ScaleSize(3.0);
    EXPECT_TRUE(scaledHatch == hatch);
    DimensionSetting undefined = Undefined<DimensionSetting>();
    undefined.ScaleSize(3.0);
    EXPECT_TRUE(undefined == Undefined<DimensionSetting>());
}

// ---------------------------------------------------------------------------

TEST(FeatureSettingsTest, WriteReadRoundTrips) {
    // Most classes go through twice or more, with changed values and with everything unset. The
    // unset case matters because Read checks ranges: it has to let the unset markers through just
    // as the setters do.
    PointMarkerSetting marker;
    marker.SetType(7);
    marker.SetRotateAngle(12.5);
    marker.SetForEqualXYScaleSettingFlg(false);
    ExpectRoundTrip(PointMarkerSetting(), "marker");
    ExpectRoundTrip(marker, "changed marker");
    ExpectRoundTrip(Undefined<PointMarkerSetting>(), "undefined marker");

    ExpectRoundTrip(SampleFont(), "text");
    ExpectRoundTrip(Undefined<TextSetting>(), "undefined text");

    LeadSetting lead;
    lead.SetTextFont(SampleFont());
    lead.SetWithUnderLine(2);
    ExpectRoundTrip(lead, "lead");
    ExpectRoundTrip(Undefined<LeadSetting>(), "undefined lead");

    BalloonSetting balloon;
    balloon.SetLeadColorDifferentBalloon(1);
    balloon.SetLeadColorNo(-1);
    ExpectRoundTrip(balloon, "balloon");
    ExpectRoundTrip(Undefined<BalloonSetting>(), "undefined balloon");

    DimensionSetting dimension;
    // The two bytes are the UTF-8 form of one character outside ASCII, so the text survives only
    // if the stream keeps more than plain single-byte letters.
    dimension.SetPreAdditionText(QString::fromUtf8("\xcf\x86"));  // phi
    dimension.SetToleranceType(5);
    dimension.SetDimTextFont(SampleFont());
    dimension.SetForEqualXYScaleSettingFlg(false);
    ExpectRoundTrip(dimension, "dimension");
    ExpectRoundTrip(Undefined<DimensionSetting>(), "undefined dimension");

    HatchSetting hatch;
    hatch.SetHatchType(2);
    hatch.SetPatternID(44);
    hatch.SetTransparency(0.75f);
    ExpectRoundTrip(hatch, "hatch");
    ExpectRoundTrip(Undefined<HatchSetting>(), "undefined hatch");

    ImageSetting image;
    image.SetContrast(0.9f);
    ExpectRoundTrip(image, "image");
    ExpectRoundTrip(Undefined<ImageSetting>(), "undefined image");

    OleObjectSetting ole;
    ole.SetBackgroundMode(1);
    // One unset value among defined ones, which neither a default nor a fully undefined object
    // necessarily covers.
    ole.SetNaturalWidth(kUnsetD);
    ExpectRoundTrip(ole, "ole");
    ExpectRoundTrip(Undefined<OleObjectSetting>(), "undefined ole");

    PlotSetting plot;
    plot.SetPaperType(8);
    plot.SetOrientType(kPaperOrientLandscape);
    plot.SetOffset(-3.0, 4.0);
    plot.SetScaleMode(kPlotScaleFactor);
    plot.SetScale(0.5);
    plot.SetRangeMode(kPlotRangePrintRange);
    plot.SetConvertColorMode(1);
    plot.SetPointMarkerPrintable(0);
    ExpectRoundTrip(PlotSetting(), "plot");
    ExpectRoundTrip(plot, "changed plot");

    UserDefinedHatchFormat format;
    format.SetPatternScale(2.5);
    format.SetPatternAngle(-30.0);
    ExpectRoundTrip(format, "hatch format");
}

TEST(FeatureSettingsTest, ReadRefusesValuesTheSettersRefuse) {
    const auto expectRefused = [](const QByteArray& bytes, auto setting) {
        DocumentReader reader(bytes);
        EXPECT_THROW(setting.Read(reader), CQK2ArchiveException);
    };
    // Flag, then the marker's type 10, colour, size, angle.
    DocumentWriter marker;
    marker.WriteBool(true);
    // Type 10 is one past the last accepted one. Size 1.0 and angle 0.0 are within their ranges
    // and the fields have their proper order and widths, so the refusal comes from the type and
    // not from a stream that is too short.
    marker.WriteInt32(10);
    marker.WriteInt16(0);
    marker.WriteDouble(1.0);
    marker.WriteDouble(0.0);
    expectRefused(marker.GetData(), PointMarkerSetting());

    QByteArray plot = Bytes(PlotSetting());
    // Bytes 0 and 1 hold the paper type, so index 2 is the first byte of the orientation, whose
    // setter refuses 2 and above. The index depends on the order in which PlotSetting writes its
    // values and must move if something is written ahead of the orientation.
    plot[2] = 5;  // the orientation, after the 16-bit paper type
    expectRefused(plot, PlotSetting());

    // A font refused inside a dimension fails the dimension.
    TextSetting font;
    font.SetSlantAngle(80.0);
    DimensionSetting dimension;
    dimension.SetDimTextFont(font);
    QByteArray bytes = Bytes(dimension);
    // Finds the nested font by its own bytes, which works because the dimension writes the font
    // just as the font writes itself. The slant of 80 is legal, so the dimension can be built and
    // written first.
    const qsizetype fontAt = bytes.indexOf(Bytes(font));
    ASSERT_GE(fontAt, 0);
    DocumentWriter slant;
    slant.WriteDouble(80.0);
    // The search starts at the font, so an equal value earlier in the dimension is not hit by
    // mistake. The first 80.0 from there must be the slant, which is why no other font value may
    // be set to 80.
    const qsizetype slantAt = bytes.indexOf(slant.GetData(), fontAt);
    ASSERT_GE(slantAt, 0);
    DocumentWriter refused;
    refused.WriteDouble(86.0);
    // One double replaces another, so the stream keeps its length and every later value its place.
    // The read can then fail only because 86 is beyond the slant limit of 85.
    bytes.replace(slantAt, slant.GetData().size(), refused.GetData());
    expectRefused(bytes, DimensionSetting());
}

// ---------------------------------------------------------------------------

namespace {

template <typename Styles, typename S, typename Get, typename GetAt>
void ExpectTypedStyles(Get get, GetAt getAt, const S& style, const char* what) {
    SCOPED_TRACE(what);
    Styles styles;
    const GeneralFeatureSetting wrongClass;
    // A setting of another class is refused even though the name is free. It must leave no entry
    // behind: the style added next has to be at index 0, and index 1 has to be out of range.
    EXPECT_EQ(styles.SetSettingStyle("Style", &wrongClass), 0);
    ASSERT_EQ(styles.SetSettingStyle("Style", &style), 1);
    // Stored as Style and looked up as STYLE, so names are matched without regard to case. An
    // unknown name gives null, while a bad index throws.
    const S* byName = (styles.*get)("STYLE");
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(*byName == style);
    EXPECT_TRUE((styles.*getAt)(0) == style);
    EXPECT_EQ((styles.*get)("none"), nullptr);
    EXPECT_THROW((styles.*getAt)(1), std::out_of_range);
    const std::unique_ptr<FeatureSettingStylesBase> copy = styles.CopyObject();
    EXPECT_TRUE(copy->IsEqual(styles));
    EXPECT_EQ(copy->GetSettingKind(), style.GetSettingKind());
}

}  // namespace

// Each call pairs a style set with its lookups by name and by index and with a setting of the
// class it stores. A new style set is covered by one more call, provided its lookups follow the
// same pattern of pointer by name and object by index.
TEST(FeatureSettingsTest, StyleSetsHoldTheirOwnClass) {
    PointMarkerSetting marker;
    marker.SetType(4);
    ExpectTypedStyles<PointMarkerSettingStyles>(
        &PointMarkerSettingStyles::GetPointMarkerSettingStyle,
        &PointMarkerSettingStyles::GetPointMarkerSettingStyleAt, marker, "marker");
    ExpectTypedStyles<TextSettingStyles>(&TextSettingStyles::GetTextSettingStyle,
                                         &TextSettingStyles::GetTextSettingStyleAt, SampleFont(),
                                         "text");
    LeadSetting lead;
    lead.SetType(0);
    ExpectTypedStyles<LeadSettingStyles>(&LeadSettingStyles::GetLeadSettingStyle,
                                         &LeadSettingStyles::GetLeadSettingStyleAt, lead, "lead");
    ExpectTypedStyles<BalloonSettingStyles>(&BalloonSettingStyles::GetBalloonSettingStyle,
                                            &BalloonSettingStyles::GetBalloonSettingStyleAt,
                                            BalloonSetting(), "balloon");
    DimensionSetting dimension;
    dimension.SetPrecision(3);
    ExpectTypedStyles<DimensionSettingStyles>(&DimensionSettingStyles::GetDimensionSettingStyle,
                                              &DimensionSettingStyles::GetDimensionSettingStyleAt,
                                              dimension, "dimension");
    ExpectTypedStyles<HatchSettingStyles>(&HatchSettingStyles::GetHatchSettingStyle,
                                          &HatchSettingStyles::GetHatchSettingStyleAt,
                                          HatchSetting(), "hatch");
}
