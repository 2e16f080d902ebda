/*
 * Manages the document's user hatch patterns through a list that holds its own pattern for each
 * row. Each command takes the selected pattern's ID from the list, changes the document first, and
 * only when that succeeds refreshes the row from the document's table. The document therefore
 * decides what is accepted, and the list follows it. m_document and m_initialPatternId must be set
 * before the dialog is first shown, because InitDialog reads them once. The shape command and the
 * hatch setting button end the dialog and leave the next step to the opener.
 */
#include "settings/CHatchPatternTableDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CLineHatchPatternSettingDialog.h"
#include "settings/CShapeHatchPatternSettingDialog.h"
#include "settings/CUserDefinedHatchPatternListCtrl.h"
#include "settings/HatchPatternNames.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum HatchTableStringId : unsigned {
    kIdsPatternInUse = 10216,
    kIdsPatternDeleteQuestion = 10217,
    kIdsNewPatternPrefix = 10287,
    kIdsPatternTableTitle = 10654,
    kIdsPatternNew = 51831,
    kIdsPatternNewLine = 51832,
    kIdsPatternNewShape = 51833,
    kIdsPatternEdit = 51834,
    kIdsPatternDelete = 51835,
    kIdsPatternDuplicate = 51836,
    kIdsPatternHatchSetting = 51837,
};

// Collects the names an editor must refuse. Leaving out the edited pattern lets it keep its own
// name, and -1, which is also the ID of a failed add, leaves nothing out for a new pattern.
QStringList PatternNamesExcept(const HatchPatternTable& table, RecordId skipped) {
    QStringList names;
    for (int i = 0; i < table.GetHatchPatternCount(); ++i) {
        const HatchPatternBase* pattern = table.GetHatchPatternByIndex(i);
        if (pattern->GetPatternID() != skipped) {
            names.append(pattern->GetPatternName());
        }
    }
    return names;
}

}  // namespace

CHatchPatternTableDialog::CHatchPatternTableDialog(QWidget* parent) : QDialog(parent) {}

CHatchPatternTableDialog::~CHatchPatternTableDialog() = default;

