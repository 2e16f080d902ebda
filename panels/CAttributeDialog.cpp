/*
 * Shows several attribute sets as one grid and applies the user's row edits to the sets when the
 * dialog is accepted. exec gathers suggestion texts from the document, fills the grid from m_sets
 * and keeps one RowRecord per row, which a grid row finds through its user data. Grid signals
 * write edits only into those records; m_sets stays as it was until accept runs ApplyEdits on a
 * copy and keeps the result. Copying a table runs the same ApplyEdits on its own copy, so it
 * includes edits not yet confirmed. Sets must be handed over before exec, since FillGrid reads
 * them there.
 */
#include "panels/CAttributeDialog.h"

#include "controls/CGridCtrl.h"
#include "controls/GridRowItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum AttributeStringId : unsigned {
    kIdsFeatureAttributesTitle = 10011,
    kIdsComponentAttributesTitle = 10012,
    kIdsAttributeNamesClash = 10013,
    kIdsAttributeNameUsed = 10015,
    kIdsAttributeNameColumn = 10016,
    kIdsAttributeValueColumn = 10017,
    kIdsNewAttributeName = 10018,
    kIdsAddAttribute = 51200,
    kIdsDeleteAttribute = 51201,
    kIdsCopyAllAttributes = 51202,
    kIdsPromptValues = 51203,
    kIdsNumberColumn = 51204,
};

constexpr int kAttributeMarkerWidth = 10;
constexpr int kAttributeGridWidth = 420;
constexpr int kAttributeGridHeight = 260;
// Shown in the marker column. OnCopy compares against it too, so that copying a marker cell leaves
// the clipboard alone.
const QString kSharedMarker = QStringLiteral("*");
const QString kTableLineEnd = QStringLiteral("\r\n");

// The first name held twice ignoring case; empty when none is.
QString FindClashingName(const FeatureAttribute& set) {
    // Compares each pair once. For Size, Color, SIZE the match comes at i = 0 and k = 2, and the
    // answer is Size, the spelling that stands first.
    for (int i = 0; i < set.GetAttributeCount(); ++i) {
        for (int k = i + 1; k < set.GetAttributeCount(); ++k) {
            if (set.GetAttributeName(i).compare(set.GetAttributeName(k), Qt::CaseInsensitive) ==
                0) {
                return set.GetAttributeName(i);
            }
        }
    }
    return QString();
}

}  // namespace

