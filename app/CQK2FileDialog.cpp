/*
 * Runs Qt's file dialog for opening and saving, with file types chosen as bits from a fixed table.
 * The caller sets types, title, folder and name first; DoModal then shows the dialog and
 * GetPathName reads the result. While it is open, the signal handlers keep the current type bit in
 * step with the type box, since the default extension and the remembered view both depend on it.
 * When saving, accept settles the extension and asks about overwriting before Qt may close the
 * dialog, and CollectPaths later takes that settled path. The last folder and view mode are shared
 * by all dialogs of the process.
 */
#include "app/CQK2FileDialog.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace {

// "Open", "Save As": the framework's standard titles.
constexpr unsigned kIdsOpenFile = 61440;
constexpr unsigned kIdsSaveFile = 61441;
// "%1 already exists.\nDo you want to replace it?"
constexpr unsigned kIdsReplaceExisting = 10112;

// One file type of the list. The bit is what callers pass and what the dialog tracks; the
// extension is what a name gets by default, so types covering several extensions leave it empty
// and names are then not completed.
struct FilterEntry {
    std::uint32_t bit;
    unsigned nameId;
    // Qt's form: space-separated patterns.
    const char* patterns;
    // Lower case; empty when the entry stands for several kinds.
    const char* extension;
};

// The order of the list the user sees.
constexpr FilterEntry kFilterTable[] = {
    {CQK2FileDialog::kFilterDocument, 10090, "*.vmcd", "vmcd"},
    {CQK2FileDialog::kFilterTemplate, 10091, "*.vmct", "vmct"},
    {CQK2FileDialog::kFilterBackup, 10092, "*.vmcb *.qkb", "vmcb"},
    {CQK2FileDialog::kFilterNativeDocuments, 10093, "*.vmcd *.vmct *.qkc *.qk2 *.qkt", ""},
    {CQK2FileDialog::kFilterTemplates, 10094, "*.vmct *.qkt", ""},
    {CQK2FileDialog::kFilterPdf, 10095, "*.pdf", "pdf"},
    {CQK2FileDialog::kFilterDwgDxf, 10096, "*.dwg *.dxf", ""},
    {CQK2FileDialog::kFilterDwg, 10097, "*.dwg", "dwg"},
    {CQK2FileDialog::kFilterDxf, 10098, "*.dxf", "dxf"},
    {CQK2FileDialog::kFilterJwCad, 10099, "*.jwc *.jww", ""},
    {CQK2FileDialog::kFilterJwc, 10100, "*.jwc", "jwc"},
    {CQK2FileDialog::kFilterJww, 10101, "*.jww", "jww"},
    {CQK2FileDialog::kFilterJwk, 10102, "*.jwk", "jwk"},
    {CQK2FileDialog::kFilterJws, 10103, "*.jws", "jws"},
    {CQK2FileDialog::kFilterSxf, 10104, "*.sfc *.p21", ""},
    {CQK2FileDialog::kFilterSfc, 10105, "*.sfc", "sfc"},
    {CQK2FileDialog::kFilterP21, 10106, "*.p21", "p21"},
    {CQK2FileDialog::kFilterDocument310, 10107, "*.vmcd", "vmcd"},
    {CQK2FileDialog::kFilterTemplate310, 10108, "*.vmct", "vmct"},
    {CQK2FileDialog::kFilterImages, 10109, "*.bmp *.jpg *.jpeg *.png *.tif", ""},
    {CQK2FileDialog::kFilterHatchPatterns, 10110, "*.vmch", ""},
    // "*.*" would hide the many Linux files without an extension.
    {CQK2FileDialog::kFilterAllFiles, 10111, "*", ""},
};

// Native documents and images: the kinds whose list is worth a remembered view.
constexpr std::uint32_t kViewModeFilterBits = CQK2FileDialog::kFilterDocument |
                                              CQK2FileDialog::kFilterNativeDocuments |
                                              CQK2FileDialog::kFilterImages;

// The details view of Windows before Vista.
constexpr int kViewModeDetailOld = 28716;

// Zero means that no view has been chosen yet; GetViewMode then turns it into the list view.
int g_viewMode = 0;
QString g_lastFolder;

// Looks for an entry with exactly this bit, so a combination of bits finds nothing. An empty
// result means that there is no extension to add, either because the type has none or because no
// entry matches.
QString DefaultExtension(std::uint32_t bit) {
    for (const FilterEntry& entry : kFilterTable) {
        if (entry.bit == bit) {
            return QLatin1String(entry.extension);
        }
    }
    return {};
}

}  // namespace

