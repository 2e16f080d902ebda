/*
 * Keeps one text in a child pane and paints it through the bar. SetInformation stores the text in
 * the pane and asks for a repaint; the pane's paint event then hands its painter, text and
 * rectangle to the virtual OnDrawInformation, which reads the bar's two colour fields at that
 * moment. Set the colours before the text, since changing a field does not repaint by itself.
 */
#include "controls/CRibbonStatusBar.h"

#include "controls/CRibbonStatusBarPane.h"

#include "core/vivoru/view/RenderStyle.h"

#include <QIcon>
#include <QPainter>

namespace {

// The information pane paints through its bar, so that a bar of another
// kind can draw it its own way.
class RibbonInformationPane : public CRibbonStatusBarPane {
public:
    RibbonInformationPane(const QString& widthTemplate, CRibbonStatusBar* bar)
        : CRibbonStatusBarPane(0, QString(), true, QIcon(), widthTemplate, bar), m_bar(bar) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        m_bar->OnDrawInformation(painter, text(), rect());
    }

private:
    CRibbonStatusBar* m_bar;
};

// The information keeps the width the prompt has beside it.
constexpr int kInformationWidthChars = 171;

}  // namespace

CRibbonStatusBar::CRibbonStatusBar(QWidget* parent)
    : QStatusBar(parent),
      m_information(
          new RibbonInformationPane(QString(kInformationWidthChars, QLatin1Char('_')), this)) {
    m_information->setObjectName(QStringLiteral("InformationTextPane"));
    // Hidden explicitly, so that showing the bar does not show the pane along with it.
    m_information->hide();
}

void CRibbonStatusBar::SetInformation(const QString& text) {
    m_information->setText(text);
    // QLabel ignores a text equal to its present one, so this update is what makes a change of
    // colours alone visible.
    m_information->update();
}

QString CRibbonStatusBar::GetInformation() const {
    return m_information->text();
}

void CRibbonStatusBar::OnDrawInformation(QPainter& painter, const QString& text,
                                         const QRect& rect) {
    const QRect area = rect.adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(painter.font());
    // Plain text: no mnemonic, one line, cut with an ellipsis.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    if (m_clrInfoBackground != kDefaultColour && !shown.isEmpty()) {
        // The band is as wide as the shown text and one line tall, centred vertically: in an area
        // 22 high with a 16 pixel font it starts 3 pixels down.
        const int height = metrics.height();
        const QRect band(area.left(), area.top() + (area.height() - height) / 2,
                         std::min(metrics.horizontalAdvance(shown), area.width()), height);
        painter.fillRect(band, ColorRefToQColor(m_clrInfoBackground));
    }
    painter.setPen(m_clrInfoTextColor != kDefaultColour ? ColorRefToQColor(m_clrInfoTextColor)
                                                        : palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
