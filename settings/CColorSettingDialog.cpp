/*
 * Lets the user look at a table of fixed colours and redefine the user colours that follow them. A
 * cell chosen in either grid loads its colour into the hue/saturation area, the luminance bar, the
 * six number fields and the swatches. Editing any of those produces a new colour that is held
 * apart from the table until the Set button stores it. Colours travel as packed ColorRef values,
 * while the pickers work in hue, luminance and saturation from 0 to 1 and the fields show 0 to
 * 255. The controls are built on first use, and everything that touches them relies on that having
 * happened.
 */
#include "settings/CColorSettingDialog.h"

#include "controls/CColorCellsCtrl.h"
#include "controls/CQK2Edit.h"
#include "controls/CSpinButtonCtrl.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

enum ColorDialogStringId : unsigned {
    kIdsColorTableTitle = 10651,
    kIdsNewColorLabel = 10025,
    kIdsCurrentColorLabel = 10026,
    kIdsColorRedLabel = 51900,
    kIdsColorGreenLabel = 51901,
    kIdsColorBlueLabel = 51902,
    kIdsColorHueLabel = 51903,
    kIdsColorLuminanceLabel = 51904,
    kIdsColorSaturationLabel = 51905,
    kIdsColorNumberLabel = 51906,
    kIdsColorNameLabel = 51907,
    kIdsColorSetButton = 51908,
    kIdsColorFixedLabel = 51909,
    kIdsColorUserLabel = 51910,
};

// Also the top of the shown hue, luminance and saturation, which share the 0..255 scale of red,
// green and blue.
constexpr int kColorComponentMax = 255;
constexpr int kLuminanceBarWidth = 14;

// A ColorRef holds red in its low byte and blue in its third, the reverse of QRgb, so the channels
// are taken apart and repacked: 0x0000FF becomes qRgb(255, 0, 0).
QRgb ColorRefToRgb(ColorRef color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Each component must already be within 0..255: nothing is masked here, so a larger value would
// spill into the next channel.
ColorRef RgbToColorRef(int red, int green, int blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}

// A shown 0..255 value of one of the model's 0..1 values.
int HlsComponentToEdit(double value) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. For 1.0 the sum
    // is 255.5, which the cast cuts to 255.
    return std::min(kColorComponentMax, static_cast<int>(value * 255.0 + 0.5));
}

// Takes the middle of a shown step rather than its lower edge: 127 becomes 127.5 / 255 = 0.5 and 0
// becomes about 0.002. For 255 the quotient would pass 1, hence the cap.
double EditToHlsComponent(int value) {
    return std::min(1.0, (value + 0.5) / 255.0);
}

}  // namespace

// Hue runs round the colour circle as 0..1, with red at 0, green at 1/3 and blue at 2/3. Greys,
// black and white have no range between their channels; they return early with only the luminance
// set, which also keeps the divisions below from dividing by zero.
ColorHls ColorRefToHls(ColorRef color) {
    const double red = static_cast<double>(color & 0xFF) / 255.0;
    const double green = static_cast<double>((color >> 8) & 0xFF) / 255.0;
    const double blue = static_cast<double>((color >> 16) & 0xFF) / 255.0;
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    ColorHls hls;
    hls.luminance = (high + low) / 2.0;
    const double range = high - low;
    if (range <= 0.0) {
        return hls;
    }
    // Saturation is the range as a share of the widest range possible at this luminance. Pure red
    // has high 1 and low 0, so 1 / 1 = 1. Neither divisor can be zero here, since a non-zero range
    // rules out both black and white.
    hls.saturation = hls.luminance <= 0.5 ? range / (high + low) : range / (2.0 - high - low);
    double hue = 0.0;
    // Comparing doubles exactly works because high is a copy of one of the three. The strongest
    // channel picks the base, 0, 2 or 4 sixths, and the other two shift it by up to one sixth
    // either way.
    if (red == high) {
        hue = (green - blue) / range;
    } else if (green == high) {
        hue = 2.0 + (blue - red) / range;
    } else {
        hue = 4.0 + (red - green) / range;
    }
    hue /= 6.0;
    // Hues between magenta and red come out negative and are wrapped: for magenta (255, 0, 255)
    // the result is -1/6, which becomes 5/6.
    hls.hue = hue < 0.0 ? hue + 1.0 : hue;
    return hls;
}

