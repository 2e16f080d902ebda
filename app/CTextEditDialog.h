#pragma once

#include <QDialog>
#include <QString>

class QMenu;
class QPlainTextEdit;
class QPushButton;
namespace QK2Command {
class ParameterHistory;
}

// The program's text input dialog: the paragraph text command, the text
// edit command and the property list's text rows edit a text in it. It
// offers the most recent texts of a value history and keeps the input
// method's open state in the options between uses, as far as the platform's
// input method lets it be told and seen.
//
// The caller sets the text, the history and whether an empty text is
// accepted, runs DoModal and, after OK, reads the text.
class CTextEditDialog : public QDialog {
    Q_OBJECT

public:
    // The controls' ids, also their object names.
    static constexpr int kIdText = 2474;
    static constexpr int kIdRecentTexts = 1079;
    static constexpr int kIdHelp = 57670;
    // The command ids of the recent-text entries, the newest first.
    static constexpr unsigned kIdFirstRecentText = 39572;
    static constexpr int kRecentTextCount = 10;

    explicit CTextEditDialog(QWidget* parent = nullptr);
    ~CTextEditDialog() override;

    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    // On (the default): OK takes an empty text.
    void SetEmptyAllowed(bool allowed) { m_allowEmpty = allowed; }
    bool IsEmptyAllowed() const { return m_allowEmpty; }
    // Where the recent texts come from and the accepted text goes; not
    // owned. Null: no recent texts.
    void SetHistory(QK2Command::ParameterHistory* history) { m_history = history; }
    // The input method's open state the dialog keeps and applies to its edit.
    bool IsImeOpen() const { return m_imeOpen; }

    // Fills the controls from the fields and runs the dialog:
    // platform::kIdOk or kIdCancel.
    int DoModal();

    QPlainTextEdit* GetEdit() const { return m_edit; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetRecentTextButton() const { return m_recentTexts; }
    // Null until DoModal finds a history.
    QMenu* GetRecentTextMenu() const { return m_menu; }

    // OK and Ctrl+Enter: an empty text that is not allowed keeps the dialog
    // open; the text is recorded in the history.
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    void OnTextChange();
    void OnTextSetFocus();
    void OnTextKillFocus();
    void OnInsertRecentText(int index);
    void WatchInputMethod(const QEvent& event);
    void SaveImeState();

    QString m_text;
    QPlainTextEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_recentTexts = nullptr;
    bool m_allowEmpty = true;
    QK2Command::ParameterHistory* m_history = nullptr;
    bool m_imeOpen = false;
    // What the typing since the edit got the focus showed of the input
    // method: -1 nothing, 0 keys came straight through, 1 it composed.
    int m_seenImeOpen = -1;
    QMenu* m_menu = nullptr;
};
