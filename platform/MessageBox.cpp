/*
 * Asks the user a question in a modal box and returns the answer as a kId value, converting to and
 * from Qt's standard buttons on the way. The helpers for each kind of message combine style bits
 * and end in Show(). There an installed hook answers first, then a pending quit answers without a
 * window, and a dialog is run when neither applies. The hook is a single slot shared by all
 * callers, so setting one affects every later box.
 */
#include "platform/MessageBox.h"

#include "platform/Application.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"

#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Being local to the function, the slot is built on first use and does not depend on the order of
// static initialization. An empty hook means none is installed.
MessageBox::Hook& CurrentHook() {
    static MessageBox::Hook hook;
    return hook;
}

QMessageBox::StandardButton ToStandardButton(int answer) {
    switch (answer) {
        case kIdOk:
            return QMessageBox::Ok;
        case kIdCancel:
            return QMessageBox::Cancel;
        case kIdAbort:
            return QMessageBox::Abort;
        case kIdRetry:
            return QMessageBox::Retry;
        case kIdIgnore:
            return QMessageBox::Ignore;
        case kIdYes:
            return QMessageBox::Yes;
        case kIdNo:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

// The fallback covers a result that matches no known button, such as NoButton when nothing was
// clicked.
int FromStandardButton(int button, int fallback) {
    switch (button) {
        case QMessageBox::Ok:
            return kIdOk;
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Abort:
            return kIdAbort;
        case QMessageBox::Retry:
            return kIdRetry;
        case QMessageBox::Ignore:
            return kIdIgnore;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        default:
            return fallback;
    }
}

QMessageBox::Icon ToIcon(unsigned icon) {
    switch (icon) {
        case mb::kIconError:
            return QMessageBox::Critical;
        case mb::kIconQuestion:
            return QMessageBox::Question;
        case mb::kIconWarning:
            return QMessageBox::Warning;
        case mb::kIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// What closing the window (Esc, the title bar) answers.
int EscapeAnswer(const QList<int>& answers) {
    // Cancel comes first, then a sole button, then No. Abort/Retry/Ignore has none of these and
    // yields its last entry, Ignore.
    if (answers.contains(kIdCancel)) {
        return kIdCancel;
    }
    if (answers.size() == 1) {
        return answers.front();
    }
    return answers.contains(kIdNo) ? kIdNo : answers.back();
}

}  // namespace

// The order matters: DefaultAnswer() indexes into this list and EscapeAnswer() may take its last
// entry. An unknown button set becomes OK alone, so the list is never empty, which front() and
// back() rely on.
QList<int> MessageBoxRequest::Answers() const {
    switch (Buttons()) {
        case mb::kOkCancel:
            return {kIdOk, kIdCancel};
        case mb::kAbortRetryIgnore:
            return {kIdAbort, kIdRetry, kIdIgnore};
        case mb::kYesNoCancel:
            return {kIdYes, kIdNo, kIdCancel};
        case mb::kYesNo:
            return {kIdYes, kIdNo};
        case mb::kRetryCancel:
            return {kIdRetry, kIdCancel};
        default:
            return {kIdOk};
    }
}

int MessageBoxRequest::DefaultAnswer() const {
    const QList<int> answers = Answers();
    // The shift turns the style bits into a list index: a masked value of 0x100 gives 1, which is
    // No in a yes/no box. 0x200 gives 2, past the end of that list, so Yes is used.
    const auto index = static_cast<qsizetype>((style & mb::kDefButtonMask) >> 8);
    return index < answers.size() ? answers.at(index) : answers.front();
}

int MessageBox::Show(QWidget* parent, const QString& text, const QString& caption, unsigned style) {
    MessageBoxRequest request{text, caption, style};
    // Filled in before the hook runs, so a hook sees the same caption as the dialog would show.
    if (request.caption.isEmpty()) {
        request.caption = QGuiApplication::applicationDisplayName();
    }
    if (CurrentHook()) {
        return CurrentHook()(request);
    }
    // The program is ending: nobody is there to answer.
    if (const Application* app = Application::Current(); app != nullptr && app->IsQuitRequested()) {
        // A yes/no box has no Cancel and gives its default button here, so the default a caller
        // picks is also the answer during shutdown.
        return request.Answers().contains(kIdCancel) ? int(kIdCancel) : request.DefaultAnswer();
    }

    QMessageBox box(ToIcon(request.Icon()), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    const QList<int> answers = request.Answers();
    for (const int answer : answers) {
        box.addButton(ToStandardButton(answer));
    }
    box.setDefaultButton(ToStandardButton(request.DefaultAnswer()));
    // Set explicitly so that closing the window agrees with the fallback answer returned below.
    box.setEscapeButton(box.button(ToStandardButton(EscapeAnswer(answers))));
    // Without a parent there is no window to be modal to, so the box blocks the whole application.
    if ((style & mb::kSystemModal) != 0 || parent == nullptr) {
        box.setWindowModality(Qt::ApplicationModal);
    }
    box.exec();
    return FromStandardButton(box.standardButton(box.clickedButton()), EscapeAnswer(answers));
}

int MessageBox::Question(QWidget* parent, const QString& text, unsigned buttons,
                         unsigned defaultButton) {
    // The empty caption makes Show() use the application's display name.
    return Show(parent, text, {}, mb::kIconQuestion | buttons | defaultButton);
}

int MessageBox::Warning(QWidget* parent, const QString& text, unsigned buttons,
                        unsigned defaultButton) {
    return Show(parent, text, {}, mb::kIconWarning | buttons | defaultButton);
}

int MessageBox::Error(QWidget* parent, const QString& text, unsigned buttons,
                      unsigned defaultButton) {
    return Show(parent, text, {}, mb::kIconError | buttons | defaultButton);
}

int MessageBox::NotAvailable(QWidget* parent) {
    return Information(parent, LoadResString(kIdsNotAvailableYet));
}

int MessageBox::NotAvailable(QWidget* parent, const QString& name) {
    // The loaded string needs a place marker such as %1, or the name does not appear.
    return Information(parent, LoadResString(kIdsNamedNotAvailableYet).arg(name));
}

int MessageBox::Information(QWidget* parent, const QString& text, unsigned buttons,
                            unsigned defaultButton) {
    return Show(parent, text, {}, mb::kIconInformation | buttons | defaultButton);
}

void MessageBox::SetHook(Hook hook) {
    // Replaces any earlier hook; passing an empty one brings the real dialogs back.
    CurrentHook() = std::move(hook);
}

bool MessageBox::HasHook() {
    return static_cast<bool>(CurrentHook());
}

}  // namespace platform