namespace {

// The level of one channel at its place on the hue circle: it climbs from m1 to m2 over the first
// sixth, stays at m2 up to one half, falls back by two thirds and rests at m1. The caller shifts a
// 0..1 hue by at most a third, so a single wrap is enough.
double HlsChannel(double m1, double m2, double hue) {
    hue = hue < 0.0 ? hue + 1.0 : (hue > 1.0 ? hue - 1.0 : hue);
    if (hue * 6.0 < 1.0) {
        return m1 + (m2 - m1) * hue * 6.0;
    }
    if (hue * 2.0 < 1.0) {
        return m2;
    }
    if (hue * 3.0 < 2.0) {
        return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
    }
    return m1;
}

// Rounds to nearest, so 0.5 gives 128; the clamp catches results that floating point leaves
// slightly outside 0..1.
int HlsChannelByte(double value) {
    return std::clamp(static_cast<int>(std::lround(value * 255.0)), 0, kColorComponentMax);
}

}  // namespace

// m1 and m2 are the lowest and highest channel levels, and the three channels read the same curve
// a third of a circle apart. For hue 0, luminance 0.5 and saturation 1, m2 is 1 and m1 is 0: red
// is read at 1/3 and gives 255, green at 0 and blue at 2/3 give 0. Input outside 0..1 is clamped
// first, and without saturation the hue plays no part.
ColorRef HlsToColorRef(const ColorHls& hls) {
    const double luminance = std::clamp(hls.luminance, 0.0, 1.0);
    const double saturation = std::clamp(hls.saturation, 0.0, 1.0);
    const double hue = std::clamp(hls.hue, 0.0, 1.0);
    if (saturation <= 0.0) {
        const int grey = HlsChannelByte(luminance);
        return RgbToColorRef(grey, grey, grey);
    }
    const double m2 = luminance <= 0.5 ? luminance * (1.0 + saturation)
                                       : luminance + saturation - luminance * saturation;
    const double m1 = 2.0 * luminance - m2;
    return RgbToColorRef(HlsChannelByte(HlsChannel(m1, m2, hue + 1.0 / 3.0)),
                         HlsChannelByte(HlsChannel(m1, m2, hue)),
                         HlsChannelByte(HlsChannel(m1, m2, hue - 1.0 / 3.0)));
}

// The two colour pickers of the dialog: the hue (across) and saturation
// (up) area, and the luminance bar of the area's hue and saturation. A
// click or drag moves the marker and reports through onChanged.
class CColorPickerCtrl : public QWidget {
public:
    // The kind settles the widget's size, what it paints and which components a click changes.
    enum class Kind { kArea, kLuminanceBar };

    CColorPickerCtrl(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
        if (kind == Kind::kLuminanceBar) {
            // The bar's colours fill x 1 to 14 and its triangular marker x 15 to 20, so the extra
            // 8 pixels make room for the marker.
            setFixedSize(kLuminanceBarWidth + 8, 160);
        } else {
            setFixedSize(160, 160);
        }
    }

    // Does not call onChanged, so the dialog can bring one picker in line with the other without
    // setting off a chain of callbacks.
    void SetHls(const ColorHls& hls) {
        m_hls = hls;
        update();
    }
    const ColorHls& GetHls() const { return m_hls; }
    ColorRef GetColor() const { return HlsToColorRef(m_hls); }

