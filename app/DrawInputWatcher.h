#pragma once

#include <QEvent>
#include <QObject>

class QWidget;

// Counts the input that makes a long redraw of a drawing view pointless: a
// wheel turn over the view, a mouse move while the view holds the mouse
// (a drag), and the paging and arrow keys. Qt has no way to peek at queued
// input, so the views compare the count at the start of a drawing with the
// count when the renderer asks whether to go on.
class DrawInputWatcher : public QObject {
    Q_OBJECT

public:
    // The one watcher, installed on the application on first use.
    static DrawInputWatcher& Instance();

    // The count of interrupting input for the view so far.
    quint64 GetCount(const QWidget* view) const;

    // Whether input of this kind ends a redraw of a view: forThisView says
    // the input is addressed to the view, viewHasMouse that the view holds
    // the mouse; key is the key of a key press.
    static bool IsInterrupting(QEvent::Type type, bool forThisView, bool viewHasMouse, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DrawInputWatcher();

    // Keys end the redraw of whatever view draws; wheels and drags only their own.
    quint64 m_keyCount = 0;
};
