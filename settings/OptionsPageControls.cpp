/*
 * Makes the controls that options pages share, moves their values to and from plain variables, and
 * paints two sample pictures. A maker names its control after a numeric id and the matching
 * exchange function asks for the control by id, so both must be given the same number. IsSaving
 * decides which way a value travels. The paint functions return a finished QImage and keep nothing
 * between calls; PreviewPane reaches its painter through a pointer and hands it an untyped values
 * pointer.
 */
#include "settings/OptionsPageControls.h"

#include "controls/CSelectColorComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QSlider>

namespace optionspage {

namespace {

constexpr unsigned kIdsSnapToolTipSample = 10384;
constexpr int kCursorArmOutside = 10;

// A colour value holds red in its low byte, where QRgb holds blue, so the two are read crosswise:
// 0x0080FF gives red 255, green 128, blue 0, an orange.
QColor OpaqueFromColorRef(QRgb color) {
    return QColor(qBlue(color), qGreen(color), qRed(color));
}

// A one-pixel outline ends one pixel past the rectangle's width, so half 7 covers 15 pixels,
// evenly about the centre.
void DrawSnapBox(QPainter& painter, const QPoint& centre, int half) {
    painter.drawRect(QRect(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
}

}  // namespace

CSelectColorComboBox* MakeColorPicker(QWidget* parent, int id, const ColorFeatureTable* table) {
    auto* picker = new CSelectColorComboBox(false, false, true, true, parent);
    picker->SetLayerEntry(false);
    picker->SetColorTable(table);
    picker->setObjectName(QString::number(id));
    return picker;
}

void DDX_ColorPicker(platform::DataExchange& dx, int id, QRgb& color) {
    if (dx.HasFailed()) {
        return;
    }
    auto* picker = qobject_cast<CSelectColorComboBox*>(dx.PrepareCtrl(id));
    if (picker == nullptr) {
        return;
    }
    if (!dx.IsSaving()) {
        // The mask drops the top byte, so a QRgb that carries alpha still counts as a plain colour
        // value.
        picker->SelectColorByRef(color & 0xFFFFFF);
        return;
    }
    ColorRef chosen = 0;
    picker->GetSelectedColorRef(chosen);
    // A value above 0xFFFFFF is no colour; the caller's colour then stays as it was.
    if (chosen <= 0xFFFFFF) {
        color = chosen;
    }
}

QSlider* MakeSlider(QWidget* parent, int id, int min, int max) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(id));
    slider->setRange(min, max);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    return slider;
}

void DDX_Slider(platform::DataExchange& dx, int id, int& value) {
    if (dx.HasFailed()) {
        return;
    }
    auto* slider = qobject_cast<QSlider*>(dx.PrepareCtrl(id));
    if (slider == nullptr) {
        return;
    }
    if (dx.IsSaving()) {
        value = slider->value();
    } else {
        // QSlider limits the value to its range: a number outside it loads as the nearer end, and
        // a later save writes that end back.
        slider->setValue(value);
    }
}

QLineEdit* MakeWholeNumberEdit(QWidget* parent, int id, int spinId, int min, int max,
                               CSpinButtonCtrl** spin) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6 + 12);
    *spin = new CSpinButtonCtrl(parent);
    (*spin)->setObjectName(QString::number(spinId));
    (*spin)->SetRange(min, max);
    (*spin)->SetBuddyInteger(edit);
    return edit;
}

void DDX_WholeNumber(platform::DataExchange& dx, int id, int& value, int min, int max) {
    // The text goes first because the range check tests the value it yields.
    platform::DDX_Text(dx, id, value);
    platform::DDV_MinMaxInt(dx, value, min, max);
}

QImage PaintCursorPreview(const QSize& size, const CursorPreviewValues& values) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(OpaqueFromColorRef(values.paperColor));
    QPainter painter(&image);
    painter.setPen(QPen(OpaqueFromColorRef(values.cursorColor), 0));
    const QPoint centre(size.width() / 2, size.height() / 2);
    const int s = values.snapBoxSize;
    // At 160 by 110 with box size 7 the centre is (80, 55) and the arm 17, so the cross spans x 63
    // to 97.
    const int arm = s + kCursorArmOutside;
    painter.drawLine(centre.x() - arm, centre.y(), centre.x() + arm, centre.y());
    painter.drawLine(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
    if (values.snapBoxVisible) {
        DrawSnapBox(painter, centre, s);
    }
    return image;
}

QImage PaintSnapPreview(const QSize& size, const SnapPreviewValues& values) {
    const int w = size.width();
    const int h = size.height();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(OpaqueFromColorRef(values.cursor.paperColor));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPoint far(w - 20, 20);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPoint(0, h), far);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The cursor stands on the edge, 35 pixels in.
    const int cx = 35;
    // The edge's height at x = 35. At 160 by 110 it is 110 + 35 * -90 / 140 = 110 - 22 = 88. Width
    // 20 would divide by zero, so narrow panes take the middle.
    const int cy = w > 20 ? h + 35 * (20 - h) / (w - 20) : h / 2;
    const int s = values.cursor.snapBoxSize;
    painter.setPen(QPen(OpaqueFromColorRef(values.cursor.cursorColor), 0));
    painter.drawLine(cx - s - kCursorArmOutside, cy, cx - s, cy);
    painter.drawLine(cx + s + kCursorArmOutside, cy, cx + s, cy);
    painter.drawLine(cx, cy - s - kCursorArmOutside, cx, cy - s);
    painter.drawLine(cx, cy + s + kCursorArmOutside, cx, cy + s);
    if (values.cursor.snapBoxVisible) {
        DrawSnapBox(painter, QPoint(cx, cy), s);
    }
    if (values.markerVisible) {
        painter.setPen(QPen(OpaqueFromColorRef(values.markerColor), 2));
        DrawSnapBox(painter, far, values.markerSize);
    }
    if (values.toolTipVisible) {
        const QString text = LoadResString(kIdsSnapToolTipSample).left(19);
        const QFont font = QApplication::font("QTipLabel");
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const QSize textSize(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
        // Leaves two pixel rows between the tooltip and the top of the snap box.
        const QRect tip(QPoint(cx + s + 2, cy - s - textSize.height() - 2), textSize);
        const QPalette palette = QApplication::palette("QTipLabel");
        painter.fillRect(tip, palette.color(QPalette::ToolTipBase));
        painter.setPen(QPen(Qt::black, 0));
        // Shrunk by one because drawRect's outline would otherwise fall outside the filled area.
        painter.drawRect(tip.adjusted(0, 0, -1, -1));
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.drawText(tip, Qt::AlignCenter, text);
    }
    return image;
}

// The values are borrowed: they must outlive the pane and be of the type the painter casts them
// to.
PreviewPane::PreviewPane(QWidget* parent, int id, Painter painter, const void* values)
    : QWidget(parent), m_painter(painter), m_values(values) {
    setObjectName(QString::number(id));
    setMinimumSize(sizeHint());
}

// Painted anew from the values on each event, so after a change of values an update() is enough.
void PreviewPane::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_painter(size(), m_values));
}

}  // namespace optionspage