CQK2FileDialog::CQK2FileDialog(bool open, QWidget* owner)
    : QFileDialog(owner), m_open(open), m_title(LoadResString(open ? kIdsOpenFile : kIdsSaveFile)) {
    // The widget version of the dialog is required: the child widgets looked up below by object
    // name belong to it. Both lookups may still give null, which the later code checks for.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The program asks itself, after the name has got its extension.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    m_typeBox = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    m_nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChange(); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

CQK2FileDialog::~CQK2FileDialog() = default;

void CQK2FileDialog::LoadTitle(unsigned stringId) {
    m_title = LoadResString(stringId);
}

// A name of kMaxPath characters or more is ignored and the earlier default stays.
void CQK2FileDialog::SetDefaultFileName(const QString& name) {
    if (name.size() < kMaxPath) {
        m_defaultFileName = name;
    }
}

// Rebuilds two parallel lists, display texts and bits, in which the same index means the same
// type. The order is that of the table, whatever the bits' values. The selection goes back to the
// first type, so SelectFilter has to be called after this.
void CQK2FileDialog::SetFilter(std::uint32_t bits) {
    m_filterNames.clear();
    m_filterBits.clear();
    for (const FilterEntry& entry : kFilterTable) {
        if ((bits & entry.bit) == 0) {
            continue;
        }
        m_filterNames.append(LoadResString(entry.nameId) + QStringLiteral(" (") +
                             QLatin1String(entry.patterns) + QLatin1Char(')'));
        m_filterBits.push_back(entry.bit);
    }
    m_selectedFilterIndex = 0;
    m_currentFilterBit = m_filterBits.empty() ? 0 : m_filterBits.front();
}

// A bit that is not among the offered types leaves the selection as it was.
void CQK2FileDialog::SelectFilter(std::uint32_t bit) {
    for (std::size_t i = 0; i < m_filterBits.size(); ++i) {
        if (m_filterBits[i] == bit) {
            m_selectedFilterIndex = static_cast<int>(i);
            m_currentFilterBit = bit;
            return;
        }
    }
}

int CQK2FileDialog::DoModal() {
    // Results of an earlier run are dropped first, so after a cancel there are no paths to read.
    m_paths.clear();
    m_acceptedSavePath.clear();
    m_readOnly = false;
    m_viewModeApplied = false;

    setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_open) {
        setFileMode(m_multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        setFileMode(QFileDialog::AnyFile);
    }
    setWindowTitle(m_title);
    setDirectory(m_initialFolder.isEmpty() ? GetLastFolder() : m_initialFolder);
    setNameFilters(m_filterNames);
    if (!m_filterNames.isEmpty()) {
        // Before the name: choosing a type in a save dialog rewrites the name's extension.
        selectNameFilter(m_filterNames.at(m_selectedFilterIndex));
        // Set here as well, because the user may have left another type current in an earlier run
        // of the same object.
        m_currentFilterBit = m_filterBits.at(static_cast<std::size_t>(m_selectedFilterIndex));
    }
    if (m_nameBox != nullptr) {
        m_nameBox->clear();
    }
    if (!m_defaultFileName.isEmpty()) {
        selectFile(m_defaultFileName);
    }
    // Applies the remembered view to the starting folder, without waiting for the user to enter
    // another one.
    OnFolderChange();

    const int result = exec();
    if (result == QDialog::Accepted) {
        CollectPaths();
        // With several files chosen, the folder of the first one is remembered for the next dialog
        // that has no initial folder.
        if (!m_paths.isEmpty()) {
            g_lastFolder = QFileInfo(m_paths.first()).absolutePath();
        }
        return 1;
    }
    return 0;
}

QString CQK2FileDialog::GetPathName(int index) const {
    if (index < 0 || index >= m_paths.size()) {
        throw std::out_of_range("CQK2FileDialog::GetPathName: no path of that index");
    }
    return m_paths.at(index);
}

QString CQK2FileDialog::GetLastFolder() {
    // The remembered folder may have been deleted or unmounted since, so it is checked on each
    // use.
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir()) {
        return g_lastFolder;
    }
    // Not the folder the program was started from: a drafter's files live here.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

int CQK2FileDialog::GetViewMode() {
    if (g_viewMode == 0) {
        g_viewMode = kViewModeList;
    }
    return g_viewMode;
}

// Zero is ignored, as it stands for a view not chosen yet.
void CQK2FileDialog::SetViewMode(int mode) {
    if (mode != 0) {
        g_viewMode = mode;
    }
}

// Returning without the base call keeps the dialog open, which is what happens when the user
// declines to replace an existing file.
void CQK2FileDialog::accept() {
    FollowCurrentEntry();
    if (!m_open && !PrepareSavePath()) {
        return;
    }
    QFileDialog::accept();
}

void CQK2FileDialog::done(int result) {
    FollowCurrentEntry();
    // The view is remembered only if this run applied the stored one. Otherwise a dialog for, say,
    // PDF files would overwrite the user's choice with a view that was never set from it.
    if (m_viewModeApplied) {
        g_viewMode = viewMode() == QFileDialog::Detail ? kViewModeDetail : kViewModeList;
    }
    QFileDialog::done(result);
}

// Applies the stored view at most once per run, so a view the user switches to afterwards survives
// entering other folders. If the type at the start has no remembered view, the flag stays unset
// and the next folder entered tries again.
void CQK2FileDialog::OnFolderChange() {
    if (!m_open || m_viewModeApplied) {
        return;
    }
    FollowCurrentEntry();
    if ((m_currentFilterBit & kViewModeFilterBits) == 0) {
        return;
    }
    const int mode = GetViewMode();
    const bool detail = mode == kViewModeDetail || mode == kViewModeDetailOld;
    setViewMode(detail ? QFileDialog::Detail : QFileDialog::List);
    m_viewModeApplied = true;
}

void CQK2FileDialog::OnTypeChange() {
    FollowCurrentEntry();
    if (m_open || m_nameBox == nullptr) {
        return;
    }
    // Qt has already put the first pattern's extension on the name; the entry's own default
    // (or none) is what the name must end in.
    const QString name = m_nameBox->text();
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty()) {
        return;
    }
    // Cuts the suffix and its dot: "plan.dwg" has 8 characters, less 3 and 1 leaves "plan". For
    // the combined DWG and DXF type, which has no default, that stem is the final name; for the
    // DXF type it becomes "plan.dxf".
    const QString stem = name.left(name.size() - suffix.size() - 1);
    const QString extension = CurrentExtension();
    m_nameBox->setText(extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension);
}

