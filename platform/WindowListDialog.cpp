/*
 * Shows the sub-windows of an MDI area in a list, where the user can activate one or save and
 * close several. Each list item carries its window's pointer, and the three actions get their
 * targets from the selected items through GetChosenWindows. Saving and closing then rebuild the
 * list with Fill, which keeps the selection, while UpdateButtons matches the buttons to it. Closed
 * windows are deleted later, so closing refills at once without them and again after each
 * deletion.
 */
#include "platform/WindowListDialog.h"

#include "platform/Application.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// The document a window shows: the documents know their frames.
Document* FindDocumentOf(const QMdiSubWindow* window) {
    const Application* app = Application::Current();
    if (app == nullptr) {
        return nullptr;
    }
    for (const MultiDocTemplate* docTemplate : app->GetDocTemplates()) {
        for (Document* document : docTemplate->GetDocuments()) {
            // The cast only fits the list's element type; the search compares pointers and does
            // not change the window.
            if (document->GetFrames().contains(const_cast<QMdiSubWindow*>(window))) {
                return document;
            }
        }
    }
    // A window that no document claims gives null, and SaveChosen passes over it.
    return nullptr;
}

}  // namespace

WindowListDialog::WindowListDialog(QMdiArea& area, QWidget* parent)
    : QDialog(parent), m_area(area) {
    setWindowTitle(LoadResString(kIdsWindowListTitle));
    auto* label = new QLabel(LoadResString(kIdsWindowListLabel), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("WindowList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label->setBuddy(m_list);
    m_activate = new QPushButton(LoadResString(kIdsWindowListActivate), this);
    m_activate->setObjectName(QStringLiteral("ActivateButton"));
    m_save = new QPushButton(LoadResString(kIdsWindowListSave), this);
    m_save->setObjectName(QStringLiteral("SaveButton"));
    m_closeWindows = new QPushButton(LoadResString(kIdsWindowListCloseWindows), this);
    m_closeWindows->setObjectName(QStringLiteral("CloseWindowsButton"));
    auto* ok = new QPushButton(LoadResString(kIdsWindowListOk), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ok, m_activate, m_save, m_closeWindows}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(label);
    listColumn->addWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_activate, &QPushButton::clicked, this, &WindowListDialog::Activate);
    connect(m_save, &QPushButton::clicked, this, &WindowListDialog::SaveChosen);
    connect(m_closeWindows, &QPushButton::clicked, this, &WindowListDialog::CloseChosen);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &WindowListDialog::UpdateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &WindowListDialog::Activate);
    // Fill ends in UpdateButtons, which uses the list and three of the buttons, so all of them
    // must exist by now.
    Fill();
    // Half again as wide as the layout asks for: a hint of 400 becomes 600.
    resize(sizeHint().width() * 3 / 2, sizeHint().height());
}

void WindowListDialog::Fill(const QList<QMdiSubWindow*>& closed) {
    // The chosen windows stay chosen; the first time, the active one is.
    QList<QMdiSubWindow*> chosen = GetChosenWindows();
    if (m_list->count() == 0 && m_area.activeSubWindow() != nullptr) {
        chosen.append(m_area.activeSubWindow());
    }
    // Clearing deletes the items and their selection with them, which is why the chosen windows
    // are collected first.
    m_list->clear();
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        // A closed window lingers until the event loop deletes it.
        if (closed.contains(window)) {
            continue;
        }
        // Passing m_list puts the item in the list at once; setSelected has no effect on an item
        // outside one.
        auto* item = new QListWidgetItem(window->windowTitle(), m_list);
        item->setIcon(window->windowIcon());
        // GetChosenWindows reads this role back as a QObject pointer and casts it down to the
        // window.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(window)));
        item->setSelected(chosen.contains(window));
        if (chosen.contains(window) && m_list->currentItem() == nullptr) {
            // The first chosen window becomes the current item. The Current flag alone moves the
            // keyboard position and leaves the selection as it is, so the other chosen items stay
            // selected.
            m_list->setCurrentItem(item, QItemSelectionModel::Current);
        }
    }
    // Called directly as well, because a refill that selects nothing may not emit
    // itemSelectionChanged.
    UpdateButtons();
}

void WindowListDialog::UpdateButtons() {
    const int chosen = static_cast<int>(m_list->selectedItems().size());
    // One selected item enables all three buttons, three items only saving and closing, and none
    // disables them all.
    m_activate->setEnabled(chosen == 1);
    m_save->setEnabled(chosen > 0);
    m_closeWindows->setEnabled(chosen > 0);
}

QList<QMdiSubWindow*> WindowListDialog::GetChosenWindows() const {
    QList<QMdiSubWindow*> windows;
    for (const QListWidgetItem* item : m_list->selectedItems()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>());
            window != nullptr && m_area.subWindowList().contains(window)) {
            windows.append(window);
        }
    }
    return windows;
}

void WindowListDialog::Activate() {
    const QList<QMdiSubWindow*> windows = GetChosenWindows();
    // A double-click comes here whatever the selection is, so the state of the button is not
    // enough to guarantee a single window.
    if (windows.size() != 1) {
        return;
    }
    m_area.setActiveSubWindow(windows.front());
    accept();
}

void WindowListDialog::SaveChosen() {
    // A document shown in several chosen windows is saved once.
    QList<Document*> saved;
    for (const QMdiSubWindow* window : GetChosenWindows()) {
        Document* document = FindDocumentOf(window);
        if (document == nullptr || saved.contains(document)) {
            continue;
        }
        // Noted by document, not by window: with two chosen windows on one document, the second is
        // skipped.
        saved.append(document);
        if (!document->DoFileSave()) {
            // Cancelled or failed (the document said why): stop there.
            break;
        }
    }
    // Runs after a stopped save too, since documents saved before it may have changed their window
    // titles.
    Fill();
}

void WindowListDialog::CloseChosen() {
    // Each window may ask its question and stay; the list then shows what is
    // still open.
    QList<QMdiSubWindow*> closed;
    for (const QPointer<QMdiSubWindow> window : GetChosenWindows()) {
        // close() returns false when the window refuses, and such a window stays in the list.
        if (window != nullptr && window->close()) {
            closed.append(window.data());
            // The windows left renumber once this one is gone.
            connect(
                window.data(), &QObject::destroyed, this, [this] { Fill(); }, Qt::QueuedConnection);
        }
    }
    Fill(closed);
}

}  // namespace platform
