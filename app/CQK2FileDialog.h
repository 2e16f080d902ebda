#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;

// The program's open and save dialog. Callers choose the file types by flag bits; the list of
// types is always built in one fixed order, whatever order the caller thinks of. On saving, the
// name follows the chosen type and the user is asked before a file is replaced; for documents and
// images an open dialog shows its file list in the view mode the user last left it in.
//
// It is Qt's own (non-native) file dialog, so the behaviour is the same on every desktop.
//
//   CQK2FileDialog dialog(true, mainWindow);
//   dialog.SetFilter(CQK2FileDialog::kFilterSetFileOpen);
//   dialog.SelectFilter(lastBit);
//   if (dialog.DoModal() != 0) { for (int i = 0; i < dialog.GetPathCount(); ++i) ... }
//   lastBit = dialog.GetCurrentFilterBit();  // also after Cancel
class CQK2FileDialog : public QFileDialog {
    Q_OBJECT

public:
    // File-type flag bits. SetFilter lists their entries in this order: document, template,
    // backup, every native document, every template, PDF, DWG/DXF, DWG, DXF, Jw_cad, JWC, JWW,
    // JWK, JWS, SXF, SFC, P21, document 3.10, template 3.10, images, hatch patterns, all files.
    static constexpr std::uint32_t kFilterAllFiles = 0x1;
    static constexpr std::uint32_t kFilterDocument = 0x2;          // vmcd
    static constexpr std::uint32_t kFilterTemplate = 0x4;          // vmct
    static constexpr std::uint32_t kFilterBackup = 0x8;            // vmcb, qkb
    static constexpr std::uint32_t kFilterDocument310 = 0x10;      // vmcd in the 3.10 format
    static constexpr std::uint32_t kFilterTemplate310 = 0x20;      // vmct in the 3.10 format
    static constexpr std::uint32_t kFilterNativeDocuments = 0x40;  // vmcd, vmct, qkc, qk2, qkt
    static constexpr std::uint32_t kFilterTemplates = 0x80;        // vmct, qkt
    static constexpr std::uint32_t kFilterDwgDxf = 0x100;          // dwg, dxf
    static constexpr std::uint32_t kFilterDxf = 0x200;
    static constexpr std::uint32_t kFilterDwg = 0x400;
    static constexpr std::uint32_t kFilterJwCad = 0x800;  // jwc, jww
    static constexpr std::uint32_t kFilterJwc = 0x1000;
    static constexpr std::uint32_t kFilterJww = 0x2000;
    static constexpr std::uint32_t kFilterJwk = 0x4000;
    static constexpr std::uint32_t kFilterSxf = 0x8000;  // sfc, p21
    static constexpr std::uint32_t kFilterSfc = 0x10000;
    static constexpr std::uint32_t kFilterP21 = 0x20000;
    static constexpr std::uint32_t kFilterJws = 0x40000;
    static constexpr std::uint32_t kFilterPdf = 0x80000;
    static constexpr std::uint32_t kFilterImages = 0x100000;           // bmp, jpg, jpeg, png, tif
    static constexpr std::uint32_t kFilterHatchPatterns = 0x10000000;  // vmch

    // The sets the program's dialogs use.
    static constexpr std::uint32_t kFilterSetFileOpen = 0x8941;
    static constexpr std::uint32_t kFilterSetImportDwgDxf = 0x100;
    static constexpr std::uint32_t kFilterSetImportSxf = 0x8000;
    static constexpr std::uint32_t kFilterSetImportJwCad = 0x800;
    static constexpr std::uint32_t kFilterSetOpenTemplate = 0x80;
    // vmcd, vmct, vmcd 3.10, vmct 3.10, dxf, dwg, jww, sfc, p21, pdf
    static constexpr std::uint32_t kFilterSetDocumentSaveAs = 0xB2636;

    // The remembered view mode is an int, stored in the option FileDialogViewMode. Its values are
    // the Windows shell's command ids of the list views, so that a value stored by the Windows
    // program keeps its meaning. Qt's dialog has two modes: the two details ids (28747, and 28716
    // of older Windows) mean QFileDialog::Detail; every other id (icons, tiles, thumbnails, list)
    // means QFileDialog::List. On closing, Detail is remembered as kViewModeDetail and List as
    // kViewModeList.
    static constexpr int kViewModeDetail = 28747;
    static constexpr int kViewModeList = 28753;

    // open: an open dialog, else a save dialog. owner may be null; the dialog is centred over it.
    CQK2FileDialog(bool open, QWidget* owner);
    ~CQK2FileDialog() override;

    // The title is "Open" or "Save As" until set.
    void SetTitle(const QString& title) { m_title = title; }
    void LoadTitle(unsigned stringId);
    // Empty: the folder of the file last chosen in any of the program's
    // dialogs, the user's documents folder before the first.
    void SetInitialFolder(const QString& folder) { m_initialFolder = folder; }
    static QString GetLastFolder();
    // A name, or a full path (its folder is then shown). Ignored at kMaxPath characters or more,
    // as a Windows path buffer would be too short for it.
    void SetDefaultFileName(const QString& name);
    void SetMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }

    // Rebuilds the list of types from bits in the fixed order; bits without an entry are
    // ignored. The first entry becomes the preselected one.
    void SetFilter(std::uint32_t bits);
    // Preselects the entry of exactly that bit; without such an entry nothing changes.
    void SelectFilter(std::uint32_t bit);

    // Runs the dialog; 1 on OK, 0 on Cancel.
    int DoModal();

    // The chosen paths, filled by a DoModal that ended with OK (emptied by any DoModal).
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    // Throws std::out_of_range for an index outside the list.
    QString GetPathName(int index) const;
    // The bit of the entry chosen last: preselected, then followed while the dialog runs.
    std::uint32_t GetCurrentFilterBit() const { return m_currentFilterBit; }
    // There is no read-only box: always false.
    bool GetReadOnly() const { return m_readOnly; }

    // The remembered view mode (see kViewModeDetail); kViewModeList until one is known.
    static int GetViewMode();
    // 0 is ignored.
    static void SetViewMode(int mode);

    static constexpr int kMaxPath = 260;

    void accept() override;
    void done(int result) override;

protected:
    // Called when the dialog shows its first folder and whenever the user enters another one.
    virtual void OnFolderChange();

private:
    void OnTypeChange();
    // Takes the bit of the entry the type box shows.
    void FollowCurrentEntry();
    // The save dialog's OK: the name gets the type's extension, and an existing file is only
    // replaced when the user agrees. False keeps the dialog open.
    bool PrepareSavePath();
    void CollectPaths();
    void WriteNameBox(const QString& path);
    QString CurrentExtension() const;

    bool m_open = true;
    bool m_multiSelect = false;
    QString m_title;
    QString m_initialFolder;
    QString m_defaultFileName;
    QStringList m_filterNames;
    // Parallel to m_filterNames.
    std::vector<std::uint32_t> m_filterBits;
    int m_selectedFilterIndex = 0;
    std::uint32_t m_currentFilterBit = 0;
    QStringList m_paths;
    QString m_acceptedSavePath;
    bool m_readOnly = false;
    bool m_viewModeApplied = false;
    QComboBox* m_typeBox = nullptr;
    QLineEdit* m_nameBox = nullptr;
};
