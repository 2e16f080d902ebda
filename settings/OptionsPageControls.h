#pragma once

// Controls the options pages share: colour pickers that exchange colour
// values, sliders, whole-number edits with their spin, and the two
// previews of the cursor and snap pages.

#include <QRgb>
#include <QWidget>

class ColorFeatureTable;
class CSelectColorComboBox;
class CSpinButtonCtrl;
class QLineEdit;
class QSlider;
namespace platform {
class DataExchange;
}

namespace optionspage {

// A swatch-only picker of table's colours (not owned) with the colour
// dialog button and no layer entry.
CSelectColorComboBox* MakeColorPicker(QWidget* parent, int id, const ColorFeatureTable* table);
// The picker's colour value (0x00BBGGRR): load selects it (kept as a colour
// of its own when the table lacks it), save reads it.
void DDX_ColorPicker(platform::DataExchange& dx, int id, QRgb& color);

QSlider* MakeSlider(QWidget* parent, int id, int min, int max);
void DDX_Slider(platform::DataExchange& dx, int id, int& value);

// An edit for a whole number whose spin steps it within min..max.
QLineEdit* MakeWholeNumberEdit(QWidget* parent, int id, int spinId, int min, int max,
                               CSpinButtonCtrl** spin);
// An integer typed in the edit, refused outside min..max.
void DDX_WholeNumber(platform::DataExchange& dx, int id, int& value, int min, int max);

// What the cursor and snap previews show; colours in 0x00BBGGRR.
struct CursorPreviewValues {
    QRgb paperColor = 0xFFFFFF;
    QRgb cursorColor = 0x0080FF;
    bool snapBoxVisible = true;
    int snapBoxSize = 7;
};
struct SnapPreviewValues {
    CursorPreviewValues cursor;
    bool markerVisible = true;
    QRgb markerColor = 0xFF00FF;
    int markerSize = 5;
    bool toolTipVisible = true;
};
// The cross of the cursor at the centre, with its snap box.
QImage PaintCursorPreview(const QSize& size, const CursorPreviewValues& values);
// A sample edge, the cursor on it, the snap mark at the edge's far end and
// the snap tooltip beside the cursor.
QImage PaintSnapPreview(const QSize& size, const SnapPreviewValues& values);

// A pane that shows what its painter draws at its size.
class PreviewPane : public QWidget {
    Q_OBJECT

public:
    using Painter = QImage (*)(const QSize&, const void*);
    PreviewPane(QWidget* parent, int id, Painter painter, const void* values);
    QSize sizeHint() const override { return {160, 110}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
    const void* m_values;
};

}  // namespace optionspage