    // Called after a user's click or drag has changed m_hls; may be left empty.
    std::function<void()> onChanged;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = PaintArea();
        if (m_kind == Kind::kArea) {
            // The area is drawn at a fixed luminance of 0.5 and so does not depend on the current
            // colour. Its image is worked out once, pixel by pixel, and kept until the size
            // changes.
            if (m_areaImage.size() != area.size()) {
                m_areaImage = QImage(area.size(), QImage::Format_RGB32);
                for (int y = 0; y < area.height(); ++y) {
                    for (int x = 0; x < area.width(); ++x) {
                        // The members are in the order hue, luminance, saturation. Dividing by the
                        // size less one makes the last column reach hue 1 and the bottom row
                        // saturation 0 exactly.
                        const ColorHls cell{x / double(area.width() - 1), 0.5,
                                            1.0 - y / double(area.height() - 1)};
                        m_areaImage.setPixel(x, y, ColorRefToRgb(HlsToColorRef(cell)));
                    }
                }
            }
            painter.drawImage(area.topLeft(), m_areaImage);
            // The inverse of the mapping in Pick; the two must change together or the marker will
            // not sit under the mouse. The cross leaves its centre open so that the picked colour
            // stays visible.
            const QPoint marker(
                area.left() + qRound(m_hls.hue * (area.width() - 1)),
                area.top() + qRound((1.0 - m_hls.saturation) * (area.height() - 1)));
            painter.setPen(Qt::black);
            painter.drawLine(marker - QPoint(6, 0), marker - QPoint(2, 0));
            painter.drawLine(marker + QPoint(2, 0), marker + QPoint(6, 0));
            painter.drawLine(marker - QPoint(0, 6), marker - QPoint(0, 2));
            painter.drawLine(marker + QPoint(0, 2), marker + QPoint(0, 6));
        } else {
            // Unlike the area, the bar is redrawn at each paint, because its rows take on the
            // current hue and saturation. White is at the top and black at the bottom.
            for (int y = 0; y < area.height(); ++y) {
                const ColorHls row{m_hls.hue, 1.0 - y / double(area.height() - 1),
                                   m_hls.saturation};
                painter.setPen(QColor(ColorRefToRgb(HlsToColorRef(row))));
                painter.drawLine(area.left(), area.top() + y, area.right(), area.top() + y);
            }
            const int y = area.top() + qRound((1.0 - m_hls.luminance) * (area.height() - 1));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.setBrush(palette().color(QPalette::WindowText));
            const QPoint tip(area.right() + 1, y);
            painter.drawPolygon(QPolygon({tip, tip + QPoint(5, -4), tip + QPoint(5, 4)}));
        }
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        // With a one pixel pen drawRect reaches one pixel past the right and bottom of its
        // rectangle, so widening it at the left and top alone puts the frame just outside the
        // colours.
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    void mousePressEvent(QMouseEvent* event) override { Pick(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) != 0) {
            Pick(event->position().toPoint());
        }
    }

private:
    // Shared by painting and picking, so that a pixel stands for the same value in both.
    QRect PaintArea() const {
        return m_kind == Kind::kArea ? rect().adjusted(1, 1, -1, -1)
                                     : QRect(1, 1, kLuminanceBarWidth, height() - 2);
    }
    // Turns a point into 0..1 values. In the area, 158 pixels wide, x = 1 gives 0 and x = 158
    // gives 157 / 157 = 1. The clamp is needed because a drag goes on sending points after the
    // mouse has left the widget. Only the components this kind edits are changed; the others keep
    // what SetHls gave them.
    void Pick(const QPoint& point) {
        if (!isEnabled()) {
            return;
        }
        const QRect area = PaintArea();
        const double across =
            std::clamp((point.x() - area.left()) / double(area.width() - 1), 0.0, 1.0);
        const double up =
            std::clamp(1.0 - (point.y() - area.top()) / double(area.height() - 1), 0.0, 1.0);
        if (m_kind == Kind::kArea) {
            m_hls.hue = across;
            m_hls.saturation = up;
        } else {
            m_hls.luminance = up;
        }
        update();
        if (onChanged) {
            onChanged();
        }
    }

    Kind m_kind;
    // A whole colour in both kinds, although each edits only part of it: the area needs the
    // luminance for GetColor, and the bar needs the hue and saturation for its rows.
    ColorHls m_hls;
    QImage m_areaImage;
};

CColorSettingDialog::CColorSettingDialog(QWidget* parent) : QDialog(parent) {
    m_table.InitializeColors();
}

