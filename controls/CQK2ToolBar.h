#pragma once

#include <QList>
#include <QToolBar>

// The program's toolbar. Its buttons are actions carrying command ids; the
// rich ones (pickers, drop-downs) are widget actions of the bar.
class CQK2ToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CQK2ToolBar(const QString& title, QWidget* parent = nullptr);

    // The buttons of the bar of class T (the bar's own actions).
    template <class T>
    QList<T*> FindButtons() const {
        QList<T*> found;
        for (QAction* action : actions()) {
            if (auto* button = qobject_cast<T*>(action)) {
                found.append(button);
            }
        }
        return found;
    }
};
