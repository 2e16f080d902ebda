/*
 * Edits the main frame's toolbars while the dialog is open. The frame holds the data: an edit
 * reads the current button ids from it, changes that copy, hands the whole list back through Apply
 * and refills the dialog from the frame. Refilling cascades from the toolbar box to the button
 * list to the picture box, so a change at one level renews those below it. In the id lists 0
 * stands for a separator.
 */
#include "app/CToolbarCustomizeDialog.h"

#include "app/CMainFrame.h"
#include "platform/LoadResString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsTitle = 10119;
constexpr unsigned kIdsToolBar = 10316;
constexpr unsigned kIdsButtons = 10317;
constexpr unsigned kIdsCommands = 10318;
constexpr unsigned kIdsAdd = 10319;
constexpr unsigned kIdsRemove = 10320;
constexpr unsigned kIdsMoveUp = 10321;
constexpr unsigned kIdsMoveDown = 10322;
constexpr unsigned kIdsAddSeparator = 10323;
constexpr unsigned kIdsNewToolBar = 10324;
constexpr unsigned kIdsReset = 10325;
constexpr unsigned kIdsSeparator = 10327;
constexpr unsigned kIdsPicture = 50250;
constexpr unsigned kIdsOwnPicture = 50251;
constexpr unsigned kIdsUserPicture = 50252;

// The id travels with the item in Qt::UserRole, from where AddCommand takes it back. The caller
// hands the item to a list, which then owns it.
QListWidgetItem* CommandItem(const CMainFrame& frame, unsigned id) {
    auto* item =
        new QListWidgetItem(id == 0 ? LoadResString(kIdsSeparator) : frame.GetCommandToolTip(id));
    item->setIcon(CMainFrame::GetCommandIcon(id));
    item->setData(Qt::UserRole, id);
    return item;
}

}  // namespace

