#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// Reports a written export file and, for a PDF, offers to open it. Only a
// person at the screen can dismiss it: the title varies, the first button's
// window text is random and its label is painted, a click counts only with
// the pointer over the button, and Esc, the close box and a default button do
// nothing. Enter on a focused button and the labels' mnemonics work.
class CTqExportMessageBox : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdFirstButton = 2700;
    static constexpr int kIdSecondButton = 2701;

    explicit CTqExportMessageBox(QWidget* parent = nullptr);
    ~CTqExportMessageBox() override;

    // Kinds as for CQK2MessageBox: 0 error, 1 information, 2 question, any
    // other value no icon.
    void SetIconKind(int kind) { m_iconKind = kind; }
    void SetMessageText(const QString& text) { m_messageText = text; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    // The written file's name, shown in brackets after the caption.
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // May mark a mnemonic with "&".
    void SetFirstLabel(const QString& label) { m_firstLabel = label; }
    // Empty leaves the box with its first button only.
    void SetSecondLabel(const QString& label) { m_secondLabel = label; }

    // Shows the box; answers kIdFirstButton or kIdSecondButton.
    int DoModal();

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The number that picks the title's brackets; drawn afresh for each box.
    virtual unsigned DrawTitleNumber() const;

private:
    void InitDialog();
    void PlaceButtons();
    void OnButtonClicked(QPushButton* button, int id);
    // The button id whose mnemonic the key event is, or 0.
    int MnemonicAnswer(const QKeyEvent* event) const;
    void PaintFirstButton();

    int m_iconKind = 1;
    QString m_messageText;
    QString m_caption;
    QString m_fileName;
    QString m_firstLabel;
    QString m_secondLabel;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_firstButton = nullptr;
    QPushButton* m_secondButton = nullptr;
};
