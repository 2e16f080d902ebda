/*
 * Shows the result of one measurement, a point, a length, an angle or an area, as label and value
 * rows in a modal dialog. DoModal reads the stored precision, fills the precision list and builds
 * the rows before the event loop starts. The methods share m_values, whose mode decides which
 * registry value, number format and rows are used, so it must be set before DoModal. Choosing
 * another precision formats the same values again. Selected rows can be copied to the clipboard,
 * and the precision is stored when the dialog is accepted, not when it is cancelled.
 */
#include "app/CMeasureResultDialog.h"

#include "core/vivoru/tools/DimensionText.h"
#include "core/vivoru/tools/NumericCharConverter.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RegistryManager.h"
#include "settings/PrecisionComboBoxes.h"

#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>

namespace {

using QK2Command::MeasureResult;

enum StringId : unsigned {
    kIdsAngle = 10707,
    kIdsLength = 10714,
    kIdsDegreeSign = 11580,
    kIdsTitle = 49880,
    kIdsPrecision = 49881,
    kIdsItemColumn = 49882,
    kIdsValueColumn = 49883,
    kIdsCoordinates = 49884,
    kIdsUserOriginCoordinates = 49885,
    kIdsArea = 49886,
    kIdsAreaSquareFeet = 49887,
    kIdsCopy = 49888,
};

const QString kSection = QStringLiteral("Measure");
// The most rows a mode shows: length needs three, for the length, DX and DY. InitDialog creates
// this many and UpdateResultList removes the surplus.
constexpr int kRowCount = 3;
constexpr int kLabelColumnWidth = 140;
constexpr int kValueColumnWidth = 190;
// Points that agree within this distance count as one, so rounding noise does not add a second
// coordinate row.
constexpr double kPointTolerance = 1e-7;
// Feet-inch lengths are inches: an area in square inches, shown in square
// feet.
constexpr double kSquareInchesPerSquareFoot = 144.0;

// Both formats count lengths in inches, which is why an area has to be converted before it is
// shown.
bool IsFeetInchFormat(int format) {
    return format == kLengthUnitFeetInchFraction || format == kLengthUnitFeetInchDecimal;
}

// Each mode keeps its own precision in the registry. An unknown mode gives an empty name, which
// ExchangeRegistrySettings takes as nothing to read or write.
QString PrecisionValueName(int mode) {
    switch (mode) {
        case MeasureResult::kCoordinates:
            return QStringLiteral("CoordinatesPrecision");
        case MeasureResult::kLength:
            return QStringLiteral("LengthPrecision");
        case MeasureResult::kAngle:
            return QStringLiteral("AnglePrecision");
        case MeasureResult::kArea:
            return QStringLiteral("AreaPrecision");
        default:
            return {};
    }
}

bool PointsDiffer(const MeasureResult& values) {
    return !values.point1.IsEqual(values.point2, kPointTolerance);
}

}  // namespace

CMeasureResultDialog::CMeasureResultDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));

    m_precision = new QComboBox(this);
    m_precision->setObjectName(QString::number(kIdPrecision));
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // FillPrecisionCombo can set the index without causing another update of the rows.
    connect(m_precision, &QComboBox::activated, this,
            [this](int index) { OnPrecisionSelEndOk(index); });
    auto* precisionLabel = new QLabel(LoadResString(kIdsPrecision), this);
    precisionLabel->setBuddy(m_precision);

    // Kept for the stored angle display type; it changes nothing shown.
    m_angleDisplayTypeLabel = new QLabel(this);
    m_angleDisplayTypeLabel->setObjectName(QString::number(kIdAngleDisplayTypeLabel));
    m_angleDisplayTypeCombo = new QComboBox(this);
    m_angleDisplayTypeCombo->setObjectName(QString::number(kIdAngleDisplayType));
    connect(m_angleDisplayTypeCombo, &QComboBox::activated, this,
            [this](int index) { OnAngleDisplayTypeSelEndOk(index); });

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(kIdResultList));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({LoadResString(kIdsItemColumn), LoadResString(kIdsValueColumn)});
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, kLabelColumnWidth);
    m_list->setColumnWidth(1, kValueColumnWidth);
    m_list->setMinimumWidth(kLabelColumnWidth + kValueColumnWidth + 8);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCopyButton(); });
    // Ctrl+C in the list is the copy button, not the list's copy of its
    // current cell.
    m_list->installEventFilter(this);

    m_copy = new QPushButton(LoadResString(kIdsCopy), this);
    m_copy->setObjectName(QString::number(kIdCopy));
    // Push buttons in a dialog are auto-default unless told otherwise. Without this, Enter would
    // press Copy while it has the focus, instead of OK.
    m_copy->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMeasureResultDialog::accept);

    auto* layout = new QGridLayout(this);
    auto* precisionRow = new QHBoxLayout;
    precisionRow->addWidget(precisionLabel);
    precisionRow->addWidget(m_precision, 1);
    precisionRow->addWidget(m_angleDisplayTypeLabel);
    precisionRow->addWidget(m_angleDisplayTypeCombo);
    layout->addLayout(precisionRow, 0, 0);
    // The list spans grid rows 1 and 2 while the copy button sits in row 1. Row 2 takes the
    // stretch, so extra height goes to the list and the button stays at the top.
    layout->addWidget(m_list, 1, 0, 2, 1);
    layout->addWidget(m_copy, 1, 1, Qt::AlignTop);
    layout->addWidget(buttons, 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
    resize(460, 220);
}