// The child widgets are deleted by the base class destructor, after this class's own members are
// gone. The grid pointers are set only once InitDialog has run, hence the test.
CColorSettingDialog::~CColorSettingDialog() {
    // A grid losing the focus while the children go would report to a
    // dialog that is no more.
    if (m_initialised) {
        m_fixedCells->disconnect(this);
        m_userCells->disconnect(this);
    }
}

// The result tells only how the dialog was closed. Colours stored with Set are in m_table at once,
// and Cancel does not take them back.
int CColorSettingDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

// Covers a dialog shown without DoModal; a second InitDialog does nothing.
void CColorSettingDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

void CColorSettingDialog::InitDialog() {
    if (m_initialised) {
        return;
    }
    // Must be set before the work below, because ChooseColor at the end calls InitDialog again and
    // would otherwise build everything without end.
    m_initialised = true;
    setWindowTitle(LoadResString(kIdsColorTableTitle));

    m_fixedCells = new CColorCellsCtrl(this);
    m_fixedCells->setObjectName(QString::number(kIdFixedCells));
    m_fixedCells->Setup(&m_table, ColorFeatureTable::kFirstColorNo,
                        ColorFeatureTable::kLastFixedColorNo, 16, true);
    m_userCells = new CColorCellsCtrl(this);
    m_userCells->setObjectName(QString::number(kIdUserCells));
    // The user range starts right after the last fixed number, so a colour number belongs to just
    // one of the two grids.
    m_userCells->Setup(&m_table, ColorFeatureTable::kLastFixedColorNo + 1,
                       ColorFeatureTable::kLastColorNo, 10, false);
    // A grid that gains the focus shows its current colour: the fixed
    // colours, only looked at, take it from a click alone, so the dialog
    // opens on the user colour it shows.
    m_fixedCells->setFocusPolicy(Qt::ClickFocus);
    connect(m_fixedCells, &CColorCellsCtrl::cellsNotify, this, [this] { OnCellsChanged(true); });
    connect(m_userCells, &CColorCellsCtrl::cellsNotify, this, [this] { OnCellsChanged(false); });

    m_picker = new CColorPickerCtrl(CColorPickerCtrl::Kind::kArea, this);
    m_picker->setObjectName(QString::number(kIdPicker));
    m_picker->onChanged = [this] { OnPickerChanged(); };
    m_luminanceBar = new CColorPickerCtrl(CColorPickerCtrl::Kind::kLuminanceBar, this);
    m_luminanceBar->setObjectName(QString::number(kIdLuminanceBar));
    m_luminanceBar->onChanged = [this] { OnLuminanceBarChanged(); };

    auto* edits = new QGridLayout;
    struct EditRow {
        int id;
        unsigned label;
        bool rgb;
    };
    // The rows alternate between the RGB fields on the left and the HLS fields on the right, which
    // the placing by index below depends on.
    const EditRow rows[] = {
        {kIdRed, kIdsColorRedLabel, true},     {kIdHue, kIdsColorHueLabel, false},
        {kIdGreen, kIdsColorGreenLabel, true}, {kIdLuminance, kIdsColorLuminanceLabel, false},
        {kIdBlue, kIdsColorBlueLabel, true},   {kIdSaturation, kIdsColorSaturationLabel, false},
    };
    int index = 0;
    for (const EditRow& row : rows) {
        auto* edit = new CQK2Edit(this);
        // ReadColorEdits and WriteColorEdits find the fields by this name, so it must stay the id
        // written as a number.
        edit->setObjectName(QString::number(row.id));
        edit->setMaxLength(3);
        edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        auto* spin = new CSpinButtonCtrl(this);
        spin->SetRange(0, kColorComponentMax);
        spin->SetBuddyInteger(edit);
        auto* label = new QLabel(LoadResString(row.label), this);
        label->setBuddy(edit);
        const int gridRow = index / 2;
        // A label and a field take two grid columns and a gap takes the third. Index 3, luminance,
        // lands in row 1 at column 3.
        const int column = (index % 2) * 3;
        edits->addWidget(label, gridRow, column);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(spin);
        edits->addLayout(pair, gridRow, column + 1);
        if (column == 0) {
            edits->setColumnMinimumWidth(2, 12);
        }
        // Setting a field's text from code also emits textChanged; m_writing tells that apart from
        // the user's typing. The rgb flag is captured by value because row ends with the loop.
        connect(edit, &QLineEdit::textChanged, this, [this, rgb = row.rgb] {
            if (!m_writing) {
                rgb ? OnRgbChanged() : OnHlsChanged();
            }
        });
        m_colorEdits.push_back(edit);
        m_colorEdits.push_back(spin);
        ++index;
    }

    m_numberText = new QLabel(this);
    m_numberText->setObjectName(QString::number(kIdNumber));
    m_name = new CQK2Edit(this);
    m_name->setObjectName(QString::number(kIdName));
    m_set = new QPushButton(LoadResString(kIdsColorSetButton), this);
    m_set->setObjectName(QString::number(kIdSet));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // Set instead of OK.
    m_set->setAutoDefault(false);
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });

    // Only reserves space in the layout: the dialog's own paintEvent draws the swatches and their
    // labels in this place.
    m_swatches = new QWidget(this);
    m_swatches->setObjectName(QString::number(kIdSwatches));
    m_swatches->setFixedSize(70, 100);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* cellsColumn = new QVBoxLayout;
    cellsColumn->addWidget(new QLabel(LoadResString(kIdsColorFixedLabel), this));
    cellsColumn->addWidget(m_fixedCells);
    cellsColumn->addSpacing(6);
    cellsColumn->addWidget(new QLabel(LoadResString(kIdsColorUserLabel), this));
    cellsColumn->addWidget(m_userCells);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(LoadResString(kIdsColorNumberLabel), this));
    numberRow->addWidget(m_numberText);
    numberRow->addSpacing(12);
    auto* nameLabel = new QLabel(LoadResString(kIdsColorNameLabel), this);
    nameLabel->setBuddy(m_name);
    numberRow->addWidget(nameLabel);
    numberRow->addWidget(m_name, 1);
    cellsColumn->addLayout(numberRow);
    cellsColumn->addStretch(1);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(m_picker);
    pickerRow->addWidget(m_luminanceBar);
    pickerRow->addWidget(m_swatches);
    auto* pickerColumn = new QVBoxLayout;
    pickerColumn->addLayout(pickerRow);
    pickerColumn->addLayout(edits);
    auto* setRow = new QHBoxLayout;
    setRow->addStretch(1);
    setRow->addWidget(m_set);
    pickerColumn->addLayout(setRow);
    pickerColumn->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(cellsColumn);
    top->addSpacing(12);
    top->addLayout(pickerColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    m_userCells->SetFocusIndex(m_number);
    m_userCells->ShowSelection(true);
    // Comes last because it fills the fields, pickers and swatches, all of which must exist by
    // now.
    ChooseColor(m_number);
}