// The hatch setting answer is 100, neither Accepted (1) nor Rejected (0), so it is passed through
// before the rest is mapped to OK or Cancel.
int CHatchPatternTableDialog::DoModal() {
    InitDialog();
    const int result = exec();
    if (result == kResultHatchSetting) {
        return result;
    }
    return result == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CHatchPatternTableDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

// Called from both DoModal and showEvent, so the dialog is ready whichever way it is opened; the
// flag turns the second call into a no-op.
void CHatchPatternTableDialog::InitDialog() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    setWindowTitle(LoadResString(kIdsPatternTableTitle));
    m_list = new CUserDefinedHatchPatternListCtrl(this);
    m_list->setObjectName(QString::number(kIdList));
    m_list->setMinimumSize(420, 300);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    m_newMenu = new QMenu(this);
    m_newMenu->addAction(LoadResString(kIdsPatternNewLine))->setData(kIdNewLinePattern);
    m_newMenu->addAction(LoadResString(kIdsPatternNewShape))->setData(kIdNewShapePattern);
    auto makeButton = [this](int id, unsigned text) {
        auto* button = new QPushButton(LoadResString(text), this);
        button->setObjectName(QString::number(id));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // a focused one instead of OK.
        button->setAutoDefault(false);
        return button;
    };
    m_newButton = makeButton(kIdNew, kIdsPatternNew);
    m_newButton->setMenu(m_newMenu);
    m_editButton = makeButton(kIdEdit, kIdsPatternEdit);
    m_deleteButton = makeButton(kIdDelete, kIdsPatternDelete);
    m_duplicateButton = makeButton(kIdDuplicate, kIdsPatternDuplicate);
    QPushButton* settingButton = makeButton(kIdHatchSetting, kIdsPatternHatchSetting);

    auto* side = new QVBoxLayout;
    side->addWidget(m_newButton);
    side->addWidget(m_editButton);
    side->addWidget(m_duplicateButton);
    side->addWidget(m_deleteButton);
    side->addStretch(1);
    side->addWidget(settingButton);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Each menu action carries its command ID as data, so one connection serves the whole menu.
    connect(m_newMenu, &QMenu::triggered, this,
            [this](QAction* action) { OnNewPattern(action->data().toInt()); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_duplicateButton, &QPushButton::clicked, this, [this] { OnDuplicate(); });
    connect(settingButton, &QPushButton::clicked, this, [this] { done(kResultHatchSetting); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_list, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { OnItemRenamed(item); });

    // Without a document the list stays empty, and setting one later does not fill it, since this
    // code does not run again.
    if (m_document != nullptr) {
        m_list->SetDocument(m_document, m_document->GetCurrentLayerID());
        m_list->FillPatterns();
    }
    // An ID given by the opener wins; otherwise the first row is selected, so that Edit, Duplicate
    // and Delete are usable at once.
    if (m_initialPatternId != -1) {
        m_list->SelectPatternID(m_initialPatternId);
    } else if (m_list->count() > 0) {
        m_list->SelectIndex(0);
    }
    UpdateButtons();
}

// New and the hatch setting button stay enabled, since neither needs a selected pattern.
void CHatchPatternTableDialog::UpdateButtons() {
    const bool selected = m_list->GetSelectedIndex() >= 0;
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    m_duplicateButton->setEnabled(selected);
}

QString CHatchPatternTableDialog::MakeNewPatternName() const {
    QStringList names;
    // The names come from the items on screen, and the null check lets this be called before the
    // controls exist.
    for (int i = 0; m_list != nullptr && i < m_list->count(); ++i) {
        names.append(m_list->item(i)->text());
    }
    return hatchpatternnames::MakeNumberedName(LoadResString(kIdsNewPatternPrefix), names);
}

void CHatchPatternTableDialog::OnItemRenamed(QListWidgetItem* item) {
    const int index = m_list->row(item);
    // At this point the item already shows the typed text while the list's pattern still has the
    // old name, which is what allows both the comparison and the way back.
    const HatchPatternBase* copy = m_list->GetItemPattern(index);
    if (copy == nullptr || m_document == nullptr) {
        return;
    }
    const QString name = item->text();
    const RecordId id = copy->GetPatternID();
    if (name.isEmpty() || name == copy->GetPatternName() ||
        m_document->SetHatchPatternName(id, name) == 0) {
        // The document decides what a name may be; a refused one goes back.
        const QSignalBlocker quiet(m_list);
        // With signals blocked, putting the old name back does not enter this method again through
        // itemChanged.
        item->setText(copy->GetPatternName());
        return;
    }
    // The row is refreshed from the document's pattern, so it shows what was stored and the next
    // rename compares against the new name.
    m_list->ReplacePattern(index, *m_document->GetHatchPatternTable()->GetHatchPattern(id));
}

// Edits a copy of the selected pattern in the editor for its kind and stores it under the same ID.
// Cancel and a refused store both leave stored at 0, and the row is then left alone.
void CHatchPatternTableDialog::OnEdit() {
    const int index = m_list->GetSelectedIndex();
    const HatchPatternBase* selected = m_list->GetItemPattern(index);
    if (selected == nullptr || m_document == nullptr) {
        return;
    }
    // Taken before the modal editor runs, because the ID and the index are what the code relies on
    // after it closes.
    const RecordId id = selected->GetPatternID();
    const QStringList names = PatternNamesExcept(*m_document->GetHatchPatternTable(), id);
    int answer = platform::kIdCancel;
    int stored = 0;
    if (selected->IsShapeHatchPattern()) {
        CShapeHatchPatternSettingDialog editor(this);
        editor.m_document = m_document;
        editor.m_otherNames = names;
        // The editor works on its own copy, so Cancel has nothing to undo in the document or the
        // list.
        editor.m_pattern.Copy(*selected);
        answer = editor.DoModal();
        if (answer == platform::kIdOk) {
            stored = m_document->SetHatchPattern(id, editor.m_pattern, 1);
        }
    } else {
        CLineHatchPatternSettingDialog editor(this);
        editor.m_document = m_document;
        editor.m_otherNames = names;
        editor.m_startWithOneLine = false;
        editor.m_pattern.Copy(*selected);
        answer = editor.DoModal();
        if (answer == platform::kIdOk) {
            stored = m_document->SetHatchPattern(id, editor.m_pattern, 1);
        }
    }
    if (stored != 0) {
        m_list->ReplacePattern(index, *m_document->GetHatchPatternTable()->GetHatchPattern(id));
    }
}

void CHatchPatternTableDialog::OnDelete() {
    const int index = m_list->GetSelectedIndex();
    const HatchPatternBase* selected = m_list->GetItemPattern(index);
    if (selected == nullptr || m_document == nullptr) {
        return;
    }
    const RecordId id = selected->GetPatternID();
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be turned down.
    if (m_document->IsHatchPatternUsed(id) != 0) {
        platform::MessageBox::Show(this, LoadResString(kIdsPatternInUse), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        return;
    }
    if (platform::MessageBox::Show(
            this, LoadResString(kIdsPatternDeleteQuestion).arg(selected->GetPatternName()),
            QString(), platform::mb::kYesNo | platform::mb::kIconQuestion) != platform::kIdYes) {
        return;
    }
    // The document goes first; if it refuses, the row stays and still matches a pattern.
    if (m_document->DeleteHatchPattern(id) == 0) {
        return;
    }
    m_list->DeleteItem(index);
    if (m_list->count() > 0) {
        // The row that moved up is selected, or the new last one. With five rows, deleting index 1
        // selects 1 again, and deleting index 4 leaves four rows and selects min(4, 3) = 3.
        m_list->SelectIndex(std::min(index, m_list->count() - 1));
    }
    UpdateButtons();
}

void CHatchPatternTableDialog::OnDuplicate() {
    const HatchPatternBase* selected = m_list->GetItemPattern(m_list->GetSelectedIndex());
    if (selected == nullptr || m_document == nullptr) {
        return;
    }
    const HatchPatternTable& table = *m_document->GetHatchPatternTable();
    // Candidate names are tested against the document's table, not the list. The lambda holds the
    // table by reference and is used only during this call.
    const QString name = hatchpatternnames::MakeDuplicateName(
        selected->GetPatternName(),
        [&table](const QString& candidate) { return table.IsPatternNameExists(candidate); });
    if (name.isEmpty()) {
        return;
    }
    // The copy is renamed before it is added, so the document is never offered a second pattern
    // with the original's name. The copy ends with this method; the row is made from the
    // document's pattern, found by the new ID.
    std::unique_ptr<HatchPatternBase> copy = selected->Clone();
    if (copy->SetPatternName(name) == 0) {
        return;
    }
    AppendAndSelect(m_document->AddHatchPattern(*copy));
}

// Takes the ID returned by AddHatchPattern, where -1 means nothing was added. AddPattern returns
// the new row, which is selected at once so that the buttons act on it.
void CHatchPatternTableDialog::AppendAndSelect(RecordId id) {
    if (id == -1) {
        return;
    }
    m_list->SelectIndex(
        m_list->AddPattern(*m_document->GetHatchPatternTable()->GetHatchPattern(id)));
    UpdateButtons();
}

void CHatchPatternTableDialog::OnNewPattern(int command) {
    // Every command but the line one takes this branch, and it needs no document here.
    if (command != kIdNewLinePattern) {
        // Shapes are picked in the drawing: the dialog gives way to the
        // command, which opens it again when the pattern is made.
        m_commandToPost = kShapePatternCommandId;
        // DoModal then answers kIdOk just as the OK button does, so the opener must look at
        // GetCommandToPost to tell the two apart.
        done(QDialog::Accepted);
        return;
    }
    if (m_document == nullptr) {
        return;
    }
    CLineHatchPatternSettingDialog editor(this);
    editor.m_document = m_document;
    // No pattern is skipped, as the new one is not in the table yet.
    editor.m_otherNames = PatternNamesExcept(*m_document->GetHatchPatternTable(), -1);
    editor.m_pattern.SetPatternName(MakeNewPatternName());
    // The pattern lives in the editor until OK, so Cancel leaves the document without a trace of
    // it.
    if (editor.DoModal() == platform::kIdOk) {
        AppendAndSelect(m_document->AddHatchPattern(editor.m_pattern));
    }
}
