/*
 * A pair of up and down buttons that change the number in a separate buddy edit. It is a spin box
 * with its own edit hidden, so Qt handles clicks and repeats and calls stepBy, which rewrites the
 * buddy's text and then emits deltaPos.
 */
#include "controls/CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QAbstractSpinBox(parent) {
    // The buddy edit takes the keys; the buttons only take clicks.
    setFocusPolicy(Qt::NoFocus);
    setAccelerated(true);
    lineEdit()->setReadOnly(true);
    lineEdit()->hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::stepBy(int steps) {
    if (steps == 0) {
        return;
    }
    if (m_buddy != nullptr) {
        bool ok = false;
        const int current = m_buddy->text().trimmed().toInt(&ok);
        const int low = std::min(m_lower, m_upper);
        const int high = std::max(m_lower, m_upper);
        // A range given backwards turns the direction round: with 0 to 10 one step up makes 5 into
        // 6, with 10 to 0 it makes 4. Text that is no number counts as 0, brought into the range.
        const int next = ok ? std::clamp(current + (m_upper >= m_lower ? steps : -steps), low, high)
                            : std::clamp(0, low, high);
        m_buddy->setText(QString::number(next));
    }
    // Sent even without a buddy or at a limit, with the sign reversed: one step up gives -1.
    Q_EMIT deltaPos(-steps);
}

QAbstractSpinBox::StepEnabled CSpinButtonCtrl::stepEnabled() const {
    // Both buttons stay active at the ends of the range, where stepBy clamps the value.
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

QSize CSpinButtonCtrl::sizeHint() const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp,
                                             this);
    const int height = QAbstractSpinBox::sizeHint().height();
    // The buttons and the frame around them.
    return {std::max(up.width(), 12) + 2 * style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth,
                                                                &option, this) + 2,
            height};
}

QSize CSpinButtonCtrl::minimumSizeHint() const {
    return sizeHint();
}
