/*
 * Builds a dialog of three pages that edits toolbars, their buttons and the keys of commands. It
 * holds no model of its own: after an edit to buttons or keys, the lists are refilled from what
 * the host then reports. A button edit copies the ids of the chosen toolbar, changes the copy and
 * sends it back through Apply, where 0 stands for a separator. The toolbar list on the first page
 * and the toolbar combo on the second follow the host's order, so one row number means the same
 * toolbar in both. Customise mode is held from the first show until the dialog is really hidden.
 */
#include "controls/CQK2ToolbarCustomizeDialog.h"

#include "controls/ToolbarCustomizeHost.h"
#include "platform/LoadResString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned kSheetIdsTitle = 10119;
constexpr unsigned kSheetIdsToolBar = 10316;
constexpr unsigned kSheetIdsButtons = 10317;
constexpr unsigned kSheetIdsCommands = 10318;
constexpr unsigned kSheetIdsAdd = 10319;
constexpr unsigned kSheetIdsRemove = 10320;
constexpr unsigned kSheetIdsMoveUp = 10321;
constexpr unsigned kSheetIdsMoveDown = 10322;
constexpr unsigned kSheetIdsAddSeparator = 10323;
constexpr unsigned kSheetIdsNewToolBar = 10324;
constexpr unsigned kSheetIdsReset = 10325;
constexpr unsigned kSheetIdsSeparator = 10327;
constexpr unsigned kSheetIdsPicture = 50250;
constexpr unsigned kSheetIdsOwnPicture = 50251;
constexpr unsigned kSheetIdsUserPicture = 50252;
constexpr unsigned kSheetIdsToolBarsPage = 50600;
constexpr unsigned kSheetIdsCommandsPage = 50601;
constexpr unsigned kSheetIdsKeyboardPage = 50602;
constexpr unsigned kSheetIdsToolBars = 50603;
constexpr unsigned kSheetIdsCurrentKeys = 50604;
constexpr unsigned kSheetIdsNewKey = 50605;
constexpr unsigned kSheetIdsAssignedTo = 50606;
constexpr unsigned kSheetIdsNotAssigned = 50607;
constexpr unsigned kSheetIdsAssign = 50608;
constexpr unsigned kSheetIdsResetAll = 50609;

// The buddy gets the focus when the label's mnemonic is pressed, if its text has one.
QLabel* SheetLabelFor(unsigned textId, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(LoadResString(textId), parent);
    label->setBuddy(buddy);
    return label;
}

// A column of push buttons, each running its action.
class SheetButtonColumn {
public:
    // Nothing connected through Add refers back to this helper, so it can be a local that goes
    // away while the buttons stay.
    SheetButtonColumn(QWidget* page, QVBoxLayout* column) : m_page(page), m_column(column) {}
    template <typename Slot>
    QPushButton* Add(unsigned textId, Slot&& slot) {
        auto* button = new QPushButton(LoadResString(textId), m_page);
        m_column->addWidget(button);
        // The page is the context of the connection, so the action can no longer run once the page
        // is gone.
        QObject::connect(button, &QPushButton::clicked, m_page, std::forward<Slot>(slot));
        return button;
    }

private:
    QWidget* m_page;
    QVBoxLayout* m_column;
};

// One key a sequence: the sheet takes single keys with their modifiers.
QKeySequence FirstKeyOf(const QKeySequence& typed) {
    // Ctrl+K followed by Ctrl+C gives just Ctrl+K. An empty sequence stays empty, and callers test
    // for that.
    return typed.isEmpty() ? QKeySequence() : QKeySequence(typed[0]);
}

}  // namespace

