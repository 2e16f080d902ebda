#pragma once

#include <QMenuBar>

// The main window's menu bar. Its entries stay where they are: nothing can
// be dropped on it, and while the toolbars are customised it ignores the
// mouse, so that no entry is dragged away, edited or opened meanwhile.
class CQK2MenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit CQK2MenuBar(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
