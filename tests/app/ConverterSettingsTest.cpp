/*
 * Checks how the converter settings travel between their setting objects and the user's registry.
 * The first fixture calls the application's static save and load functions directly and looks at
 * the stored sections in between, including their value order and types. It also plants a value of
 * the wrong size to see that loading falls back to the default. The second fixture starts the
 * whole program twice over the same registry, so what the first run stored or left out is visible
 * before the second one changes it.
 */
#include "app/CQK2App.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "platform/LoadResString.h"
#include "platform/Registry.h"
#include "platform/RegistryManager.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProfileFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using platform::RegistryValueType;

class ConverterSettingsTest : public ProfileFixture {
protected:
    // Opens a section by its short name below the profile path, so the checks read the stored
    // values themselves and do not depend on the load functions.
    static platform::RegistryKey Section(const QString& name) {
        return User().OpenKey(kProfilePath + QLatin1Char('\\') + name);
    }
};

TEST_F(ConverterSettingsTest, EverySectionRoundTripsInItsStoringOrder) {
    // One object is spread over two sections. The values set here cover both: DefLineWidth or
    // PaperType go to DwgLoad, DwgSaveVer or ImageFileType to DwgSave.
    ACadConvSetting acad;
    acad.DefLineWidth = 0.35;
    acad.TextHiFacterRead = 0.85;
    acad.PaperType = 5;
    acad.PaperMarginY = 7.5;
    acad.ModelSpaceOnlyRead = 1;
    acad.DwgSaveVer = 1;
    acad.ImageFileType = 21;
    acad.TextHiFacterWrite = 1.5;
    CQK2App::SaveAcadConvSetting(acad);
    // Comparing whole lists makes the order count: a value that is missing, added or moved fails
    // the check, so a new setting needs its name here at its storing position.
    EXPECT_EQ(Section(QStringLiteral("DwgLoad")).ValueNames(),
              QStringList({"DefLineWidth", "WhiteIsChagedQKBlack", "ResolveDimensionRead",
                           "ResolveLeader", "ConvWPolylineToHatch", "AdjustmentTextHightRead",
                           "AdjustmentTextHightFacterAutoRead", "TextHiFacterRead", "ResolveMtext",
                           "HatchTransparency", "BlockNameWithFileName", "ModelSpaceOnlyRead",
                           "PaperType", "PaperOrientType", "PaperSizeX", "PaperSizeY", "AutoScale",
                           "ScaleNumerator", "ScaleDenominator", "PartLayoutOrgPointType",
                           "PaperMarginX", "PaperMarginY"}));
    EXPECT_EQ(Section(QStringLiteral("DwgSave")).ValueNames(),
              QStringList({"QKDrawingSaveType", "DwgSaveVer", "QKBlackIsChagedWhite",
                           "ResolveDimensionWrite", "UseMsGothicForHorizonText",
                           "AdjustmentTextHightWrite", "AdjustmentTextHightFacterAutoWrite",
                           "TextHiFacterWrite", "ImageFileType"}));
    // Reals as 8-byte binary values, integers as DWORDs.
    EXPECT_EQ(Section(QStringLiteral("DwgLoad")).Value(QStringLiteral("PaperMarginY"))->type,
              RegistryValueType::Binary);
    EXPECT_EQ(Section(QStringLiteral("DwgLoad")).Value(QStringLiteral("PaperType"))->type,
              RegistryValueType::DWord);

    // Loading goes into a new object, so the values checked below cannot be left over from the one
    // that was saved.
    ACadConvSetting back;
    CQK2App::LoadAcadConvSetting(back);
    EXPECT_DOUBLE_EQ(back.DefLineWidth, 0.35);
    EXPECT_DOUBLE_EQ(back.TextHiFacterRead, 0.85);
    EXPECT_EQ(back.PaperType, 5);
    EXPECT_DOUBLE_EQ(back.PaperMarginY, 7.5);
    EXPECT_EQ(back.ModelSpaceOnlyRead, 1);
    EXPECT_EQ(back.DwgSaveVer, 1);
    EXPECT_EQ(back.ImageFileType, 21);
    EXPECT_DOUBLE_EQ(back.TextHiFacterWrite, 1.5);

    SXFSetting sxf;
    sxf.ResolveLeadWrite = 1;
    sxf.ResolveHatchWrite = 1;  // lasts for the run only
    CQK2App::SaveSxfSetting(sxf);
    // ResolveHatchWrite was set to 1 but has no name in the section, so the object loaded
    // afterwards still has its initial 0.
    EXPECT_EQ(Section(QStringLiteral("SxfSave")).ValueNames(),
              QStringList({"ResolveDimensionWrite", "ResolveLeadWrite", "ResolveBaloonWrite"}));
    SXFSetting sxfBack;
    CQK2App::LoadSxfSetting(sxfBack);
    EXPECT_EQ(sxfBack.ResolveLeadWrite, 1);
    EXPECT_EQ(sxfBack.ResolveHatchWrite, 0);

    PdfSetting pdf;
    pdf.PrintBlackAndWhite = 1;
    pdf.LineWidthPrintable = 0;
    CQK2App::SavePdfSetting(pdf);
    // The section is compared as a whole again, so the two values left untouched, BitmapPrint and
    // MarkerPrintable, must be written too.
    EXPECT_EQ(Section(QStringLiteral("PdfSave")).ValueNames(),
              QStringList({"BitmapPrint", "PrintBlackAndWhite", "LineWidthPrintable",
                           "MarkerPrintable"}));
    PdfSetting pdfBack;
    CQK2App::LoadPdfSetting(pdfBack);
    EXPECT_EQ(pdfBack.PrintBlackAndWhite, 1);
    EXPECT_EQ(pdfBack.LineWidthPrintable, 0);
}