// The box index comes first because it tells apart entries with equal text, while the search by
// text finds the first of them. If neither gives a valid index, the bit keeps its last value.
void CQK2FileDialog::FollowCurrentEntry() {
    int index = m_typeBox != nullptr ? m_typeBox->currentIndex() : -1;
    if (index < 0 || index >= m_filterNames.size()) {
        index = m_filterNames.indexOf(selectedNameFilter());
    }
    if (index >= 0 && index < static_cast<int>(m_filterBits.size())) {
        m_currentFilterBit = m_filterBits[static_cast<std::size_t>(index)];
    }
}

// Settles the path to save to and returns false only when the user refuses to replace an existing
// file. With no selection or with a folder it returns true and leaves the decision to Qt.
bool CQK2FileDialog::PrepareSavePath() {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
        return true;
    }
    QString path = files.first();
    if (QFileInfo(path).isDir()) {
        // Qt's OK enters the folder.
        return true;
    }
    const QString extension = CurrentExtension();
    const QString suffix = QFileInfo(path).suffix();
    // Case is ignored, so "PLAN.VMCD" passes unchanged as a document. With the document and PDF
    // types offered and the document type current, "plan.pdf" switches the type to PDF, while
    // "plan.v2" matches no type and becomes "plan.v2.vmcd".
    if (!extension.isEmpty() && suffix.compare(extension, Qt::CaseInsensitive) != 0) {
        // A name typed with the extension of another type of the list is
        // saved as that type, as if it had been chosen there.
        const auto typed =
            std::find_if(m_filterBits.begin(), m_filterBits.end(), [&suffix](std::uint32_t bit) {
                return !suffix.isEmpty() &&
                       DefaultExtension(bit).compare(suffix, Qt::CaseInsensitive) == 0;
            });
        const auto index = static_cast<qsizetype>(typed - m_filterBits.begin());
        if (typed != m_filterBits.end() && index < m_filterNames.size()) {
            selectNameFilter(m_filterNames.at(index));
            m_currentFilterBit = *typed;
        } else {
            path += QLatin1Char('.') + extension;
        }
        // Written after the type was selected, since selecting may change the name, and before the
        // base accept, which reads the name again.
        WriteNameBox(path);
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        const QString text = LoadResString(kIdsReplaceExisting).arg(info.fileName());
        if (platform::MessageBox::Warning(this, text, platform::mb::kYesNo) != platform::kIdYes) {
            return false;
        }
    }
    m_acceptedSavePath = path;
    return true;
}

void CQK2FileDialog::WriteNameBox(const QString& path) {
    if (m_nameBox == nullptr) {
        return;
    }
    // A row still selected in the list would win over the typed name.
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
        if (list->selectionModel() != nullptr) {
            list->selectionModel()->clear();
        }
    }
    const QFileInfo info(path);
    // A file in the shown folder appears by name alone; one elsewhere needs its full path, or it
    // would be taken as relative to the shown folder.
    const bool here = info.absolutePath() == directory().absolutePath();
    m_nameBox->setText(here ? info.fileName() : path);
}

// Turns the selection into the result. For a save, the path settled in accept wins over what Qt
// reports. Multiple selection is taken as it is, with no extension added.
void CQK2FileDialog::CollectPaths() {
    QStringList chosen = selectedFiles();
    if (!m_open && !m_acceptedSavePath.isEmpty()) {
        chosen = QStringList{m_acceptedSavePath};
    }
    if (m_multiSelect) {
        m_paths = chosen;
        return;
    }
    if (chosen.isEmpty()) {
        return;
    }
    QString path = chosen.first();
    const QString extension = CurrentExtension();
    // Opening "plan" with the PDF type current gives "plan.pdf" only if that file exists;
    // otherwise the path stays "plan".
    if (!extension.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const QString withExtension = path + QLatin1Char('.') + extension;
        // An open dialog hands back the file the user chose, unless the name was short for a
        // file of the chosen type: never a path that does not exist.
        if (!m_open || QFileInfo(withExtension).isFile()) {
            path = withExtension;
        }
    }
    m_paths.append(path);
}

QString CQK2FileDialog::CurrentExtension() const {
    return DefaultExtension(m_currentFilterBit);
}