CMeasureResultDialog::~CMeasureResultDialog() = default;

// Returns the code that accept or reject passes to done.
int CMeasureResultDialog::DoModal() {
    InitDialog();
    return exec();
}

// The order matters: the stored precision is read first, FillPrecisionCombo then limits it to what
// the list offers, and only after that does UpdateResultList format values with it.
void CMeasureResultDialog::InitDialog() {
    ExchangeRegistrySettings(false);
    m_angleDisplayTypeLabel->hide();
    m_angleDisplayTypeCombo->hide();
    FillPrecisionCombo();
    m_list->clear();
    for (int row = 0; row < kRowCount; ++row) {
        // The constructor adds the item to the list, which then owns it.
        new QTreeWidgetItem(m_list);
    }
    UpdateResultList();
    // There is no first row when the mode is unknown, as UpdateResultList has then removed them
    // all.
    if (QTreeWidgetItem* first = m_list->topLevelItem(0)) {
        m_list->setCurrentItem(first);
        first->setSelected(true);
    }
    m_list->setFocus();
    // Sets the button directly, since with no rows there may be no selection change to do it.
    UpdateCopyButton();
}

// Writes the settings when save is true and reads them otherwise. A missing precision leaves the
// value already in m_values, while a missing angle display type becomes 0.
void CMeasureResultDialog::ExchangeRegistrySettings(bool save) {
    const QString name = PrecisionValueName(m_values.mode);
    if (name.isEmpty()) {
        return;
    }
    RegistryManager registry(platform::RegistryScope::User);
    if (save) {
        registry.WriteInt(kSection, name, m_values.precision);
    } else {
        m_values.precision = registry.GetInt(kSection, name, m_values.precision);
    }
    if (m_values.mode == MeasureResult::kAngle) {
        const QString type = QStringLiteral("AngleValueDispType");
        if (save) {
            registry.WriteInt(kSection, type, m_angleDisplayType);
        } else {
            m_angleDisplayType = registry.GetInt(kSection, type, 0);
        }
    }
}

// Angles are decimal whatever the length unit is. This matters when UpdateResultList falls back to
// FormatValue for an angle.
int CMeasureResultDialog::GetValueFormat() const {
    switch (m_values.mode) {
        case MeasureResult::kAngle:
            return kLengthUnitDecimal;
        case MeasureResult::kArea:
            // No feet-and-inches form means anything for an area: square
            // feet are written as a decimal number.
            return IsFeetInchFormat(m_values.lengthUnitFormat) ? kLengthUnitDecimal
                                                               : m_values.lengthUnitFormat;
        default:
            return m_values.lengthUnitFormat;
    }
}

// For example, 288 square inches are shown as 2 square feet. Other formats show the area
// unchanged, and m_values.area itself is never altered here.
double CMeasureResultDialog::GetShownArea() const {
    return IsFeetInchFormat(m_values.lengthUnitFormat) ? m_values.area / kSquareInchesPerSquareFoot
                                                       : m_values.area;
}

void CMeasureResultDialog::FillPrecisionCombo() {
    if (m_values.mode == MeasureResult::kAngle) {
        FillAnglePrecisionComboBox(m_values.angleUnitFormat, m_precision, QString());
    } else {
        FillLengthPrecisionComboBox(GetValueFormat(), m_precision);
    }
    // A stored precision the list does not offer (degrees, minutes and
    // seconds stop at 6) becomes the nearest one it does.
    if (m_precision->count() > 0) {
        // The index in the list is the precision itself. With entries 0 to 6, a stored 8 becomes
        // 6, and accept later stores that 6. The count check above matters because std::clamp
        // needs an upper limit that is not below the lower one.
        m_values.precision = std::clamp(m_values.precision, 0, m_precision->count() - 1);
        m_precision->setCurrentIndex(m_values.precision);
    }
}

QString CMeasureResultDialog::FormatValue(double value) const {
    return DimensionText::ConvertDimValueToText(
        value, 1.0, GetValueFormat(), static_cast<std::int16_t>(m_values.precision), 1, 0, 0.0, 1);
}