// May be called before the dialog is shown, so it builds the controls first. The number goes to
// the grid that holds it, and OnCellsChanged then reads it back from there.
void CColorSettingDialog::ChooseColor(int number) {
    InitDialog();
    const bool fixed = ColorFeatureTable::IsFixedColorNo(number);
    if (fixed) {
        m_fixedCells->SetFocusIndex(number);
    } else {
        m_userCells->SetFocusIndex(number);
    }
    OnCellsChanged(fixed);
}

// Loads the grid's current cell into the whole dialog. A new colour that was not yet stored with
// Set is lost here, since both colours are replaced by the cell's. Fixed colours can be viewed but
// have their editing controls switched off.
void CColorSettingDialog::OnCellsChanged(bool fixed) {
    CColorCellsCtrl* cells = fixed ? m_fixedCells : m_userCells;
    m_number = cells->GetCurrent();
    ColorRef color = 0;
    QString name;
    m_table.GetColor(m_number, color, name);
    m_numberText->setText(QString::asprintf("%d", m_number));
    m_name->setText(name);
    SetCurrentColor(color);
    // SetCurrentColor fills the fields with their change handlers held back, so the new colour
    // does not follow by itself and has to be set as well.
    SetNewColor(color);
    m_name->setEnabled(!fixed);
    EnableColorEdits(!fixed);
    m_set->setEnabled(!fixed);
    (fixed ? m_userCells : m_fixedCells)->ShowSelection(false);
    // The other grid's selection has just been hidden, so that only the grid holding m_number
    // shows one.
    cells->ShowSelection(true);
}

