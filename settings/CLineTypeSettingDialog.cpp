/*
 * Builds the line type dialog in code and applies each edit to its own table, m_table. Choosing a
 * row loads that line type into the name, count and segment fields; Add and Change read the fields
 * back through ReadControls and write a new LineTypeFeature into the table. After each change to
 * the table the list is bound again and a row selected, since the list paints straight from
 * m_table. The segment values live in m_segments, which the fields, the count and the table all
 * pass through. The table and pitch values must be set before the dialog is first initialised,
 * because InitDialog copies them into the controls once.
 */
#include "settings/CLineTypeSettingDialog.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2Edit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CLineTypeListCtrl.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum LineTypeDialogStringId : unsigned {
    kIdsLineTypeTableTitle = 10652,
    kIdsLineTypeColumn = 10263,
    kIdsLineTypeSegmentColumn = 10264,
    kIdsLineTypeNameEmpty = 10265,
    kIdsLineTypeNameTaken = 10266,
    kIdsLineTypeInUse = 10267,
    // Text of a line type name rather than a message: while the chosen row bears this name,
    // OnRowChanged keeps Add disabled.
    kIdsLineTypeNoAddName = 11507,
    kIdsLineTypeNameLabel = 51911,
    kIdsLineTypeCountLabel = 51912,
    kIdsLineTypeAdd = 51913,
    kIdsLineTypeChange = 51914,
    kIdsLineTypeDelete = 51915,
    kIdsLineTypeUp = 51916,
    kIdsLineTypeDown = 51917,
    kIdsLineTypePitchGroup = 51918,
    kIdsLineTypePitchFixed = 51919,
    kIdsLineTypePitchFollows = 51920,
    kIdsLineTypeStandardWidth = 51921,
    kIdsLineTypeSegmentLabel = 51924,
};

constexpr int kLineTypeEditPrecision = 8;
constexpr double kLineTypeValueLimit = 1e15;
// Add is enabled up to and including this many rows, so the list can grow to 32766.
constexpr int kMaxLineTypeRows = 32765;
// Line type 15 is the one standard type shown with more than eight segments.
constexpr int kLastStandardRow = LineTypeFeatureTable::kLastStandardLineTypeNo - 1;
// Rows leave out table entry 0, so a row is one less than its entry: line type 15 is row 14 and
// the first user type is row 15.
constexpr int kFirstUserRow = LineTypeFeatureTable::kLastStandardLineTypeNo;

CQK2DoubleEdit* MakeMillimetreEdit(QWidget* parent, int id) {
    auto* edit = new CQK2DoubleEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->SetValueKind(CQK2DoubleEdit::kKindLength);
    edit->m_lengthFormat = 0;
    edit->m_lengthPrecision = kLineTypeEditPrecision;
    return edit;
}

}  // namespace

// The caller's SetLineTypeFeatureTable later replaces this table as a whole. The 1.0 is the same
// value that ShowSegmentEdits gives to unused segments.
CLineTypeSettingDialog::CLineTypeSettingDialog(QWidget* parent) : QDialog(parent) {
    m_table.InitializeLineTypes();
    m_segments.fill(1.0);
}

CLineTypeSettingDialog::~CLineTypeSettingDialog() = default;

// Initialises before exec so the controls are filled before the window appears; the call from
// showEvent then returns at once through m_initialised.
int CLineTypeSettingDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CLineTypeSettingDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