// The frame must not be null: it is read while the dialog is being built.
CToolbarCustomizeDialog::CToolbarCustomizeDialog(CMainFrame* frame)
    : QDialog(frame), m_frame(frame) {
    setObjectName(QStringLiteral("ToolbarCustomizeDialog"));
    setWindowTitle(LoadResString(kIdsTitle));
    m_toolBars = new QComboBox(this);
    m_buttons = new QListWidget(this);
    m_commands = new QListWidget(this);
    m_pictures = new QComboBox(this);
    m_pictures->setObjectName(QStringLiteral("ButtonPicture"));
    auto* grid = new QGridLayout;
    auto* toolBarLabel = new QLabel(LoadResString(kIdsToolBar), this);
    toolBarLabel->setBuddy(m_toolBars);
    grid->addWidget(toolBarLabel, 0, 0);
    grid->addWidget(m_toolBars, 0, 1, 1, 2);
    auto* buttonsLabel = new QLabel(LoadResString(kIdsButtons), this);
    buttonsLabel->setBuddy(m_buttons);
    auto* commandsLabel = new QLabel(LoadResString(kIdsCommands), this);
    commandsLabel->setBuddy(m_commands);
    grid->addWidget(buttonsLabel, 1, 0);
    grid->addWidget(commandsLabel, 1, 2);
    grid->addWidget(m_buttons, 2, 0);
    grid->addWidget(m_commands, 2, 2);
    auto* pictureRow = new QHBoxLayout;
    auto* pictureLabel = new QLabel(LoadResString(kIdsPicture), this);
    pictureLabel->setBuddy(m_pictures);
    pictureRow->addWidget(pictureLabel);
    pictureRow->addWidget(m_pictures, 1);
    grid->addLayout(pictureRow, 3, 0);
    auto* actions = new QVBoxLayout;
    const auto addButton = [this, actions](unsigned textId, auto&& slot) {
        auto* button = new QPushButton(LoadResString(textId), this);
        actions->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    addButton(kIdsAdd, [this] { AddCommand(); });
    addButton(kIdsRemove, [this] { RemoveButton(); });
    addButton(kIdsMoveUp, [this] { MoveButton(-1); });
    addButton(kIdsMoveDown, [this] { MoveButton(1); });
    addButton(kIdsAddSeparator, [this] { AddSeparator(); });
    actions->addSpacing(12);
    addButton(kIdsNewToolBar, [this] { NewToolBar(); });
    addButton(kIdsReset, [this] { ResetToolBar(); });
    actions->addStretch();
    grid->addLayout(actions, 2, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Edits have already gone to the frame when they were made, so closing has nothing to save or
    // undo.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close);

    for (const unsigned id : CMainFrame::GetCustomizableCommands()) {
        m_commands->addItem(CommandItem(*m_frame, id));
    }
    connect(m_toolBars, &QComboBox::currentIndexChanged, this, [this] { FillButtons(0); });
    connect(m_buttons, &QListWidget::currentRowChanged, this, [this] { FillPictures(); });
    // Unlike currentIndexChanged, activated comes only from the user's choice, so filling the box
    // never writes a picture back to the button.
    connect(m_pictures, &QComboBox::activated, this, [this](int row) { SetButtonPicture(row); });
    // Comes last, as it fills the lists through the widgets and the frame set up above.
    FillToolBars(nullptr);
}

CToolbarCustomizeDialog::~CToolbarCustomizeDialog() = default;

void CToolbarCustomizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Still set when a minimised window comes back, because a spontaneous hide leaves it alone;
    // customising is then not started a second time.
    if (!m_customizing) {
        m_customizing.emplace();
    }
}

void CToolbarCustomizeDialog::hideEvent(QHideEvent* event) {
    // A minimised main window hides the dialog too; customising goes on.
    if (!event->spontaneous()) {
        // Ends customising before the frame updates its pickers.
        m_customizing.reset();
        // The pickers of the toolbars show the document in front again.
        m_frame->UpdateSettingComboButtons();
    }
    QDialog::hideEvent(event);
}

// The box's index is used as a position in the frame's list, so the box must be refilled whenever
// toolbars are added or reordered. With nothing selected the index is -1 and the result is null.
QToolBar* CToolbarCustomizeDialog::GetCurrentToolBar() const {
    const QList<QToolBar*> bars = m_frame->GetToolBars();
    const int index = m_toolBars->currentIndex();
    return index >= 0 && index < bars.size() ? bars.at(index) : nullptr;
}

void CToolbarCustomizeDialog::FillToolBars(QToolBar* current) {
    // Clearing and adding would otherwise signal index changes and refill the buttons from a
    // half-built box; the single FillButtons call at the end replaces those signals.
    const QSignalBlocker block(m_toolBars);
    m_toolBars->clear();
    const QList<QToolBar*> bars = m_frame->GetToolBars();
    for (const QToolBar* bar : bars) {
        m_toolBars->addItem(bar->windowTitle());
    }
    m_toolBars->setCurrentIndex(current != nullptr ? static_cast<int>(bars.indexOf(current)) : 0);
    FillButtons(0);
}

void CToolbarCustomizeDialog::FillButtons(int row) {
    m_buttons->clear();
    if (const QToolBar* bar = GetCurrentToolBar()) {
        const std::vector<unsigned> ids = m_frame->GetToolBarButtonIds(bar);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            QListWidgetItem* item = CommandItem(*m_frame, ids[i]);
            // The row shows the picture the button shows.
            const int image = m_frame->GetButtonUserImage(bar, static_cast<int>(i));
            if (image >= 0 && image < m_frame->GetUserToolbarImages().size()) {
                item->setIcon(QIcon(QPixmap::fromImage(m_frame->GetUserToolbarImages().at(image))));
            }
            m_buttons->addItem(item);
        }
    }
    // Keeps the selection within the list: after the last of four buttons is removed, row 3
    // becomes min(3, 2) = 2. An empty list gives -1, no selection.
    m_buttons->setCurrentRow(std::min(row, m_buttons->count() - 1));
    // Called directly because setCurrentRow signals only when the row changes, and the button's
    // picture may have changed while its row did not.
    FillPictures();
}

void CToolbarCustomizeDialog::FillPictures() {
    const QSignalBlocker block(m_pictures);
    m_pictures->clear();
    const QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    // Asked before the ids are indexed: a refusal leaves the box empty and disabled, and the row
    // is not used further.
    const bool takes = m_frame->CanTakeUserImage(bar, row);
    m_pictures->setEnabled(takes);
    if (!takes) {
        return;
    }
    const unsigned id = m_frame->GetToolBarButtonIds(bar).at(static_cast<std::size_t>(row));
    m_pictures->addItem(CMainFrame::GetCommandIcon(id), LoadResString(kIdsOwnPicture));
    const QList<QImage>& images = m_frame->GetUserToolbarImages();
    for (int i = 0; i < images.size(); ++i) {
        m_pictures->addItem(QIcon(QPixmap::fromImage(images.at(i))),
                            LoadResString(kIdsUserPicture).arg(i + 1));
    }
    // Entry 0 is the command's own picture and user image i is entry i + 1, so image 2 selects
    // entry 3 and -1 selects entry 0. SetButtonPicture undoes this shift with row - 1.
    m_pictures->setCurrentIndex(m_frame->GetButtonUserImage(bar, row) + 1);
}