TEST_F(ConverterSettingsTest, MissingOrMisshapenValuesKeepTheDefaults) {
    platform::RegistryKey key = User().CreateKey(kProfilePath + QStringLiteral("\\DwgLoad"));
    // This well-formed value shows that the section is really read. Without it, a loader that
    // failed to open the key would pass the default checks below.
    ASSERT_TRUE(key.SetDWord(QStringLiteral("HatchTransparency"), 40));
    // A real must be exactly 8 bytes.
    ASSERT_TRUE(key.SetBinary(QStringLiteral("PaperSizeX"), QByteArray(4, '\1')));
    key.Close();
    ACadConvSetting setting;
    CQK2App::LoadAcadConvSetting(setting);
    EXPECT_EQ(setting.HatchTransparency, 40);
    // Defaults are taken from a fresh object and not written as numbers, so changing a default
    // does not break this test.
    EXPECT_DOUBLE_EQ(setting.PaperSizeX, ACadConvSetting().PaperSizeX);
    // PaperType and DefLineWidth were not written here at all, which covers a missing integer and
    // a missing real.
    EXPECT_EQ(setting.PaperType, ACadConvSetting().PaperType);
    EXPECT_DOUBLE_EQ(setting.DefLineWidth, ACadConvSetting().DefLineWidth);
}

class ConverterSettingsProgramTest : public apptest::ProgramTest {};

TEST_F(ConverterSettingsProgramTest, OnlyObjectsMadeInARunAreStoredAndEnglishGetsItsFont) {
    // The path ends in a backslash so that section names can be appended directly.
    const QString profile = QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\");
    platform::Registry& user = platform::Registry::Instance(platform::RegistryScope::User);
    // This run does not ask for any converter settings. PaperType must therefore be absent
    // afterwards, while the show flag is stored all the same, as 1.
    apptest::RunProgram([](CQK2App&) {});
    EXPECT_FALSE(user.OpenKey(profile + QStringLiteral("DwgLoad")).Value(
        QStringLiteral("PaperType")))
        << "never used, never written";
    EXPECT_EQ(user.OpenKey(profile + QStringLiteral("ConverterCommonSetting"))
                  .Value(QStringLiteral("DxfConvertTimeShowSettingDlg"))
                  ->dword,
              1u);

    apptest::RunProgram([](CQK2App& app) {
        // Asking for the object is what makes it part of the run, and its values are then written
        // by the time RunProgram returns.
        ACadConvSetting* setting = app.GetAcadConvSetting();
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(app.GetAcadConvSetting(), setting) << "one object for the run";
        // The font is checked only when the program runs in English; under another language this
        // block is skipped and the rest still counts.
        if (app.GetLanguageCode().compare(QLatin1String("ENG"), Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(setting->GetSubstituteFontName(), LoadResString(11518));
            EXPECT_FALSE(setting->GetSubstituteFontName().isEmpty());
        }
        setting->PaperType = 2;
        app.SetDxfShowSettingsFlag(0);
    });
    EXPECT_EQ(user.OpenKey(profile + QStringLiteral("DwgLoad")).Value(QStringLiteral("PaperType"))
                  ->dword,
              2u);
    // The second run used the DXF settings only, so the PDF section must still lack its values.
    EXPECT_FALSE(user.OpenKey(profile + QStringLiteral("PdfSave")).Value(
        QStringLiteral("BitmapPrint")));
    EXPECT_EQ(user.OpenKey(profile + QStringLiteral("ConverterCommonSetting"))
                  .Value(QStringLiteral("DxfConvertTimeShowSettingDlg"))
                  ->dword,
              0u);
}

}  // namespace