void CColorSettingDialog::EnableColorEdits(bool enable) {
    m_picker->setEnabled(enable);
    m_luminanceBar->setEnabled(enable);
    for (QWidget* edit : m_colorEdits) {
        edit->setEnabled(enable);
    }
}

void CColorSettingDialog::SetNewColor(ColorRef color) {
    m_newColor = color;
    if (m_swatches != nullptr) {
        // The repaint is asked of the dialog, not of m_swatches, because the dialog does the
        // drawing.
        update(m_swatches->geometry());
    }
}

// The pickers get the exact values and the fields the rounded ones. All six members must be set
// before WriteColorEdits, which writes every field.
void CColorSettingDialog::SetCurrentColor(ColorRef color) {
    m_currentColor = color;
    const ColorHls hls = ColorRefToHls(color);
    m_picker->SetHls(hls);
    m_luminanceBar->SetHls(hls);
    m_red = static_cast<int>(color & 0xFF);
    m_green = static_cast<int>((color >> 8) & 0xFF);
    m_blue = static_cast<int>((color >> 16) & 0xFF);
    SetHlsMembers(hls);
    WriteColorEdits();
    update(m_swatches->geometry());
}

// Changes only the members; the fields show the values after the next WriteColorEdits.
void CColorSettingDialog::SetHlsMembers(const ColorHls& hls) {
    m_hue = HlsComponentToEdit(hls.hue);
    m_luminance = HlsComponentToEdit(hls.luminance);
    m_saturation = HlsComponentToEdit(hls.saturation);
}

// A field that is empty, not a number or above 255 leaves its member as it was. Three digits can
// be typed, so 300 is possible and is ignored here.
void CColorSettingDialog::ReadColorEdits() {
    const auto read = [this](int id, int& value) {
        auto* edit = findChild<QLineEdit*>(QString::number(id));
        bool ok = false;
        const int typed = edit->text().trimmed().toInt(&ok);
        if (ok && typed >= 0 && typed <= kColorComponentMax) {
            value = typed;
        }
    };
    read(kIdRed, m_red);
    read(kIdGreen, m_green);
    read(kIdBlue, m_blue);
    read(kIdHue, m_hue);
    read(kIdLuminance, m_luminance);
    read(kIdSaturation, m_saturation);
}

// Fields that already show the right text are left alone, which keeps the cursor in place in the
// one being typed in. setText calls the change handlers before it returns, so clearing m_writing
// at the end is soon enough.
void CColorSettingDialog::WriteColorEdits() {
    m_writing = true;
    const auto write = [this](int id, int value) {
        auto* edit = findChild<QLineEdit*>(QString::number(id));
        const QString text = QString::number(value);
        if (edit->text() != text) {
            edit->setText(text);
        }
    };
    write(kIdRed, m_red);
    write(kIdGreen, m_green);
    write(kIdBlue, m_blue);
    write(kIdHue, m_hue);
    write(kIdLuminance, m_luminance);
    write(kIdSaturation, m_saturation);
    m_writing = false;
}

void CColorSettingDialog::OnRgbChanged() {
    ReadColorEdits();
    const ColorRef color = RgbToColorRef(m_red, m_green, m_blue);
    // Different hues can give the same colour; for a grey any hue does. A picker that already
    // yields the typed colour therefore keeps its marker where it is.
    if (m_picker->GetColor() != color) {
        m_picker->SetHls(ColorRefToHls(color));
    }
    if (m_luminanceBar->GetColor() != color) {
        m_luminanceBar->SetHls(ColorRefToHls(color));
    }
    SetNewColor(color);
}