// Runs once per dialog. The order matters: controls exist before the signals that use them are
// connected, and the list is filled before its first row is chosen.
void CLineTypeSettingDialog::InitDialog() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    setWindowTitle(LoadResString(kIdsLineTypeTableTitle));

    m_list = new CLineTypeListCtrl(this);
    m_list->setObjectName(QString::number(kIdList));
    // The first segment header is a template filled with 1; the columns from 2 to 10 carry the
    // bare number.
    QStringList headers{LoadResString(kIdsLineTypeColumn),
                        LoadResString(kIdsLineTypeSegmentColumn).arg(1)};
    for (int k = 2; k <= CLineTypeListCtrl::kSegmentColumns; ++k) {
        headers.append(QString::asprintf("%d", k));
    }
    m_list->setHeaderLabels(headers);
    // The sections add up to 200 + 75 + 9 * 45 = 680 pixels, within the list's minimum width of
    // 720.
    m_list->header()->resizeSection(0, 200);
    m_list->header()->resizeSection(1, 75);
    for (int k = 2; k <= CLineTypeListCtrl::kSegmentColumns; ++k) {
        m_list->header()->resizeSection(k, 45);
    }
    for (int k = 1; k <= CLineTypeListCtrl::kSegmentColumns; ++k) {
        m_list->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->setMinimumSize(720, 280);

    m_nameEdit = new CQK2Edit(this);
    m_nameEdit->setObjectName(QString::number(kIdName));
    m_nameEdit->setMaxLength(256);
    m_countEdit = new QLineEdit(this);
    m_countEdit->setObjectName(QString::number(kIdCount));
    m_countEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    m_countSpin = new CSpinButtonCtrl(this);
    m_countSpin->setObjectName(QString::number(kIdCountSpin));
    m_countSpin->SetRange(0, kSegmentCount);
    m_countSpin->SetBuddyInteger(m_countEdit);
    // Set before the connect below: OnCountChanged uses the segment fields, which are still null
    // here.
    m_countEdit->setText(QStringLiteral("0"));
    connect(m_countEdit, &QLineEdit::textChanged, this, [this] { OnCountChanged(); });

    auto* segments = new QGridLayout;
    for (int k = 0; k < kSegmentCount; ++k) {
        m_segmentEdits[k] = MakeMillimetreEdit(this, kIdFirstSegment + k);
        m_segmentLabels[k] = new QLabel(LoadResString(kIdsLineTypeSegmentLabel).arg(k + 1), this);
        m_segmentLabels[k]->setBuddy(m_segmentEdits[k]);
        // Two label and field pairs share a grid row: k = 5 goes to row 2, label in column 2 and
        // field in column 3.
        segments->addWidget(m_segmentLabels[k], k / 2, (k % 2) * 2);
        segments->addWidget(m_segmentEdits[k], k / 2, (k % 2) * 2 + 1);
    }
    // Segments nine and ten occur only in a standard line type, which cannot be changed, so their
    // fields just display.
    m_segmentEdits[8]->setReadOnly(true);
    m_segmentEdits[9]->setReadOnly(true);

    const auto button = [this](int id, unsigned text, void (CLineTypeSettingDialog::*slot)()) {
        auto* push = new QPushButton(LoadResString(text), this);
        push->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter in a
        // field from pressing Add or another of these buttons.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, slot);
        return push;
    };
    m_add = button(kIdAdd, kIdsLineTypeAdd, &CLineTypeSettingDialog::OnAdd);
    m_change = button(kIdChange, kIdsLineTypeChange, &CLineTypeSettingDialog::OnChange);
    m_delete = button(kIdDelete, kIdsLineTypeDelete, &CLineTypeSettingDialog::OnDelete);
    // Up and Down share OnMove and differ only in its argument, so they cannot use the helper
    // above, which takes slots without parameters.
    m_up = new QPushButton(LoadResString(kIdsLineTypeUp), this);
    m_up->setObjectName(QString::number(kIdUp));
    m_up->setAutoDefault(false);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(true); });
    m_down = new QPushButton(LoadResString(kIdsLineTypeDown), this);
    m_down->setObjectName(QString::number(kIdDown));
    m_down->setAutoDefault(false);
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(false); });

    auto* pitch = new QGroupBox(LoadResString(kIdsLineTypePitchGroup), this);
    m_pitchFixed = new QRadioButton(LoadResString(kIdsLineTypePitchFixed), pitch);
    m_pitchFixed->setObjectName(QString::number(kIdPitchFixed));
    m_pitchFollows = new QRadioButton(LoadResString(kIdsLineTypePitchFollows), pitch);
    m_pitchFollows->setObjectName(QString::number(kIdPitchFollows));
    auto* pitchGroup = new QButtonGroup(this);
    // The group ids are the values of m_pitchMode, which lets the click handler store the id as it
    // is.
    pitchGroup->addButton(m_pitchFixed, 0);
    pitchGroup->addButton(m_pitchFollows, 1);
    (m_pitchMode != 0 ? m_pitchFollows : m_pitchFixed)->setChecked(true);
    connect(pitchGroup, &QButtonGroup::idClicked, this, [this](int mode) {
        m_pitchMode = mode;
        EnableStandardWidth();
    });
    m_standardWidthEdit = MakeMillimetreEdit(pitch, kIdStandardWidth);
    m_standardWidthEdit->SetValue(m_standardLineWidth);
    m_standardWidthSpin = new CSpinButtonCtrl(pitch);
    connect(m_standardWidthSpin, &CSpinButtonCtrl::deltaPos, m_standardWidthEdit,
            &CQK2DoubleEdit::OnDeltaPos);
    m_standardWidthLabel = new QLabel(LoadResString(kIdsLineTypeStandardWidth), pitch);
    m_standardWidthLabel->setBuddy(m_standardWidthEdit);
    auto* pitchLayout = new QVBoxLayout(pitch);
    pitchLayout->addWidget(m_pitchFixed);
    pitchLayout->addWidget(m_pitchFollows);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_standardWidthLabel);
    widthRow->addWidget(m_standardWidthEdit, 1);
    widthRow->addWidget(m_standardWidthSpin);
    pitchLayout->addLayout(widthRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLineTypeSettingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(LoadResString(kIdsLineTypeNameLabel), this);
    nameLabel->setBuddy(m_nameEdit);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addSpacing(12);
    nameRow->addWidget(new QLabel(LoadResString(kIdsLineTypeCountLabel), this));
    nameRow->addWidget(m_countEdit);
    nameRow->addWidget(m_countSpin);
    auto* editColumn = new QVBoxLayout;
    editColumn->addLayout(nameRow);
    editColumn->addLayout(segments);
    auto* actionColumn = new QVBoxLayout;
    for (QPushButton* push : {m_add, m_change, m_delete, m_up, m_down}) {
        actionColumn->addWidget(push);
    }
    actionColumn->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(editColumn, 1);
    lower->addLayout(actionColumn);
    lower->addWidget(pitch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    // Filled before the connect, so that building the rows does not call OnRowChanged.
    m_list->SetLineTypeTable(&m_table);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { OnRowChanged(); });
    SelectRow(0);
    // SelectRow reaches OnRowChanged only when the current item changes; the direct call loads the
    // fields in either case and does no harm when repeated.
    OnRowChanged();
    EnableStandardWidth();
}

