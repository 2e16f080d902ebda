/*
 * Shows the modal settings sheets for the DXF, SXF and PDF converters. The three functions follow
 * one path: settle which setting object to edit, copy it into the pages, run the sheet, and on OK
 * copy the pages' values back and store the sheet's show flag in the application. They return
 * false when there is no setting object or the user does not confirm, so a caller can stop its
 * conversion there.
 */
#include "app/CQK2App.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CDxfConverterOpenSettingPropertyPage.h"
#include "settings/CDxfConverterSaveSettingPropertyPage.h"
#include "settings/CFileConverterSettingPropertySheet.h"
#include "settings/CPdfConverterSaveSettingPropertyPage.h"
#include "settings/CSxfConverterSaveSettingPropertyPage.h"

namespace {

enum : unsigned {
    kIdsDxfSettingsTitle = 10039,
    kIdsSxfSettingsTitle = 10040,
    kIdsPdfSettingsTitle = 11548,
    kIdsDxfReadPage = 12800,
    kIdsDxfWritePage = 12801,
    kIdsSxfWritePage = 12802,
    kIdsPdfPage = 12803,
};

// The sheet's title, followed by the file the caller names.
QString SheetTitle(unsigned titleId, const QString& fileText) {
    QString title = LoadResString(titleId);
    if (!fileText.isEmpty()) {
        title += QLatin1Char(' ') + fileText;
    }
    return title;
}

}  // namespace

bool CQK2App::ShowConverterSettingsDxf(const QString& fileText, int mode,
                                       ACadConvSetting* setting) {
    // A caller may pass its own setting to be edited; null stands for the one the application
    // holds. Either way the result is written into the object itself.
    if (setting == nullptr) {
        setting = GetAcadConvSetting();
    }
    if (setting == nullptr) {
        return false;
    }
    CFileConverterSettingPropertySheet sheet(SheetTitle(kIdsDxfSettingsTitle, fileText), nullptr,
                                             mode == 2 ? 1 : 0);
    sheet.m_showFlag = GetDxfShowSettingsFlag();
    // The sheet gets the pages' addresses, so both pages must stay alive until DoModal has
    // returned and their values are read back.
    CDxfConverterOpenSettingPropertyPage readPage;
    CDxfConverterSaveSettingPropertyPage writePage;
    readPage.SetConverterSetting(*setting);
    writePage.SetConverterSetting(*setting);
    sheet.AddPage(&readPage, LoadResString(kIdsDxfReadPage));
    sheet.AddPage(&writePage, LoadResString(kIdsDxfWritePage));
    // Leaving the sheet without OK returns before the write-back, so neither the setting nor the
    // stored flag is touched here.
    if (sheet.DoModal() != platform::kIdOk) {
        return false;
    }
    // Both pages write into the same object, the write page last: a value set by both would end as
    // the write page has it.
    readPage.GetConverterSetting(*setting);
    writePage.GetConverterSetting(*setting);
    SetDxfShowSettingsFlag(sheet.m_showFlag);
    return true;
}

bool CQK2App::ShowConverterSettingsSxf(const QString& fileText, int /*mode*/,
                                       SXFSetting* setting) {
    if (setting == nullptr) {
        setting = GetSxfSetting();
    }
    if (setting == nullptr) {
        return false;
    }
    CFileConverterSettingPropertySheet sheet(SheetTitle(kIdsSxfSettingsTitle, fileText), nullptr,
                                             0);
    sheet.m_showFlag = GetSxfShowSettingsFlag();
    CSxfConverterSaveSettingPropertyPage page;
    page.SetConverterSetting(*setting);
    sheet.AddPage(&page, LoadResString(kIdsSxfWritePage));
    if (sheet.DoModal() != platform::kIdOk) {
        return false;
    }
    // The single page is read back after OK, before the flag is stored.
    page.GetConverterSetting(*setting);
    SetSxfShowSettingsFlag(sheet.m_showFlag);
    return true;
}

bool CQK2App::ShowConverterSettingsPdf(const QString& fileText, int /*mode*/,
                                       PdfSetting* setting) {
    if (setting == nullptr) {
        setting = GetPdfSetting();
    }
    if (setting == nullptr) {
        return false;
    }
    CFileConverterSettingPropertySheet sheet(SheetTitle(kIdsPdfSettingsTitle, fileText), nullptr,
                                             0);
    sheet.m_showFlag = GetPdfShowSettingsFlag();
    CPdfConverterSaveSettingPropertyPage page;
    page.SetConverterSetting(*setting);
    sheet.AddPage(&page, LoadResString(kIdsPdfPage));
    if (sheet.DoModal() != platform::kIdOk) {
        return false;
    }
    page.GetConverterSetting(*setting);
    SetPdfShowSettingsFlag(sheet.m_showFlag);
    return true;
}
