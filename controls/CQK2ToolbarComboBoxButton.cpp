/*
 * Puts a combo box on a toolbar as a widget action and lets its right edge be dragged to a new
 * width in customise mode. createWidget makes the combo and installs the action as event filter on
 * it and its line edit; eventFilter then decides whether an event resizes, is swallowed or goes
 * through. The width lives in the action, so it can be set before there is a combo.
 */
#include "controls/CQK2ToolbarComboBoxButton.h"

#include "platform/ToolBarCustomizeMode.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>

#include <algorithm>

CQK2ToolbarComboBoxButton::CQK2ToolbarComboBoxButton(unsigned commandId, int width, QObject* parent)
    : QWidgetAction(parent), m_commandId(commandId), m_width(width) {}

CQK2ToolbarComboBoxButton::~CQK2ToolbarComboBoxButton() = default;

// A width out of range is refused and changes nothing; it is not clamped here.
bool CQK2ToolbarComboBoxButton::SetWidth(int width) {
    if (width < kMinWidth || width > kMaxWidth) {
        return false;
    }
    m_width = width;
    if (m_combo != nullptr) {
        m_combo->setFixedWidth(width);
    }
    return true;
}

// Also false without a combo or when its parent is no toolbar; eventFilter then blocks input as on
// a vertical bar.
bool CQK2ToolbarComboBoxButton::IsOnHorizontalBar() const {
    const auto* bar =
        m_combo != nullptr ? qobject_cast<const QToolBar*>(m_combo->parentWidget()) : nullptr;
    return bar != nullptr && bar->orientation() == Qt::Horizontal;
}

bool CQK2ToolbarComboBoxButton::Repaint() {
    if (m_combo == nullptr) {
        return false;
    }
    m_combo->repaint();
    return true;
}

QComboBox* CQK2ToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    return new QComboBox(parent);
}

QWidget* CQK2ToolbarComboBoxButton::createWidget(QWidget* parent) {
    // One combo a button: the program puts each button on one bar.
    if (m_combo != nullptr) {
        return nullptr;
    }
    QComboBox* combo = CreateCombo(parent);
    if (combo == nullptr) {
        return nullptr;
    }
    m_combo = combo;
    combo->setFixedWidth(m_width);
    combo->setToolTip(toolTip());
    combo->installEventFilter(this);
    // The edge shows it can be dragged while customising.
    combo->setMouseTracking(true);
    // The line edit of an editable combo receives its own mouse and key events, which a filter on
    // the combo alone would miss.
    if (combo->lineEdit() != nullptr) {
        combo->lineEdit()->installEventFilter(this);
    }
    OnChangeParentWnd();
    return combo;
}

// True for every mouse event listed, on the edge or not, so that a click in customise mode never
// opens the combo.
bool CQK2ToolbarComboBoxButton::ResizeByMouse(QEvent& event) {
    // The strip at the right edge that takes the drag.
    constexpr int kGrip = 5;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
    }
    const auto& mouse = static_cast<QMouseEvent&>(event);
    const int x = qRound(mouse.globalPosition().x());
    // Global coordinates are mapped to the combo because the event may come from the line edit. In
    // a combo 100 wide the grip starts at 95.
    const bool onEdge =
        m_combo->mapFromGlobal(mouse.globalPosition()).x() >= m_combo->width() - kGrip;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            // m_resizeFromX holds a value only during a drag and so doubles as the drag flag.
            if (mouse.button() == Qt::LeftButton && onEdge) {
                m_resizeFromX = x;
                m_resizeFromWidth = m_width;
            }
            return true;
        case QEvent::MouseMove:
            if (m_resizeFromX) {
                // Counted from the press, not from the last move: pressed at 300 with width 100, a
                // move to 320 asks for 120. The clamp holds the width at the limit, where SetWidth
                // would refuse it.
                SetWidth(std::clamp(m_resizeFromWidth + x - *m_resizeFromX, kMinWidth, kMaxWidth));
            }
            if (m_resizeFromX || onEdge) {
                m_combo->setCursor(Qt::SizeHorCursor);
            } else {
                m_combo->unsetCursor();
            }
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            m_resizeFromX.reset();
            return true;
        default:
            return false;
    }
}

bool CQK2ToolbarComboBoxButton::eventFilter(QObject* watched, QEvent* event) {
    const bool ours = m_combo != nullptr && (watched == m_combo || watched == m_combo->lineEdit());
    if (ours && platform::ToolBarCustomizeMode::IsOn() && ResizeByMouse(*event)) {
        return true;
    }
    // In customise mode moves have already been consumed above, so this removes a resize cursor
    // left over from it.
    if (ours && !m_resizeFromX && event->type() == QEvent::MouseMove &&
        m_combo->cursor().shape() == Qt::SizeHorCursor) {
        m_combo->unsetCursor();
    }
    if (ours && !IsOnHorizontalBar()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::Wheel:
                return true;
            default:
                break;
        }
    }
    return QWidgetAction::eventFilter(watched, event);
}