CAttributeDialog::CAttributeDialog(int mode, Draw2dDocument* document, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_document(document) {
    setObjectName(QStringLiteral("AttributeDialog"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGridCtrl(this);
    m_grid->SetControlId(kIdGrid);
    m_grid->setObjectName(QStringLiteral("AttributeGrid"));
    m_grid->setMinimumSize(kAttributeGridWidth, kAttributeGridHeight);
    layout->addWidget(m_grid, 1);
    m_promptCheck = new QCheckBox(LoadResString(kIdsPromptValues), this);
    layout->addWidget(m_promptCheck);
    m_numberCheck = new QCheckBox(LoadResString(kIdsNumberColumn), this);
    layout->addWidget(m_numberCheck);
    auto* buttons = new QHBoxLayout;
    m_addButton = new QPushButton(LoadResString(kIdsAddAttribute), this);
    m_deleteButton = new QPushButton(LoadResString(kIdsDeleteAttribute), this);
    auto* copyAll = new QPushButton(LoadResString(kIdsCopyAllAttributes), this);
    for (QPushButton* button : {m_addButton, m_deleteButton, copyAll}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these instead of OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addWidget(box);
    layout->addLayout(buttons);
    connect(box, &QDialogButtonBox::accepted, this, &CAttributeDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CAttributeDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, [this] { OnAddAttribute(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDeleteAttribute(); });
    connect(copyAll, &QPushButton::clicked, this, [this] { OnCopyAll(); });
    // The handler takes the info by non-const reference because it answers through info.result;
    // the committed handler below only reads it.
    connect(m_grid, &CGridCtrl::ValueChanging, this,
            [this](GridNotifyInfo& info) { OnGridValueChanging(info); });
    connect(m_grid, &CGridCtrl::ValueChanged, this,
            [this](const GridNotifyInfo& info) { OnGridValueCommitted(info); });
    connect(m_grid, &CGridCtrl::CurCellChanged, this, [this] { OnGridCurrentCellChanged(); });
    setWindowTitle(LoadResString(m_mode == kModeFeatures ? kIdsFeatureAttributesTitle
                                                         : kIdsComponentAttributesTitle));
}

CAttributeDialog::~CAttributeDialog() = default;

void CAttributeDialog::SetAttribute(const FeatureAttribute& attribute, std::int32_t key) {
    m_sets.emplace(key, attribute);
}

FeatureAttribute CAttributeDialog::GetAttribute(std::int32_t key) const {
    const auto found = m_sets.find(key);
    return found != m_sets.end() ? found->second : FeatureAttribute();
}

int CAttributeDialog::exec() {
    m_promptCheck->setChecked(m_prompt != 0);
    m_numberCheck->setChecked(m_numbered != 0);
    // Must run before CreateGrid, which fills the combo lists from the texts collected here.
    // FillGrid comes last because it needs the columns.
    CollectDocumentTexts();
    CreateGrid();
    FillGrid();
    m_addButton->setEnabled(m_mode != kModeComponentValues);
    // FillGrid has set the current cell by now, so an empty grid starts with Delete disabled.
    m_deleteButton->setEnabled(m_mode != kModeComponentValues && m_grid->GetCurrentRow() >= 0);
    m_promptCheck->setVisible(m_mode == kModeDefinition);
    m_numberCheck->setVisible(m_mode == kModeFeatures);
    const int result = QDialog::exec();
    // The number choice only shapes the copied table and is kept even after Cancel, while the
    // prompt choice below is taken over only on OK.
    m_numbered = m_numberCheck->isChecked() ? 1 : 0;
    if (result == QDialog::Accepted) {
        m_prompt = m_promptCheck->isChecked() ? 1 : 0;
    }
    return result;
}

void CAttributeDialog::CollectDocumentTexts() {
    // Without a document the suggestions are limited to what the user commits in this dialog.
    if (m_document == nullptr) {
        return;
    }
    for (int d = 0; d < m_document->GetDrawingFeatureCount(); ++d) {
        const RecordId drawingId = m_document->GetDrawingFeatureByIndex(d)->GetDrawingID();
        // kNoRecord both starts the walk through a drawing's records and marks its end.
        for (RecordId id = m_document->GetNextFeatureRecordID(drawingId, kNoRecord, 0);
             id != kNoRecord; id = m_document->GetNextFeatureRecordID(drawingId, id, 0)) {
            const Feature2dBase* feature = m_document->GetFeature(id);
            const FeatureAttribute* set = feature != nullptr ? feature->GetAttribute() : nullptr;
            // A missing feature or one without attributes gives a null set, and the loop then runs
            // zero times. The two lists are std::set, so repeated texts are held once and come out
            // sorted.
            for (int i = 0; set != nullptr && i < set->GetAttributeCount(); ++i) {
                m_nameList.insert(set->GetAttributeName(i));
                m_valueList.insert(set->GetAttributeValue(i));
            }
        }
    }
}

void CAttributeDialog::CreateGrid() {
    // The columns outlive a run of exec. A second run finds them here and only refills the rows.
    if (m_grid->GetColumnCount() > 0) {
        return;
    }
    m_grid->SetRowHeaderVisible(true);
    m_grid->SetMultiSelect(true);
    // Splits the width left beside the row header and the marker into one part for the name and
    // two for the value. With a row header of 20 this is (420 - 20 - 10) / 3 - 1 = 129, so the
    // name gets 129 and the value 258. If nothing is left, the columns keep their default widths.
    const int third =
        (kAttributeGridWidth - m_grid->GetRowHeaderWidth() - kAttributeMarkerWidth) / 3 - 1;
    GridColumnItem marker;
    marker.m_width = kAttributeMarkerWidth;
    marker.m_alignment = 1;
    marker.m_type = GCT_TEXT;
    m_grid->InsertColumn(kMarkerColumn, marker);
    GridColumnItem name;
    name.m_title = LoadResString(kIdsAttributeNameColumn);
    name.m_width = third > 0 ? third : name.m_width;
    // Names are fixed for placed components, so that mode gets a plain text column without a
    // suggestion list.
    name.m_type = m_mode == kModeComponentValues ? GCT_TEXT : GCT_COMBO;
    m_grid->InsertColumn(kNameColumn, name);
    GridColumnItem value;
    value.m_title = LoadResString(kIdsAttributeValueColumn);
    value.m_width = third > 0 ? 2 * third : value.m_width;
    value.m_type = GCT_COMBO;
    m_grid->InsertColumn(kValueColumn, value);
    UpdateColumnLists();
}

void CAttributeDialog::UpdateColumnLists() {
    // Goes by the type each column really has, so a name column made as plain text is passed over.
    // The handlers call this again after each new text, which makes it available to the other
    // rows.
    for (const auto& [column, texts] :
         {std::pair{int{kNameColumn}, &m_nameList}, std::pair{int{kValueColumn}, &m_valueList}}) {
        const GridColumnItem* held = m_grid->GetColumn(column);
        if (held != nullptr && held->m_type == GCT_COMBO) {
            m_grid->SetColumnListItems(column, QStringList(texts->begin(), texts->end()));
        }
    }
}

void CAttributeDialog::FillGrid() {
    // Records and rows are dropped together, because a row's user data is an index into m_records
    // and would otherwise point at a stale record.
    m_records.clear();
    m_grid->DeleteAllRows(false);
    // The union of the names of all sets, sorted and held once. The comparison is case-sensitive,
    // so Size in one set and size in another give two rows.
    std::set<QString> names;
    for (const auto& [key, set] : m_sets) {
        for (int i = 0; i < set.GetAttributeCount(); ++i) {
            names.insert(set.GetAttributeName(i));
        }
    }
    for (const QString& name : names) {
        QString value;
        bool shared = false;
        // Finds the value to show for this name. With A in both of two sets the second pass marks
        // the row shared and keeps A; with A and B it is also marked shared, but the value is
        // cleared because they differ. A set that lacks the name clears the value and ends the
        // loop.
        for (const auto& [key, set] : m_sets) {
            const FeatureAttributeItem* item = set.GetAttributeItem(name);
            if (item == nullptr) {
                value.clear();
                break;
            }
            if (value.isEmpty()) {
                value = item->GetValue();
            } else {
                shared = true;
            }
            if (item->GetValue() != value) {
                value.clear();
                break;
            }
        }
        RowRecord record;
        record.oldName = name;
        record.newName = name;
        record.value = value;
        record.shared = shared;
        GridRowItem row;
        row.SetCellValue(kMarkerColumn, shared ? kSharedMarker : QString());
        row.SetCellValue(kNameColumn, name);
        row.SetCellValue(kValueColumn, value);
        // The size before push_back is the index the record is about to get.
        row.SetUserData(static_cast<int>(m_records.size()));
        m_records.push_back(record);
        m_grid->InsertRow(m_grid->GetRowCount(), row, false);
    }
    m_grid->update();
    if (m_grid->GetRowCount() > 0) {
        m_grid->SetCurrentCell(0, kValueColumn);
    }
}

// Reads the names from the grid and not from the records, so a deleted row's name is free again.
// Passing -1 as row leaves no row out of the comparison.
bool CAttributeDialog::IsNameUsedByAnotherRow(const QString& name, int row) const {
    for (int i = 0; i < m_grid->GetRowCount(); ++i) {
        QString other;
        if (i != row && m_grid->GetRow(i)->GetCellText(i, kNameColumn, other) &&
            other.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void CAttributeDialog::OnGridValueChanging(GridNotifyInfo& info) {
    if (info.column != kNameColumn) {
        return;
    }
    const QString text = GridRowItem::ValueAsText(info.value);
    // A fixed or empty name is answered with result 1. A name in use only brings a warning and
    // leaves the result as it came.
    if (m_mode == kModeComponentValues || text.isEmpty()) {
        info.result = 1;
        return;
    }
    if (IsNameUsedByAnotherRow(text, info.row)) {
        platform::MessageBox::Show(this, LoadResString(kIdsAttributeNameUsed), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
    }
}

void CAttributeDialog::OnGridValueCommitted(const GridNotifyInfo& info) {
    GridRowItem* row = m_grid->GetRow(info.row);
    // The user data is checked against m_records before it serves as an index below.
    if (row == nullptr || row->GetUserData() < 0 ||
        row->GetUserData() >= static_cast<int>(m_records.size())) {
        return;
    }
    RowRecord& record = m_records[static_cast<std::size_t>(row->GetUserData())];
    QString text;
    row->GetCellText(info.row, info.column, text);
    // Text equal to what the record holds does not mark it changed. This matters because
    // ApplyEdits writes only changed records into the sets.
    if (info.column == kNameColumn && text != record.newName) {
        // The grid does not ask before it stores a combo's text, so the
        // name checks come here: an empty or fixed name is put back.
        if (m_mode == kModeComponentValues || text.isEmpty()) {
            m_grid->SetCellValue(info.row, kNameColumn, record.newName);
            return;
        }
        // The user is warned but the name is stored all the same. The binding check is the one in
        // ApplyEdits, which keeps the dialog open on a clash.
        if (IsNameUsedByAnotherRow(text, info.row)) {
            platform::MessageBox::Show(this, LoadResString(kIdsAttributeNameUsed), QString(),
                                       platform::mb::kOk | platform::mb::kIconWarning);
        }
        record.newName = text;
        record.changed = true;
        m_nameList.insert(text);
        UpdateColumnLists();
    } else if (info.column == kValueColumn && text != record.value) {
        record.value = text;
        record.changed = true;
        m_valueList.insert(text);
        UpdateColumnLists();
    }
}

void CAttributeDialog::OnGridCurrentCellChanged() {
    if (m_mode != kModeComponentValues) {
        m_deleteButton->setEnabled(m_grid->GetCurrentRow() >= 0);
    }
}

QString CAttributeDialog::MakeNewAttributeName() const {
    const QString base = LoadResString(kIdsNewAttributeName);
    // Counts up until a name is free, ignoring case. If the rows already hold the base text with 1
    // and with 2, the result ends in 3. The grid has finitely many rows, so the loop ends.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!IsNameUsedByAnotherRow(name, -1)) {
            return name;
        }
    }
}

void CAttributeDialog::OnAddAttribute() {
    if (m_mode == kModeComponentValues) {
        return;
    }
    // Commits a name still being typed first, so that MakeNewAttributeName compares against it.
    EndEdit();
    RowRecord record;
    record.newName = MakeNewAttributeName();
    // An empty oldName together with a filled newName is what marks a record as an addition for
    // ApplyEdits.
    record.changed = true;
    GridRowItem row;
    row.SetCellValue(kMarkerColumn, QString());
    row.SetCellValue(kNameColumn, record.newName);
    row.SetCellValue(kValueColumn, QString());
    row.SetUserData(static_cast<int>(m_records.size()));
    m_records.push_back(record);
    const int index = m_grid->InsertRow(m_grid->GetRowCount(), row);
    m_grid->SetCurrentCell(index, kNameColumn);
    m_grid->BeginCellEdit(index, kNameColumn);
}

void CAttributeDialog::OnDeleteAttribute() {
    const int current = m_grid->GetCurrentRow();
    if (m_mode == kModeComponentValues || current < 0) {
        return;
    }
    // Must come before the record is cleared: committing the open cell writes into the record and
    // could give it a name again.
    EndEdit();
    const int index = m_grid->GetRow(current)->GetUserData();
    RowRecord& record = m_records[static_cast<std::size_t>(index)];
    // An empty newName marks the deletion. The record itself stays in m_records, because erasing
    // it would shift the indexes that the rows behind it carry as user data.
    record.newName.clear();
    record.changed = true;
    m_grid->DeleteRow(current);
}

bool CAttributeDialog::ApplyEdits(std::map<std::int32_t, FeatureAttribute>& sets, bool warn) const {
    // A clash in a later set returns false after earlier sets were already edited. Both callers
    // therefore pass a copy of m_sets and drop it on failure.
    for (auto& [key, set] : sets) {
        // Deletions go first, so a name freed by one row can be taken by the rename or addition of
        // another. A row added and then deleted has both names empty and matches none of the three
        // passes.
        for (const RowRecord& record : m_records) {
            if (record.changed && !record.oldName.isEmpty() && record.newName.isEmpty()) {
                set.RemoveAttribute(record.oldName);
            }
        }
        for (const RowRecord& record : m_records) {
            // Unchanged records are skipped, so a value shown blank because the sets differ is not
            // written over them. A set that lacks the old name is left without it; renaming does
            // not add the attribute there.
            if (record.changed && !record.oldName.isEmpty() && !record.newName.isEmpty()) {
                if (FeatureAttributeItem* item = set.GetAttributeItem(record.oldName)) {
                    item->SetName(record.newName);
                    item->SetValue(record.value);
                }
            }
        }
        // Looked for after the renames and before the additions, since an addition whose name the
        // set already has becomes a change of value and not a second entry.
        const QString clash = FindClashingName(set);
        if (!clash.isEmpty()) {
            if (warn) {
                platform::MessageBox::Show(
                    nullptr, LoadResString(kIdsAttributeNamesClash).arg(clash), QString(),
                    platform::mb::kOk | platform::mb::kIconWarning);
            }
            return false;
        }
        for (const RowRecord& record : m_records) {
            if (record.changed && record.oldName.isEmpty() && !record.newName.isEmpty()) {
                if (set.HasAttribute(record.newName)) {
                    set.SetAttributeValue(record.newName, record.value);
                } else {
                    set.AddAttribute(record.newName, record.value,
                                     m_mode == kModeDefinition ? 1 : 0);
                }
            }
        }
    }
    return true;
}

// Callers run this before they read the records or rows, so that an open cell editor is closed
// first. It does nothing when no cell is being edited.
void CAttributeDialog::EndEdit() {
    if (m_grid->IsEditing()) {
        m_grid->EndCellEdit(true, true);
    }
}

void CAttributeDialog::accept() {
    EndEdit();
    // The edits go into a copy. On a clash the function returns without closing the dialog, m_sets
    // is untouched and the user can correct the rows.
    std::map<std::int32_t, FeatureAttribute> edited = m_sets;
    if (!ApplyEdits(edited, true)) {
        return;
    }
    m_sets = std::move(edited);
    QDialog::accept();
}

QString CAttributeDialog::BuildAttributeTable(bool selectedOnly) {
    std::map<std::int32_t, FeatureAttribute> edited = m_sets;
    // No message here, in contrast to accept; the empty result tells the caller that the edits
    // clash.
    if (!ApplyEdits(edited, false)) {
        return QString();
    }
    std::set<QString> names;
    // The rows of the grid become the columns of the table, so selectedOnly limits the columns and
    // not the lines. The std::set puts them in sorted order whatever the order of the grid.
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        if (selectedOnly && !m_grid->IsRowSelected(row)) {
            continue;
        }
        QString name;
        if (m_grid->GetRow(row)->GetCellText(row, kNameColumn, name) && !name.isEmpty()) {
            names.insert(name);
        }
    }
    const bool numbered = m_numberCheck->isChecked();
    QStringList header;
    if (numbered) {
        header << QStringLiteral("No");
    }
    header << QStringList(names.begin(), names.end());
    QString table = header.join(QLatin1Char('\t')) + kTableLineEnd;
    for (const auto& [key, set] : edited) {
        // A set without attributes gets no line.
        if (set.GetAttributeCount() == 0) {
            continue;
        }
        QStringList fields;
        if (numbered) {
            // Keys are record ids only in features mode. In the other modes, or when no feature is
            // found, the number column reads 0.
            const Feature2dBase* feature =
                m_mode == kModeFeatures && m_document != nullptr && key > 0
                    ? m_document->GetFeature(key)
                    : nullptr;
            fields << QString::number(feature != nullptr ? feature->GetFeatureNo() : 0);
        }
        for (const QString& name : names) {
            const FeatureAttributeItem* item = set.GetAttributeItem(name);
            fields << (item != nullptr ? item->GetValue() : QString());
        }
        table += fields.join(QLatin1Char('\t')) + kTableLineEnd;
    }
    return table;
}

void CAttributeDialog::OnCopyAll() {
    EndEdit();
    const QString table = BuildAttributeTable(false);
    if (!table.isEmpty()) {
        QGuiApplication::clipboard()->setText(table);
    }
}

void CAttributeDialog::OnCopy() {
    EndEdit();
    QString text;
    // Selected rows are copied as a table over all sets; without a selection only the text of the
    // current cell is taken.
    if (m_grid->GetSelectedRowCount() > 0) {
        text = BuildAttributeTable(true);
    } else if (const int row = m_grid->GetCurrentRow(); row >= 0) {
        m_grid->GetRow(row)->GetCellText(row, m_grid->GetCurrentColumn(), text);
    }
    if (!text.isEmpty() && text != kSharedMarker) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void CAttributeDialog::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited the key goes on to the base class, so the grid copy does not
    // replace the copying of text in the editor.
    if (event->matches(QKeySequence::Copy) && !m_grid->IsEditing()) {
        OnCopy();
        return;
    }
    QDialog::keyPressEvent(event);
}