// The typed hue, luminance and saturation stay as they are, and the RGB fields are recomputed from
// them. Hue 0, luminance 127 and saturation 255 are taken at mid-step and give red 255, green 3
// and blue 0.
void CColorSettingDialog::OnHlsChanged() {
    ReadColorEdits();
    const ColorHls hls{EditToHlsComponent(m_hue), EditToHlsComponent(m_luminance),
                       EditToHlsComponent(m_saturation)};
    const ColorRef color = HlsToColorRef(hls);
    m_picker->SetHls(hls);
    m_luminanceBar->SetHls(hls);
    SetNewColor(color);
    m_red = static_cast<int>(color & 0xFF);
    m_green = static_cast<int>((color >> 8) & 0xFF);
    m_blue = static_cast<int>((color >> 16) & 0xFF);
    WriteColorEdits();
}

void CColorSettingDialog::OnPickerChanged() {
    const ColorHls hls = m_picker->GetHls();
    const ColorRef color = m_picker->GetColor();
    m_red = static_cast<int>(color & 0xFF);
    m_green = static_cast<int>((color >> 8) & 0xFF);
    m_blue = static_cast<int>((color >> 16) & 0xFF);
    // The bar keeps its own luminance and takes over the hue and saturation, so its rows are
    // recoloured while its marker stays put.
    ColorHls bar = m_luminanceBar->GetHls();
    bar.hue = hls.hue;
    bar.saturation = hls.saturation;
    m_luminanceBar->SetHls(bar);
    SetHlsMembers(hls);
    WriteColorEdits();
    SetNewColor(color);
}

// The area's marker does not move, but its colour must carry the new luminance, or the next click
// there would bring back the old one.
void CColorSettingDialog::OnLuminanceBarChanged() {
    ColorHls hls = m_picker->GetHls();
    hls.luminance = m_luminanceBar->GetHls().luminance;
    m_picker->SetHls(hls);
    SetHlsMembers(hls);
    const ColorRef color = HlsToColorRef(hls);
    m_red = static_cast<int>(color & 0xFF);
    m_green = static_cast<int>((color >> 8) & 0xFF);
    m_blue = static_cast<int>((color >> 16) & 0xFF);
    WriteColorEdits();
    SetNewColor(color);
}

// The one place where an edited colour reaches the table; until then it lives in m_newColor. Fixed
// colours are refused here too, besides the button being disabled for them.
void CColorSettingDialog::OnSet() {
    if (m_number <= ColorFeatureTable::kLastFixedColorNo) {
        return;
    }
    m_table.SetColor(m_number, m_newColor);
    m_userCells->SetFocusIndex(m_number);
}

// In dialog coordinates, as m_swatches is a child of the dialog. In its 100 pixel height the box
// takes rows 45 to 75, which leaves room for a 22 pixel label above and below.
QRect CColorSettingDialog::SwatchBox() const {
    const QRect frame = m_swatches->geometry();
    return QRect(QPoint(frame.left() + 5, frame.bottom() - 54),
                 QPoint(frame.left() + 63, frame.bottom() - 24));
}

void CColorSettingDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // A paint can be handled only once InitDialog has made the placeholder that gives the
    // position.
    if (m_swatches == nullptr) {
        return;
    }
    QPainter painter(this);
    const QRect box = SwatchBox();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(box.left() - 20, box.top() - 22, box.width() + 40, 22),
                     Qt::AlignCenter | Qt::TextSingleLine, LoadResString(kIdsNewColorLabel));
    painter.drawText(QRect(box.left() - 20, box.bottom() + 1, box.width() + 40, 22),
                     Qt::AlignCenter | Qt::TextSingleLine, LoadResString(kIdsCurrentColorLabel));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inner = box.adjusted(1, 1, -1, -1);
    // The inside is 29 rows high: the new colour gets the upper 14 and the current one the other
    // 15. The lower part starts from upper's bottom, so an odd height leaves no gap.
    const QRect upper(inner.left(), inner.top(), inner.width(), inner.height() / 2);
    painter.fillRect(upper, QColor(ColorRefToRgb(m_newColor)));
    painter.fillRect(QRect(QPoint(inner.left(), upper.bottom() + 1), inner.bottomRight()),
                     QColor(ColorRefToRgb(m_currentColor)));
}