CQK2ToolbarCustomizeDialog::CQK2ToolbarCustomizeDialog(ToolbarCustomizeHost* host, QWidget* parent)
    : QDialog(parent), m_host(host), m_pages(new QTabWidget(this)) {
    setObjectName(QStringLiteral("ToolbarCustomizeDialog"));
    setWindowTitle(LoadResString(kSheetIdsTitle));
    // The tabs must be added in the order of the Page enum, because GetHelpId works from the tab
    // index.
    m_pages->addTab(MakeToolBarsPage(), LoadResString(kSheetIdsToolBarsPage));
    m_pages->addTab(MakeCommandsPage(), LoadResString(kSheetIdsCommandsPage));
    m_pages->addTab(MakeKeyboardPage(), LoadResString(kSheetIdsKeyboardPage));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowHelp(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    // This must wait until the first two pages exist: it fills the selectors on both and, through
    // FillButtons, the button and picture lists.
    FillToolBars(nullptr);
    // The change from no row to row 0 sends currentRowChanged, which fills the key list for the
    // first command.
    m_keyCommands->setCurrentRow(0);
}

CQK2ToolbarCustomizeDialog::~CQK2ToolbarCustomizeDialog() = default;

QWidget* CQK2ToolbarCustomizeDialog::MakeToolBarsPage() {
    auto* page = new QWidget(this);
    m_toolBarPage = new QListWidget(page);
    m_toolBarPage->setObjectName(QStringLiteral("ToolBarPageList"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(SheetLabelFor(kSheetIdsToolBars, m_toolBarPage, page), 0, 0);
    grid->addWidget(m_toolBarPage, 1, 0);
    auto* column = new QVBoxLayout;
    SheetButtonColumn actions(page, column);
    actions.Add(kSheetIdsNewToolBar, [this] { NewToolBar(); });
    actions.Add(kSheetIdsReset, [this] { ResetToolBar(); });
    column->addStretch();
    grid->addLayout(column, 1, 1);
    // The check shows and hides the toolbar.
    connect(m_toolBarPage, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const QList<QToolBar*> bars = m_host->GetToolBars();
        const int row = m_toolBarPage->row(item);
        // Row n of the list is toolbar n of the host. The host is asked anew each time, and a row
        // beyond its present toolbars is ignored.
        if (row >= 0 && row < bars.size()) {
            bars.at(row)->setVisible(item->checkState() == Qt::Checked);
        }
    });
    // The list is still empty here, so this does not run before MakeCommandsPage has made
    // m_toolBars.
    connect(m_toolBarPage, &QListWidget::currentRowChanged, this, [this](int row) {
        // List and combo choose for each other; comparing first ends the round trip.
        if (row >= 0 && m_toolBars->currentIndex() != row) {
            m_toolBars->setCurrentIndex(row);
        }
    });
    return page;
}

QWidget* CQK2ToolbarCustomizeDialog::MakeCommandsPage() {
    auto* page = new QWidget(this);
    m_toolBars = new QComboBox(page);
    m_buttons = new QListWidget(page);
    m_commands = new QListWidget(page);
    m_pictures = new QComboBox(page);
    m_pictures->setObjectName(QStringLiteral("ButtonPicture"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(SheetLabelFor(kSheetIdsToolBar, m_toolBars, page), 0, 0);
    grid->addWidget(m_toolBars, 0, 1, 1, 2);
    grid->addWidget(SheetLabelFor(kSheetIdsButtons, m_buttons, page), 1, 0);
    grid->addWidget(SheetLabelFor(kSheetIdsCommands, m_commands, page), 1, 2);
    grid->addWidget(m_buttons, 2, 0);
    grid->addWidget(m_commands, 2, 2);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(SheetLabelFor(kSheetIdsPicture, m_pictures, page));
    pictureRow->addWidget(m_pictures, 1);
    grid->addLayout(pictureRow, 3, 0);
    auto* column = new QVBoxLayout;
    SheetButtonColumn actions(page, column);
    actions.Add(kSheetIdsAdd, [this] { AddCommand(); });
    actions.Add(kSheetIdsRemove, [this] { RemoveButton(); });
    actions.Add(kSheetIdsMoveUp, [this] { MoveButton(-1); });
    actions.Add(kSheetIdsMoveDown, [this] { MoveButton(1); });
    actions.Add(kSheetIdsAddSeparator, [this] { AddSeparator(); });
    column->addStretch();
    grid->addLayout(column, 2, 1);

    // The offered commands are read once, when the page is made, and are not refilled later.
    for (const unsigned id : m_host->GetOfferedCommands()) {
        m_commands->addItem(MakeCommandItem(id));
    }
    connect(m_toolBars, &QComboBox::currentIndexChanged, this, [this](int row) {
        // A button row of the previous toolbar means nothing on the new one, so the choice goes
        // back to the first button.
        FillButtons(0);
        if (m_toolBarPage->currentRow() != row) {
            m_toolBarPage->setCurrentRow(row);
        }
    });
    connect(m_buttons, &QListWidget::currentRowChanged, this, [this] { FillPictures(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // FillPictures can set the row without writing a picture back to the host.
    connect(m_pictures, &QComboBox::activated, this, [this](int row) { SetButtonPicture(row); });
    return page;
}

QWidget* CQK2ToolbarCustomizeDialog::MakeKeyboardPage() {
    auto* page = new QWidget(this);
    m_keyCommands = new QListWidget(page);
    m_keys = new QListWidget(page);
    m_newKey = new QKeySequenceEdit(page);
    m_keyUser = new QLabel(page);
    auto* grid = new QGridLayout(page);
    grid->addWidget(SheetLabelFor(kSheetIdsCommands, m_keyCommands, page), 0, 0);
    grid->addWidget(m_keyCommands, 1, 0, 5, 1);
    grid->addWidget(SheetLabelFor(kSheetIdsCurrentKeys, m_keys, page), 0, 1);
    grid->addWidget(m_keys, 1, 1);
    grid->addWidget(SheetLabelFor(kSheetIdsNewKey, m_newKey, page), 2, 1);
    grid->addWidget(m_newKey, 3, 1);
    grid->addWidget(m_keyUser, 4, 1);
    auto* column = new QVBoxLayout;
    SheetButtonColumn actions(page, column);
    actions.Add(kSheetIdsAssign, [this] { AssignKey(); });
    actions.Add(kSheetIdsRemove, [this] { RemoveKey(); });
    actions.Add(kSheetIdsResetAll, [this] { ResetKeys(); });
    column->addStretch();
    grid->addLayout(column, 1, 2, 5, 1);

    for (const unsigned id : m_host->GetKeyCommands()) {
        m_keyCommands->addItem(MakeCommandItem(id));
    }
    connect(m_keyCommands, &QListWidget::currentRowChanged, this, [this] { FillKeys(); });
    // ShowKeyUser just sets the label from the edit's present state, so it does no harm that both
    // signals may call it for one key.
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, [this] { ShowKeyUser(); });
    // The edit tells of its key only when it stops listening; its text shows each key at once.
    if (auto* typed = m_newKey->findChild<QLineEdit*>()) {
        connect(typed, &QLineEdit::textChanged, this, [this] { ShowKeyUser(); });
    }
    return page;
}

// The item returned belongs to no list yet; the caller's addItem hands it over. The id is kept
// under Qt::UserRole, where AddCommand and GetKeyCommand read it back, so both sides must use the
// same role.
QListWidgetItem* CQK2ToolbarCustomizeDialog::MakeCommandItem(unsigned id) const {
    auto* item = new QListWidgetItem(id == 0 ? LoadResString(kSheetIdsSeparator)
                                             : m_host->GetOfferedCommandTip(id));
    item->setIcon(m_host->GetOfferedCommandIcon(id));
    item->setData(Qt::UserRole, id);
    return item;
}

// The tab index is added to the first topic: the commands page has index 1 and gives 480 + 1 =
// 481. An index outside the three pages, such as -1 for no tab, gives 0.
unsigned CQK2ToolbarCustomizeDialog::GetHelpId() const {
    const int page = m_pages->currentIndex();
    return page >= kToolBarsPage && page <= kKeyboardPage
               ? kFirstHelpId + static_cast<unsigned>(page)
               : 0;
}

void CQK2ToolbarCustomizeDialog::ShowHelp() {
    if (const unsigned id = GetHelpId(); id != 0) {
        m_host->ShowCustomizeHelp(id);
    }
}

void CQK2ToolbarCustomizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event also comes when a minimised window is restored. The scope is then still held,
    // because hideEvent kept it, and must not be made a second time.
    if (!m_customizing) {
        m_customizing.emplace();
    }
}

void CQK2ToolbarCustomizeDialog::hideEvent(QHideEvent* event) {
    // A minimised main window hides the sheet too; customising goes on.
    if (!event->spontaneous() && m_customizing) {
        // The scope ends before the host is told, so OnCustomizeSheetClosed runs when this dialog
        // no longer holds customise mode.
        m_customizing.reset();
        m_host->OnCustomizeSheetClosed();
    }
    QDialog::hideEvent(event);
}

void CQK2ToolbarCustomizeDialog::keyPressEvent(QKeyEvent* event) {
    // F1 asks for the page's help, except while a key is being typed for a command.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier &&
        !m_newKey->hasFocus()) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- toolbars

QToolBar* CQK2ToolbarCustomizeDialog::GetCurrentToolBar() const {
    // The combo's index is checked against the toolbars the host has now. No choice, or an index
    // past the end, gives null, and the editing methods then do nothing.
    const QList<QToolBar*> bars = m_host->GetToolBars();
    const int index = m_toolBars->currentIndex();
    return index >= 0 && index < bars.size() ? bars.at(index) : nullptr;
}

// Rebuilds both toolbar selectors and chooses current, or the first toolbar when current is null.
// Signals are blocked meanwhile: otherwise setting the check marks would run the itemChanged
// handler and show or hide toolbars, and the two selectors would drive each other while half
// filled.
void CQK2ToolbarCustomizeDialog::FillToolBars(const QToolBar* current) {
    const QSignalBlocker blockCombo(m_toolBars);
    const QSignalBlocker blockList(m_toolBarPage);
    m_toolBars->clear();
    m_toolBarPage->clear();
    const QList<QToolBar*> bars = m_host->GetToolBars();
    for (const QToolBar* bar : bars) {
        m_toolBars->addItem(bar->windowTitle());
        auto* item = new QListWidgetItem(bar->windowTitle(), m_toolBarPage);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // isVisibleTo asks whether the bar would show if the parent window did, so a main window
        // that is hidden for the moment does not uncheck its bars.
        item->setCheckState(bar->isVisibleTo(parentWidget()) ? Qt::Checked : Qt::Unchecked);
    }
    // A toolbar that the host does not list gives -1, which leaves nothing chosen.
    const int row = current != nullptr ? static_cast<int>(bars.indexOf(current)) : 0;
    m_toolBars->setCurrentIndex(row);
    m_toolBarPage->setCurrentRow(row);
    // The blocked signals would have led here, so the buttons are filled by hand.
    FillButtons(0);
}

void CQK2ToolbarCustomizeDialog::NewToolBar() {
    if (QToolBar* bar = m_host->CreateUserToolBar()) {
        // The new toolbar becomes the chosen one, so the next command added goes to it.
        FillToolBars(bar);
    }
}

// The button for this is on the toolbars page, yet the toolbar comes from the combo on the
// commands page; the linked selection keeps the two alike.
void CQK2ToolbarCustomizeDialog::ResetToolBar() {
    if (QToolBar* bar = GetCurrentToolBar()) {
        m_host->ResetToolBar(bar);
        FillButtons(0);
    }
}

// ---- commands

void CQK2ToolbarCustomizeDialog::FillButtons(int row) {
    // Fills the list with one row for each button, in the host's order. The other methods use the
    // row as the button's position, so no button may be left out here.
    m_buttons->clear();
    if (const QToolBar* bar = GetCurrentToolBar()) {
        const std::vector<unsigned> ids = m_host->GetToolBarButtonIds(bar);
        const QList<QImage>& images = m_host->GetUserToolbarImages();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            QListWidgetItem* item = MakeCommandItem(ids[i]);
            // The row shows the picture the button shows.
            const int image = m_host->GetButtonUserImage(bar, static_cast<int>(i));
            // An index outside the user images, such as a negative one, leaves the icon of the
            // command itself.
            if (image >= 0 && image < images.size()) {
                item->setIcon(QIcon(QPixmap::fromImage(images.at(image))));
            }
            m_buttons->addItem(item);
        }
    }
    // A row past the end falls back to the last button: when row 4 of five buttons was removed,
    // four remain and min(4, 3) chooses row 3. An empty list gives -1, no choice.
    m_buttons->setCurrentRow(std::min(row, m_buttons->count() - 1));
    // Called directly as well, since setCurrentRow sends no signal when the row stays the same, as
    // in a list that stays empty.
    FillPictures();
}

void CQK2ToolbarCustomizeDialog::FillPictures() {
    const QSignalBlocker block(m_pictures);
    m_pictures->clear();
    const QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    // The code below uses bar and row without a check of its own, so it depends on a false answer
    // here for a null bar or a row of -1.
    const bool takes = m_host->CanTakeUserImage(bar, row);
    m_pictures->setEnabled(takes);
    if (!takes) {
        return;
    }
    const unsigned id = m_host->GetToolBarButtonIds(bar).at(static_cast<std::size_t>(row));
    m_pictures->addItem(m_host->GetOfferedCommandIcon(id), LoadResString(kSheetIdsOwnPicture));
    const QList<QImage>& images = m_host->GetUserToolbarImages();
    for (int i = 0; i < images.size(); ++i) {
        m_pictures->addItem(QIcon(QPixmap::fromImage(images.at(i))),
                            LoadResString(kSheetIdsUserPicture).arg(i + 1));
    }
    // Row 0 is the command's own picture, so user image n is at row n + 1: image 2 is at row 3,
    // and -1, no user image, is at row 0.
    m_pictures->setCurrentIndex(m_host->GetButtonUserImage(bar, row) + 1);
}

// Takes back the shift made in FillPictures: row 3 sends image 2 and row 0 sends -1. When the host
// agrees, the buttons are refilled with the same one chosen, so that its new picture shows; when
// it refuses, the lists stay as they are.
void CQK2ToolbarCustomizeDialog::SetButtonPicture(int row) {
    QToolBar* bar = GetCurrentToolBar();
    const int button = m_buttons->currentRow();
    if (bar != nullptr && m_host->SetButtonUserImage(bar, button, row - 1)) {
        FillButtons(button);
    }
}

// The common end of adding, removing and moving. The host gets the whole new id list, and the rows
// are then read back from it, so the list shows what the host holds rather than what was asked
// for.
void CQK2ToolbarCustomizeDialog::Apply(const std::vector<unsigned>& ids, int row) {
    if (QToolBar* bar = GetCurrentToolBar()) {
        m_host->SetToolBarButtons(bar, ids);
        FillButtons(row);
    }
}

void CQK2ToolbarCustomizeDialog::AddCommand() {
    if (const QListWidgetItem* chosen = m_commands->currentItem()) {
        InsertButton(chosen->data(Qt::UserRole).toUInt());
    }
}

void CQK2ToolbarCustomizeDialog::AddSeparator() {
    InsertButton(0);
}

void CQK2ToolbarCustomizeDialog::InsertButton(unsigned id) {
    const QToolBar* bar = GetCurrentToolBar();
    if (bar == nullptr) {
        return;
    }
    std::vector<unsigned> ids = m_host->GetToolBarButtonIds(bar);
    // After the chosen button, or at the end.
    const int at =
        m_buttons->currentRow() < 0 ? static_cast<int>(ids.size()) : m_buttons->currentRow() + 1;
    // With row 1 chosen among four buttons, at is 2 and the new button becomes the third. It is
    // then the chosen one, so several commands added in turn stand in that order. With nothing
    // chosen, at is 4, the end.
    ids.insert(ids.begin() + at, id);
    Apply(ids, at);
}

void CQK2ToolbarCustomizeDialog::RemoveButton() {
    const QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    if (bar == nullptr || row < 0) {
        return;
    }
    std::vector<unsigned> ids = m_host->GetToolBarButtonIds(bar);
    ids.erase(ids.begin() + row);
    // The same row now holds the button that followed, so removing again goes on with the next
    // one. FillButtons corrects the row when the last button was removed.
    Apply(ids, row);
}

void CQK2ToolbarCustomizeDialog::MoveButton(int step) {
    const QToolBar* bar = GetCurrentToolBar();
    const int row = m_buttons->currentRow();
    if (bar == nullptr || row < 0) {
        return;
    }
    std::vector<unsigned> ids = m_host->GetToolBarButtonIds(bar);
    const int to = row + step;
    // The first button cannot go up nor the last one down; nothing is sent to the host then.
    if (to < 0 || to >= static_cast<int>(ids.size())) {
        return;
    }
    // Swapping neighbours equals moving the button, as the page's two buttons pass a step of -1 or
    // 1.
    std::swap(ids[static_cast<std::size_t>(row)], ids[static_cast<std::size_t>(to)]);
    // The choice goes along with the button, so it can be moved on by pressing again.
    Apply(ids, to);
}

// ---- keyboard

unsigned CQK2ToolbarCustomizeDialog::GetKeyCommand() const {
    // 0 means that no command is chosen, and the callers below stop on it.
    const QListWidgetItem* item = m_keyCommands->currentItem();
    return item != nullptr ? item->data(Qt::UserRole).toUInt() : 0;
}

// Row n of the list is key n in the host's list for the command; RemoveKey relies on that order.
void CQK2ToolbarCustomizeDialog::FillKeys() {
    m_keys->clear();
    if (const unsigned id = GetKeyCommand(); id != 0) {
        for (const QKeySequence& key : m_host->GetCommandKeys(id)) {
            m_keys->addItem(key.toString(QKeySequence::NativeText));
        }
    }
    m_keys->setCurrentRow(0);
    // The owner of the key still in the edit may have changed with the keys, so the label is
    // renewed too.
    ShowKeyUser();
}

void CQK2ToolbarCustomizeDialog::ShowKeyUser() {
    const QKeySequence key = FirstKeyOf(m_newKey->keySequence());
    if (key.isEmpty()) {
        m_keyUser->clear();
        return;
    }
    // 0 means that no command has the key.
    const unsigned user = m_host->GetCommandOfKey(key);
    m_keyUser->setText(
        user == 0 ? LoadResString(kSheetIdsNotAssigned)
                  : LoadResString(kSheetIdsAssignedTo).arg(m_host->GetOfferedCommandTip(user)));
}

void CQK2ToolbarCustomizeDialog::AssignKey() {
    const unsigned id = GetKeyCommand();
    const QKeySequence key = FirstKeyOf(m_newKey->keySequence());
    if (id == 0 || key.isEmpty()) {
        return;
    }
    // A key starts one command: it leaves the one it had.
    if (const unsigned user = m_host->GetCommandOfKey(key); user != 0 && user != id) {
        // The key is taken from its old command before the new one gets it, so the host is never
        // told to give it to both.
        QList<QKeySequence> keys = m_host->GetCommandKeys(user);
        keys.removeAll(key);
        m_host->SetCommandKeys(user, keys);
    }
    QList<QKeySequence> keys = m_host->GetCommandKeys(id);
    // A key that the command already has is not added twice, but the edit is still cleared as
    // after an assignment.
    if (!keys.contains(key)) {
        keys.append(key);
        m_host->SetCommandKeys(id, keys);
    }
    m_newKey->clear();
    FillKeys();
}

void CQK2ToolbarCustomizeDialog::RemoveKey() {
    const unsigned id = GetKeyCommand();
    const int row = m_keys->currentRow();
    QList<QKeySequence> keys = m_host->GetCommandKeys(id);
    // The row is compared with the keys the host has now, not with the rows shown.
    if (id == 0 || row < 0 || row >= keys.size()) {
        return;
    }
    keys.removeAt(row);
    m_host->SetCommandKeys(id, keys);
    FillKeys();
}

void CQK2ToolbarCustomizeDialog::ResetKeys() {
    m_host->ResetKeys();
    FillKeys();
}
