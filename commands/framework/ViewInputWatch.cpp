/*
 * Records whether view input was delivered while at least one watch is open. A watch's constructor
 * and destructor raise and lower a depth counter in one application-wide event filter; while the
 * depth is above zero the filter sets a flag on matching events, and IsViewInputQueueIdle reads
 * that flag. The flag is sticky: once set, it stays so until the next outermost watch opens.
 */
#include "commands/framework/ViewInputWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

namespace {

class ViewInputFilter : public QObject {
public:
    // The one filter, on the current application; null without one.
    static ViewInputFilter* Instance() {
        // Created once and never deleted. A QCoreApplication that replaces an earlier one gets the
        // filter installed anew, because m_application no longer matches it.
        static auto* filter = new ViewInputFilter();
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) {
            return nullptr;
        }
        if (filter->m_application != application) {
            application->installEventFilter(filter);
            filter->m_application = application;
        }
        return filter;
    }

    void Begin() {
        // Just the step from depth 0 to 1 clears the flags, so an inner watch cannot wipe out
        // input the outer computation has yet to notice.
        if (m_depth++ == 0) {
            m_interrupted = false;
            m_keySeen = false;
        }
    }
    void End() {
        // A watch opened before the application existed never reached Begin, so its End must not
        // take the depth below zero.
        if (m_depth > 0) {
            --m_depth;
        }
    }
    bool IsIdle() const { return m_depth == 0 || !m_interrupted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_depth > 0) {
            switch (event->type()) {
                case QEvent::MouseMove:
                case QEvent::Wheel:
                case QEvent::UpdateRequest:
                case QEvent::Paint:
                    m_interrupted = true;
                    break;
                case QEvent::KeyPress:
                    // Only the first key counts: what follows another key
                    // waits behind it anyway.
                    if (!m_keySeen) {
                        m_keySeen = true;
                        const int key = static_cast<const QKeyEvent*>(event)->key();
                        m_interrupted = m_interrupted || key == Qt::Key_PageUp ||
                                        key == Qt::Key_PageDown || key == Qt::Key_Left ||
                                        key == Qt::Key_Up || key == Qt::Key_Right ||
                                        key == Qt::Key_Down;
                    }
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ViewInputFilter() = default;

    // Null again once that application is gone.
    QPointer<QCoreApplication> m_application;
    int m_depth = 0;
    bool m_interrupted = false;
    bool m_keySeen = false;
};

}  // namespace

ViewInputWatch::ViewInputWatch() {
    if (ViewInputFilter* filter = ViewInputFilter::Instance()) {
        filter->Begin();
    }
}

ViewInputWatch::~ViewInputWatch() {
    if (ViewInputFilter* filter = ViewInputFilter::Instance()) {
        filter->End();
    }
}

int IsViewInputQueueIdle() {
    const ViewInputFilter* filter = ViewInputFilter::Instance();
    return filter == nullptr || filter->IsIdle() ? 1 : 0;
}