// Collects the rows for the mode first, then fits the list to them. Existing items are reused
// rather than rebuilt, so the selection survives a change of precision.
void CMeasureResultDialog::UpdateResultList() {
    struct Row {
        QString label;
        QString value;
    };
    std::vector<Row> rows;
    const auto pointText = [this](const TqGePnt2d& point) {
        return QStringLiteral("%1, %2").arg(FormatValue(point.X()), FormatValue(point.Y()));
    };
    bool red = false;
    switch (m_values.mode) {
        case MeasureResult::kCoordinates:
            // When the two points differ, point2 comes first, in red, and point1 follows. When
            // they agree, point1 is the single row.
            if (PointsDiffer(m_values)) {
                rows.push_back(
                    {LoadResString(kIdsUserOriginCoordinates), pointText(m_values.point2)});
                red = true;
            }
            rows.push_back({LoadResString(kIdsCoordinates), pointText(m_values.point1)});
            break;
        case MeasureResult::kLength:
            rows.push_back({LoadResString(kIdsLength), FormatValue(m_values.length)});
            rows.push_back({QStringLiteral("DX"), FormatValue(m_values.dx)});
            rows.push_back({QStringLiteral("DY"), FormatValue(m_values.dy)});
            break;
        case MeasureResult::kAngle: {
            QString text;
            // Relies on the angle units being consecutive values from degree to grad. Any other
            // unit is written as a plain decimal number.
            if (m_values.angleUnitFormat >= kAngleUnitDegree &&
                m_values.angleUnitFormat <= kAngleUnitGrad) {
                NumericCharConverter::AngleToString(m_values.angle, text, m_values.angleUnitFormat,
                                                    m_values.precision,
                                                    LoadResString(kIdsDegreeSign), true);
            } else {
                text = FormatValue(m_values.angle);
            }
            rows.push_back({LoadResString(kIdsAngle), text});
            break;
        }
        case MeasureResult::kArea:
            rows.push_back(
                {LoadResString(IsFeetInchFormat(m_values.lengthUnitFormat) ? kIdsAreaSquareFeet
                                                                           : kIdsArea),
                 FormatValue(GetShownArea())});
            break;
        default:
            break;
    }
    // Rows the mode does not use go, from the last one up.
    while (m_list->topLevelItemCount() > static_cast<int>(rows.size())) {
        // takeTopLevelItem hands the item over to the caller, so it must be deleted here. An area,
        // for example, leaves one of the three initial rows.
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item == nullptr) {
            item = new QTreeWidgetItem(m_list);
        }
        item->setText(0, rows[i].label);
        item->setText(1, rows[i].value);
        // The user-origin coordinates stand out, as the status bar shows
        // them.
        const QBrush brush = i == 0 && red ? QBrush(QColor(255, 0, 0)) : QBrush();
        // The empty brush on the other rows also clears any red left on a reused item.
        item->setForeground(0, brush);
        item->setForeground(1, brush);
    }
}

void CMeasureResultDialog::UpdateCopyButton() {
    m_copy->setEnabled(!m_list->selectedItems().isEmpty());
}

// The index is used directly as the precision. A negative index means no entry and leaves the rows
// as they are.
void CMeasureResultDialog::OnPrecisionSelEndOk(int index) {
    if (index < 0) {
        return;
    }
    m_values.precision = index;
    UpdateResultList();
}

void CMeasureResultDialog::OnAngleDisplayTypeSelEndOk(int index) {
    m_angleDisplayType = index;
    if (m_values.mode == MeasureResult::kAngle) {
        FillPrecisionCombo();
    }
    UpdateResultList();
}

// One selected row copies its value alone. Several rows copy label, tab and value, each ending in
// a newline, so DX 3 and DY 4 give "DX\t3\nDY\t4\n".
void CMeasureResultDialog::OnCopy() {
    std::vector<const QTreeWidgetItem*> selected;
    // Walking the list from the top keeps the copied rows in the order shown, whatever order they
    // were selected in.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->isSelected()) {
            selected.push_back(item);
        }
    }
    if (!selected.empty()) {
        QString text;
        if (selected.size() == 1) {
            text = selected.front()->text(1);
        } else {
            for (const QTreeWidgetItem* item : selected) {
                text += QStringLiteral("%1\t%2\n").arg(item->text(0), item->text(1));
            }
        }
        CopyTextToClipboard(text);
    }
    UpdateCopyButton();
}

bool CMeasureResultDialog::CopyTextToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text);
    return true;
}

// Qt sends ShortcutOverride before the key press. Accepting it makes Ctrl+C arrive here as a key
// press instead of setting off a shortcut elsewhere. The type is tested before the cast because
// both accepted types are QKeyEvent objects.
bool CMeasureResultDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Copies on the key press alone, so one Ctrl+C does not copy twice. The event is consumed
        // even while the button is disabled, which keeps the list from copying its current cell.
        if (event->type() == QEvent::KeyPress && m_copy->isEnabled()) {
            OnCopy();
        }
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Settings are stored before done ends the event loop started by DoModal.
void CMeasureResultDialog::accept() {
    ExchangeRegistrySettings(true);
    done(platform::kIdOk);
}

// Escape and closing the window also end here, so a precision chosen in this session is not
// stored.
void CMeasureResultDialog::reject() {
    done(platform::kIdCancel);
}
