#pragma once

#include <QLineEdit>

// An edit that performs the clipboard and undo keys itself (Ctrl+X, C, V,
// Z, Ctrl+Insert, Shift+Delete, Shift+Insert, Alt+Backspace) and consumes
// them, so that they never reach the window's shortcuts while it has the
// focus.
class CQK2Edit : public QLineEdit {
    Q_OBJECT

public:
    explicit CQK2Edit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Performs the edit's own key and answers true, or false for any other.
    bool PerformEditKey(const QKeyEvent* event, bool perform);
};
