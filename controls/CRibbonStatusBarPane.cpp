/*
 * A label whose preferred width can come from a sample string and which reports left clicks unless
 * it is static. The size hints feed the layout, while paintEvent takes over from QLabel just for
 * text in a colour of its own, cutting it to the pane's width.
 */
#include "controls/CRibbonStatusBarPane.h"

#include "core/vivoru/view/RenderStyle.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

CRibbonStatusBarPane::CRibbonStatusBarPane(unsigned commandId, const QString& text, bool isStatic,
                                           const QIcon& icon, const QString& widthTemplate,
                                           QWidget* parent)
    : QLabel(text, parent),
      m_commandId(commandId),
      m_static(isStatic),
      m_widthTemplate(widthTemplate) {
    // What the pane shows is text, never markup a document name could hold.
    setTextFormat(Qt::PlainText);
    if (!icon.isNull()) {
        // setPixmap replaces the label's text, so a pane given both shows the picture alone.
        setPixmap(icon.pixmap(16, 16));
    }
}

QSize CRibbonStatusBarPane::sizeHint() const {
    const QSize shown = QLabel::sizeHint();
    if (m_widthTemplate.isEmpty()) {
        return shown;
    }
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(m_widthTemplate) + margins.left() +
                     margins.right() + 2 * margin(),
                 shown.height());
}

// With a template the minimum width is 0, so a layout may squeeze the pane below its preferred
// width.
QSize CRibbonStatusBarPane::minimumSizeHint() const {
    return m_widthTemplate.isEmpty() ? QLabel::minimumSizeHint()
                                     : QSize(0, QLabel::minimumSizeHint().height());
}

// Leaves the painter alone and returns the text colour, which paintEvent uses as its pen.
QColor CRibbonStatusBarPane::OnFillBackground(QPainter& /*painter*/) {
    return m_clrText != kDefaultColour ? ColorRefToQColor(m_clrText)
                                       : palette().color(foregroundRole());
}

void CRibbonStatusBarPane::paintEvent(QPaintEvent* event) {
    if (m_clrText == kDefaultColour || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(OnFillBackground(painter));
    const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

void CRibbonStatusBarPane::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget where the button went down, so dragging off the pane
    // before letting go cancels the click.
    if (!m_static && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
}