// Gives -1 when no item is current; callers test for it before using the row.
int CLineTypeSettingDialog::SelectedRow() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item != nullptr ? m_list->indexOfTopLevelItem(item) : -1;
}

// A row outside the list leaves the current item as it is. Selecting the row that is already
// current sends no signal, so the fields are not reloaded.
void CLineTypeSettingDialog::SelectRow(int row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (item != nullptr) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    m_list->viewport()->update();
}

// Only mode 1 uses the standard width. ReadControls still asks for it in mode 0.
void CLineTypeSettingDialog::EnableStandardWidth() {
    const bool follows = m_pitchMode == 1;
    m_standardWidthEdit->setEnabled(follows);
    m_standardWidthSpin->setEnabled(follows);
    m_standardWidthLabel->setEnabled(follows);
}

// Shows the first count fields and writes m_segments into all ten. Hidden segments fall back to
// 1.0, so going from 4 segments to 2 and back to 4 brings the third and fourth back as 1.0. Values
// typed but not yet in m_segments are overwritten, which is why OnCountChanged collects them
// first.
void CLineTypeSettingDialog::ShowSegmentEdits(int count) {
    for (int k = 0; k < kSegmentCount; ++k) {
        const bool shown = count >= k + 1;
        m_segmentEdits[k]->setVisible(shown);
        m_segmentLabels[k]->setVisible(shown);
        if (!shown) {
            m_segments[k] = 1.0;
        }
        m_segmentEdits[k]->SetValue(m_segments[k]);
        // Marks the text as coming from the program, so OnCountChanged parses only what the user
        // types afterwards.
        m_segmentEdits[k]->SetModified(false);
    }
    const QString text = QString::number(count);
    if (m_countEdit->text() != text) {
        // Without the blocker, correcting the count text would call OnCountChanged again from
        // inside itself.
        const QSignalBlocker blocker(m_countEdit);
        m_countEdit->setText(text);
    }
}

