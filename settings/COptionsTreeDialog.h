#pragma once

#include "settings/CTreeDialog.h"

#include <array>
#include <memory>

class CCursorOptionsPage;
class CFileSaveOptionsPage;
class CGeneralOptionsPage;
class CInputOptionsPage;
class CSelectionOptionsPage;
class CSnapAppearanceOptionsPage;
class CSnapOptionsPage;
class CUpdateOptionsPage;
class ColorFeatureTable;
class SystemEnvironment;
namespace QK2Command {
class ParameterHistory;
}

// The program options in one dialog: a tree of pages (general, cursor,
// snap with its appearance, selection, input, file save and, where the
// update check is offered, update). It edits a copy: the opener loads the
// options, runs the dialog and reads them back after OK.
//
// The exchange with SystemEnvironment lives beside that class in the
// application layer (OptionsTreeDialogEnvironment.cpp).
class COptionsTreeDialog : public CTreeDialog {
    Q_OBJECT

public:
    // Page indexes, as OptionsStartPage holds them.
    enum Page : int {
        kPageGeneral = 1,
        kPageCursor = 2,
        kPageSnap = 3,
        kPageSnapAppearance = 4,
        kPageSelection = 5,
        kPageFileSave = 6,
        kPageInput = 7,
        kPageUpdate = 8,
    };

    // table: the pickers' colours (not owned; it outlives the dialog). A
    // startPage other than 0 becomes the page to open.
    COptionsTreeDialog(const ColorFeatureTable* table, int startPage, QWidget* parent = nullptr);
    ~COptionsTreeDialog() override;

    // Loads every page from options, the previews' colours included. 1.
    int SetSystemEnvironment(const SystemEnvironment& options);
    // Writes every page into options; what no page shows stays as it was. 1.
    int GetSystemEnvironment(SystemEnvironment& options) const;

    // Whether the update page is offered (the Japanese interface with the
    // updater allowed); set before the run.
    void SetUpdatePageShown(bool shown) { m_updatePageShown = shown; }
    // The history the input page's clear button empties (not owned).
    void SetParameterHistory(QK2Command::ParameterHistory* history);

    // Builds the tree and opens the remembered page (once).
    void InitDialog();
    // Runs the dialog; afterwards OptionsStartPage names the page shown last.
    int DoModal();
    // The index of the page on screen; 0 for none.
    int GetCurrentPageIndex() const;

    CGeneralOptionsPage* GetGeneralPage() const { return m_general.get(); }
    CCursorOptionsPage* GetCursorPage() const { return m_cursor.get(); }
    CSnapOptionsPage* GetSnapPage() const { return m_snap.get(); }
    CSnapAppearanceOptionsPage* GetSnapAppearancePage() const { return m_snapAppearance.get(); }
    CSelectionOptionsPage* GetSelectionPage() const { return m_selection.get(); }
    CFileSaveOptionsPage* GetFileSavePage() const { return m_fileSave.get(); }
    CInputOptionsPage* GetInputPage() const { return m_input.get(); }
    CUpdateOptionsPage* GetUpdatePage() const { return m_update.get(); }

protected:
    bool ShowPage(CQK2PropertyPage* page) override;

private:
    CQK2PropertyPage* GetPageAt(int index) const;

    std::unique_ptr<CGeneralOptionsPage> m_general;
    std::unique_ptr<CCursorOptionsPage> m_cursor;
    std::unique_ptr<CSnapOptionsPage> m_snap;
    std::unique_ptr<CSnapAppearanceOptionsPage> m_snapAppearance;
    std::unique_ptr<CSelectionOptionsPage> m_selection;
    std::unique_ptr<CFileSaveOptionsPage> m_fileSave;
    std::unique_ptr<CInputOptionsPage> m_input;
    std::unique_ptr<CUpdateOptionsPage> m_update;
    bool m_updatePageShown = false;
    bool m_initialized = false;
};
