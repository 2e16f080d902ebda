#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// A question box with a fourth answer, "Yes to all", for a run of questions
// of which the user wants to answer every remaining one with yes.
class CQK2MessageBox : public QDialog {
    Q_OBJECT

public:
    enum IconKind { kIconError = 0, kIconInformation = 1, kIconQuestion = 2 };
    // The answer of the "Yes to all" button (control 2436); the others answer
    // the Windows codes IDYES 6, IDNO 7 and, with Esc or the close box, IDCANCEL 2.
    static constexpr int kIdYesToAll = 110;
    static constexpr int kIdcYesToAll = 2436;

    explicit CQK2MessageBox(QWidget* parent = nullptr);
    ~CQK2MessageBox() override;

    // Any other kind shows no icon.
    void SetIconKind(int kind) { m_iconKind = kind; }
    int GetIconKind() const { return m_iconKind; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    const QString& GetCaption() const { return m_caption; }
    void SetMessageText(const QString& text) { m_messageText = text; }
    const QString& GetMessageText() const { return m_messageText; }

    // Shows the box and answers 6, 7, 110 or 2.
    int DoModal();

    // Puts the system icon of kind into label, or hides it for a kind without
    // one; the export result box shows its icon the same way.
    static void ShowKindIcon(QLabel* label, int kind);

    void reject() override;

private:
    void InitDialog();

    int m_iconKind = kIconQuestion;
    QString m_caption;
    QString m_messageText;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};