// Loads the current row into the fields and sets which buttons apply. The line type is found by
// the name in the list, and if the table has no such name the fields stay as they were.
void CLineTypeSettingDialog::OnRowChanged() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const LineTypeFeature* lineType = m_table.GetLineTypeByName(m_list->topLevelItem(row)->text(0));
    if (lineType == nullptr) {
        return;
    }
    m_name = lineType->GetLineTypeName();
    m_nameEdit->setText(m_name);
    const bool user = LineTypeFeatureTable::IsUserLineTypeNo(lineType->GetLineTypeNo());
    m_change->setEnabled(user);
    m_delete->setEnabled(user);
    // User types move only among themselves: the first one cannot go up into the standard types,
    // and the last row cannot go down.
    m_up->setEnabled(user && row != kFirstUserRow);
    m_down->setEnabled(user && row != m_list->topLevelItemCount() - 1);
    m_add->setEnabled(m_list->topLevelItemCount() <= kMaxLineTypeRows &&
                      m_name != LoadResString(kIdsLineTypeNoAddName));
    std::array<double, LineTypeFeature::kMaxSegmentCount> segments{};
    const int count = lineType->GetLineTypeSegment(segments);
    for (int k = 0; k < kSegmentCount; ++k) {
        m_segments[k] = k < count ? segments[k] : 1.0;
    }
    ShowSegmentEdits(count);
}

// Follows each change of the count text. Text that is no number, such as an empty field during
// retyping, changes nothing. For a user type 12 becomes 8, and -1 becomes 0; the corrected count
// is written back by ShowSegmentEdits.
void CLineTypeSettingDialog::OnCountChanged() {
    bool ok = false;
    int count = m_countEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        return;
    }
    // Nine and ten segments only show line type 15; user types stop at eight.
    if (count > kMaxUserSegments && SelectedRow() != kLastStandardRow) {
        count = kMaxUserSegments;
    }
    count = std::clamp(count, 0, kSegmentCount);
    for (int k = 0; k < kSegmentCount; ++k) {
        // While the dialog itself is hidden none of its fields counts as visible, so all of them
        // are considered then; otherwise only the ones on show.
        if (m_segmentEdits[k]->isVisible() || !isVisible()) {
            // Parsed into a local, so text that cannot be read leaves the stored segment alone. If
            // 2.5 is typed into the first field and the count then raised from 2 to 3, the 2.5 is
            // stored here before the fields are rewritten.
            double value = m_segments[k];
            if (m_segmentEdits[k]->IsModified() &&
                m_segmentEdits[k]->ParseText(m_segmentEdits[k]->text(), value)) {
                m_segments[k] = value;
            }
        }
    }
    // After the clamping above, a count over eight is possible only on the row of line type 15; it
    // turns off both Add and Change.
    const bool tooMany = count > kMaxUserSegments || m_list->topLevelItemCount() > kMaxLineTypeRows;
    m_add->setEnabled(!tooMany);
    m_change->setEnabled(!tooMany && SelectedRow() >= kFirstUserRow);
    ShowSegmentEdits(count);
}

// Only the first count segments are read; the rest of m_segments keeps its values. m_name is
// overwritten even when a number is then refused, so after a false result callers must stop
// without using the members.
bool CLineTypeSettingDialog::ReadControls() {
    platform::DataExchange dx(this, true);
    m_name = m_nameEdit->text();
    const int count = m_countEdit->text().toInt();
    for (int k = 0; k < kSegmentCount && k < count; ++k) {
        DDX_QK2Double(dx, kIdFirstSegment + k, m_segments[k], 0.0, kLineTypeValueLimit, false,
                      false, false);
    }
    DDX_QK2Double(dx, kIdStandardWidth, m_standardLineWidth, 0.0, kLineTypeValueLimit, false, false,
                  false);
    return !dx.HasFailed();
}

// The clamp keeps the copied range inside the ten-element array; a count of 0, or text that is no
// number, gives an empty vector.
std::vector<double> CLineTypeSettingDialog::TakenSegments() const {
    const int count = std::clamp(m_countEdit->text().toInt(), 0, kSegmentCount);
    return std::vector<double>(m_segments.begin(), m_segments.begin() + count);
}

// Serves the name checks only, hence the focus on the name field.
void CLineTypeSettingDialog::Refuse(unsigned text) {
    platform::MessageBox::Warning(this, LoadResString(text));
    m_nameEdit->setFocus();
}

