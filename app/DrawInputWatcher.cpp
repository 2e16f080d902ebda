/*
 * Counts interrupting input through an event filter on the application, which sees events before
 * their receivers do. Key presses go into one member shared by the views, wheel turns and drags
 * into a dynamic property of the view concerned, and GetCount adds the two. IsInterrupting holds
 * the rule for what counts.
 */
#include "app/DrawInputWatcher.h"

#include "app/CQK2View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The view a widget belongs to, or null.
CQK2View* ViewOf(QObject* object) {
    for (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<CQK2View*>(widget)) {
            return view;
        }
    }
    return nullptr;
}

const char* const kCountProperty = "kestradDrawInputCount";

}  // namespace

// The filter is installed only here, so the first call of Instance has to come after the
// application object exists.
DrawInputWatcher::DrawInputWatcher() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

DrawInputWatcher& DrawInputWatcher::Instance() {
    // Never deleted, so it is not torn down among the static objects at exit.
    static DrawInputWatcher* watcher = new DrawInputWatcher();
    return *watcher;
}

bool DrawInputWatcher::IsInterrupting(QEvent::Type type, bool forThisView, bool viewHasMouse,
                                      int key) {
    switch (type) {
        case QEvent::Wheel:
            return forThisView;
        case QEvent::MouseMove:
            return viewHasMouse;
        case QEvent::KeyPress:
            return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left ||
                   key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
        default:
            return false;
    }
}

quint64 DrawInputWatcher::GetCount(const QWidget* view) const {
    // A view without the property yet yields 0. Both parts only grow, so a changed sum means new
    // input.
    return m_keyCount + (view != nullptr ? view->property(kCountProperty).toULongLong() : 0);
}

bool DrawInputWatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A key press is seen once per widget it travels through: count it at
        // the widget with the focus (or the one it was sent to when none has).
        QWidget* focus = QApplication::focusWidget();
        if (watched->isWidgetType() && (focus == nullptr || watched == focus) &&
            IsInterrupting(type, false, false, key->key())) {
            ++m_keyCount;
        }
    } else if (type == QEvent::Wheel || type == QEvent::MouseMove) {
        if (CQK2View* view = ViewOf(watched)) {
            const bool hasMouse =
                QWidget::mouseGrabber() == view ||
                (type == QEvent::MouseMove &&
                 static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton);
            // Events on a child widget also find the view through ViewOf, but only those delivered
            // to the view itself count, so one that travels up from a child is not counted twice.
            // A move with no button down and no grab is ignored.
            if (watched == view && IsInterrupting(type, true, hasMouse, 0)) {
                view->setProperty(kCountProperty, view->property(kCountProperty).toULongLong() + 1);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
