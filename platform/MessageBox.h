#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// Answer codes, as the Windows message box returns them.
enum MessageBoxAnswer : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

// Style bits in the Windows layout: one button set, one icon, the default
// button and modality, OR-ed together.
namespace mb {
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kAbortRetryIgnore = 0x2;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kRetryCancel = 0x5;
constexpr unsigned kButtonMask = 0xF;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kDefButton1 = 0x000;
constexpr unsigned kDefButton2 = 0x100;
constexpr unsigned kDefButton3 = 0x200;
constexpr unsigned kDefButtonMask = 0xF00;
constexpr unsigned kSystemModal = 0x1000;
}  // namespace mb

// What a box would show; a test hook gets it instead of a window.
struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned style = 0;

    unsigned Buttons() const { return style & mb::kButtonMask; }
    unsigned Icon() const { return style & mb::kIconMask; }
    // The answer of the default button (the first button when the style
    // names a button the set does not have).
    int DefaultAnswer() const;
    // The answers of the buttons, left to right.
    QList<int> Answers() const;
};

// Modal message boxes on QMessageBox, answering the Windows codes.
class MessageBox {
public:
    // style: mb:: bits. An empty caption shows the program's name.
    static int Show(QWidget* parent, const QString& text, const QString& caption, unsigned style);

    static int Question(QWidget* parent, const QString& text, unsigned buttons = mb::kYesNo,
                        unsigned defaultButton = mb::kDefButton1);
    static int Warning(QWidget* parent, const QString& text, unsigned buttons = mb::kOk,
                       unsigned defaultButton = mb::kDefButton1);
    static int Error(QWidget* parent, const QString& text, unsigned buttons = mb::kOk,
                     unsigned defaultButton = mb::kDefButton1);
    // Tells the user that a command or dialog does not work yet.
    static int NotAvailable(QWidget* parent);
    static int NotAvailable(QWidget* parent, const QString& name);
    static int Information(QWidget* parent, const QString& text, unsigned buttons = mb::kOk,
                           unsigned defaultButton = mb::kDefButton1);

    // While a hook is set, boxes are not shown: the hook answers them.
    using Hook = std::function<int(const MessageBoxRequest&)>;
    static void SetHook(Hook hook);
    static bool HasHook();
};

// Sets a hook for the life of a scope (tests).
class ScopedMessageBoxHook {
public:
    explicit ScopedMessageBoxHook(MessageBox::Hook hook) { MessageBox::SetHook(std::move(hook)); }
    ~ScopedMessageBoxHook() { MessageBox::SetHook(nullptr); }
    ScopedMessageBoxHook(const ScopedMessageBoxHook&) = delete;
    ScopedMessageBoxHook& operator=(const ScopedMessageBoxHook&) = delete;
};

// Answers every box without showing it and keeps what each would have shown:
// the answers given in turn first, then the fixed answer (tests).
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int fixedAnswer = kIdOk)
        : answer(fixedAnswer), m_hook([this](const MessageBoxRequest& request) {
              boxes.append(request);
              return boxes.size() <= answers.size() ? answers.at(boxes.size() - 1) : answer;
          }) {}

    QStringList Texts() const {
        QStringList texts;
        for (const MessageBoxRequest& request : boxes) {
            texts.append(request.text);
        }
        return texts;
    }

    QList<MessageBoxRequest> boxes;
    int answer;
    QList<int> answers;

private:
    ScopedMessageBoxHook m_hook;
};

}  // namespace platform