// Stores the fields as a new user line type. The name must be non-empty and differ from the names
// of all entries, standard ones included.
void CLineTypeSettingDialog::OnAdd() {
    if (!ReadControls()) {
        return;
    }
    if (m_name.isEmpty()) {
        Refuse(kIdsLineTypeNameEmpty);
        return;
    }
    if (m_table.LineTypeNameToIndex(m_name) != -1) {
        Refuse(kIdsLineTypeNameTaken);
        return;
    }
    // Takes the lowest free user number, so one freed by a deletion is used again: with 16 and 18
    // present the new type gets 17. When every number is taken the loop ends and nothing is added.
    for (int number = LineTypeFeatureTable::kFirstUserLineTypeNo;
         number <= LineTypeFeatureTable::kLastUserLineTypeNo; ++number) {
        if (!m_table.IsExistLineTypeNo(number)) {
            LineTypeFeature lineType;
            lineType.SetLineType(static_cast<std::int16_t>(number), m_name, TakenSegments());
            m_table.SetLineType(lineType);
            m_list->SetLineTypeTable(&m_table);
            // Making the new row current runs OnRowChanged, which reloads the fields from the
            // stored entry and updates the buttons.
            SelectRow(m_list->topLevelItemCount() - 1);
            return;
        }
    }
}

// Rewrites the chosen line type under its existing number, so whatever refers to it by number
// still does.
void CLineTypeSettingDialog::OnChange() {
    const int row = SelectedRow();
    if (row < 0 || !ReadControls()) {
        return;
    }
    const LineTypeFeature* current = m_table.GetLineTypeByName(m_list->topLevelItem(row)->text(0));
    if (current == nullptr) {
        return;
    }
    const std::int16_t number = current->GetLineTypeNo();
    // Number and name are copied out before SetLineType alters the table that current points into.
    // The name starts as the stored one and is replaced by the typed one for user types only.
    QString name = current->GetLineTypeName();
    if (LineTypeFeatureTable::IsUserLineTypeNo(number)) {
        if (m_name.isEmpty()) {
            Refuse(kIdsLineTypeNameEmpty);
            return;
        }
        const std::int16_t owner = m_table.GetLineTypeNoByName(m_name);
        // Keeping the old name is allowed, as is a name that the table finds under this same
        // number; only a name held by another line type is refused.
        if (m_name != name && owner != -1 && owner != number) {
            Refuse(kIdsLineTypeNameTaken);
            return;
        }
        name = m_name;
    }
    LineTypeFeature lineType;
    lineType.SetLineType(number, name, TakenSegments());
    m_table.SetLineType(lineType);
    m_list->SetLineTypeTable(&m_table);
    // The row is normally still current, so no reload follows and the fields keep showing what was
    // just stored.
    SelectRow(row);
}

void CLineTypeSettingDialog::OnDelete() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const LineTypeFeature* current = m_table.GetLineTypeByName(m_list->topLevelItem(row)->text(0));
    // Checked again here although the button is disabled for standard types, so the method does
    // not depend on the button state.
    if (current == nullptr || !LineTypeFeatureTable::IsUserLineTypeNo(current->GetLineTypeNo())) {
        return;
    }
    // With no document set there is nothing to ask, and the line type is deleted without this
    // check.
    if (m_document != nullptr && m_document->IsUsedLineTypeNo(current->GetLineTypeNo()) != 0) {
        platform::MessageBox::Warning(this, LoadResString(kIdsLineTypeInUse));
        return;
    }
    m_table.DeleteLineTypeByNo(current->GetLineTypeNo());
    m_list->SetLineTypeTable(&m_table);
    // The same row now shows the type that followed the deleted one; if the last row was deleted,
    // the one before it is chosen.
    SelectRow(std::min(row, m_list->topLevelItemCount() - 1));
    // Needed because the row index, and with it the current item, often stays the same while its
    // line type has changed, and then no signal arrives.
    OnRowChanged();
}

// Swapping works on table entries, hence row + 1: moving row 17 up passes entry 18, and the
// selection follows to row 16. The bounds match those for the buttons in OnRowChanged, so a user
// type never trades places with line type 15.
void CLineTypeSettingDialog::OnMove(bool up) {
    const int row = SelectedRow();
    const bool movable =
        up ? row > kFirstUserRow : row >= kFirstUserRow && row < m_list->topLevelItemCount() - 1;
    if (!movable || m_table.UpDownIndex(row + 1, up) == 0) {
        return;
    }
    m_list->SetLineTypeTable(&m_table);
    SelectRow(up ? row - 1 : row + 1);
}

// A value the exchange refuses keeps the dialog open, even one in a segment field. The name and
// segments are read but not written to the table: edits not confirmed with Add or Change are
// dropped.
void CLineTypeSettingDialog::accept() {
    if (!ReadControls()) {
        return;
    }
    // Read from the button itself, since idClicked reports clicks but not a choice made by
    // setChecked.
    m_pitchMode = m_pitchFollows->isChecked() ? 1 : 0;
    QDialog::accept();
}