void CToolbarCustomizeDialog::SetButtonPicture(int row) {
    QToolBar* bar = GetCurrentToolBar();
    const int button = m_buttons->currentRow();
    if (bar != nullptr && m_frame->SetButtonUserImage(bar, button, row - 1)) {
        // Rebuilds the list so that the row shows the new picture, keeping the same button
        // selected. If the frame refuses the change, nothing is refilled.
        FillButtons(button);
    }
}

// Replaces the toolbar's whole button list, then reads it back from the frame, so the dialog shows
// what the frame now holds; row is the button to select afterwards.
void CToolbarCustomizeDialog::Apply(const std::vector<unsigned>& ids, int row) {
    if (QToolBar* bar = GetCurrentToolBar()) {
        m_frame->SetToolBarButtons(bar, ids);
        FillButtons(row);
    }
}

void CToolbarCustomizeDialog::AddCommand() {
    const QListWidgetItem* chosen = m_commands->currentItem();
    QToolBar* bar = GetCurrentToolBar();
    if (chosen == nullptr || bar == nullptr) {
        return;
    }
    std::vector<unsigned> ids = m_frame->GetToolBarButtonIds(bar);
    // After the chosen button, or at the end.
    const int at =
        m_buttons->currentRow() < 0 ? static_cast<int>(ids.size()) : m_buttons->currentRow() + 1;
    ids.insert(ids.begin() + at, chosen->data(Qt::UserRole).toUInt());
    // Selects the inserted button, so further additions line up behind it: with row 2 selected the
    // first goes to 3, the next to 4.
    Apply(ids, at);
}

void CToolbarCustomizeDialog::AddSeparator() {
    QToolBar* bar = GetCurrentToolBar();
    if (bar == nullptr) {
        return;
    }
    std::vector<unsigned> ids = m_frame->GetToolBarButtonIds(bar);
    const int at =
        m_buttons->currentRow() < 0 ? static_cast<int>(ids.size()) : m_buttons->currentRow() + 1;
    // Same placing as in AddCommand, with the separator's id 0.
    ids.insert(ids.begin() + at, 0u);
    Apply(ids, at);
}

void CToolbarCustomizeDialog::RemoveButton() {
    QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    if (bar == nullptr || row < 0) {
        return;
    }
    std::vector<unsigned> ids = m_frame->GetToolBarButtonIds(bar);
    ids.erase(ids.begin() + row);
    // The same row now holds the button that followed the removed one; FillButtons steps back if
    // there was none.
    Apply(ids, row);
}

void CToolbarCustomizeDialog::MoveButton(int step) {
    QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    if (bar == nullptr || row < 0) {
        return;
    }
    std::vector<unsigned> ids = m_frame->GetToolBarButtonIds(bar);
    const int to = row + step;
    // The first button cannot move up nor the last one down; both requests end here without
    // touching the toolbar.
    if (to < 0 || to >= static_cast<int>(ids.size())) {
        return;
    }
    std::swap(ids[static_cast<std::size_t>(row)], ids[static_cast<std::size_t>(to)]);
    // The selection follows the moved button, so repeated clicks carry it further.
    Apply(ids, to);
}

void CToolbarCustomizeDialog::NewToolBar() {
    if (QToolBar* bar = m_frame->CreateUserToolBar()) {
        // The whole box is refilled, not just extended, to keep its entries in step with the
        // frame's list, and the new toolbar is selected. If none was created, the dialog stays as
        // it is.
        FillToolBars(bar);
    }
}

void CToolbarCustomizeDialog::ResetToolBar() {
    if (QToolBar* bar = GetCurrentToolBar()) {
        m_frame->ResetToolBar(bar);
        // Resetting changes the buttons behind the list's back, so they are read again and the
        // first is selected.
        FillButtons(0);
    }
}
