/*
 * Keeps three views of one tolerance frame in step: the row controls, the escaped text line and
 * the drawn preview. An edit in a row runs BuildText, which joins the rows into the text line; the
 * change of that line runs ParseText, which redraws the preview and, when asked to split, fills
 * the rows from the text. m_initialized is off while code fills the rows, so the two directions do
 * not chase each other. An event filter follows the focus to know where an escape button inserts
 * and which edit to check. SetText belongs before DoModal, and accept stores the result.
 */
#include "properties/CToleranceEditDialog.h"

#include "controls/CSelectToleranceComboBox.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/ImageTool.h"
#include "core/vivoru/view/DrawingManager.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Two of these ids start a run: the symbol names take 11521 to 11535 and the button tips 50705 to
// 50713, each in the order of its table below, so a table and its strings must be reordered
// together.
enum ToleranceDialogStringId : unsigned {
    kIdsToleranceDialogTitle = 10552,
    kIdsToleranceSymbolCode = 10392,
    kIdsFirstToleranceSymbol = 11521,
    kIdsToleranceSymbolLabel = 50700,
    kIdsToleranceValueLabel = 50701,
    kIdsToleranceDatumLabel = 50702,
    kIdsToleranceFrameTextLabel = 50703,
    kIdsTolerancePreviewLabel = 50704,
    kIdsFirstToleranceEscapeTip = 50705,
};

// The code letters of the symbol entries, in list order; entry 0 ("none")
// stands for the symbol of the row above.
constexpr char16_t kToleranceSymbolCodes[] = u">ucegkdfbajriht";
// Counts the code letters without the terminating zero of the array, which a search up to std::end
// would also match.
constexpr int kToleranceSymbolCount = 15;

struct ToleranceEscape {
    int id;
    const char* escape;
};
// What the buttons 2490 to 2498 insert.
constexpr ToleranceEscape kToleranceEscapes[] = {
    {2490, "\\|"}, {2491, "\\m"}, {2492, "\\l"}, {2493, "\\s"}, {2494, "\\1"},
    {2495, "\\p"}, {2496, "\\t"}, {2497, "\\n"}, {2498, "\\2"},
};
// The button whose state the dialog never changes.
constexpr int kIdUnusedEscapeButton = 2496;

const QString kMergedSymbol = QStringLiteral("\\>");
const QString kRowSeparator = QStringLiteral("\\*");
const QString kCellSeparator = QStringLiteral("\\|");

bool IsToleranceSymbolCode(QChar c) {
    // Entry 0 is no symbol code.
    return std::find(std::begin(kToleranceSymbolCodes) + 1,
                     std::begin(kToleranceSymbolCodes) + kToleranceSymbolCount,
                     c.unicode()) != std::begin(kToleranceSymbolCodes) + kToleranceSymbolCount;
}

// The frame as the dialog's preview shows it, centred.
class TolerancePreviewBox : public QWidget {
public:
    // Keeps a reference to the dialog's image, not a copy: a new preview shows at the next paint
    // without being handed over, and the image has to live as long as the box paints.
    TolerancePreviewBox(QWidget* parent, const QImage& image) : QWidget(parent), m_image(image) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_image.isNull()) {
            // The size in logical pixels, which the widget's coordinates use: an image of 720 by
            // 240 at a ratio of 2 takes 360 by 120.
            const QSize size = m_image.size() / m_image.devicePixelRatio();
            painter.drawImage(
                QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                m_image);
        }
        painter.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline falls one pixel beyond the rectangle at the right and bottom, so the
        // rectangle is shrunk to keep those edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const QImage& m_image;
};

}  // namespace

// Builds the controls and their connections but leaves the symbol lists empty; InitDialog fills
// them on each DoModal. The document may be null, in which case the preview stays blank.
CToleranceEditDialog::CToleranceEditDialog(QWidget* parent, Draw2dDocument* document)
    : QDialog(parent), m_document(document) {
    setWindowTitle(LoadResString(kIdsToleranceDialogTitle));
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(LoadResString(kIdsToleranceSymbolLabel), this), 0, 0);
    rows->addWidget(new QLabel(LoadResString(kIdsToleranceValueLabel), this), 0, 1);
    rows->addWidget(new QLabel(LoadResString(kIdsToleranceDatumLabel), this), 0, 2);
    for (int row = 0; row < kRowCount; ++row) {
        auto* symbol = new CSelectToleranceComboBox(this);
        symbol->setObjectName(QString::number(kIdFirstSymbol + row));
        symbol->setMaxVisibleItems(kToleranceSymbolCount);
        auto* value = new QLineEdit(this);
        value->setObjectName(QString::number(kIdFirstValue + row));
        auto* datum = new QLineEdit(this);
        datum->setObjectName(QString::number(kIdFirstDatum + row));
        rows->addWidget(symbol, row + 1, 0);
        rows->addWidget(value, row + 1, 1);
        rows->addWidget(datum, row + 1, 2);
        m_symbols[row] = symbol;
        m_values[row] = value;
        m_datums[row] = datum;
        // All nine row controls lead to the same full rebuild, since a symbol in one row can
        // change how the next row is written.
        connect(symbol, &QComboBox::currentIndexChanged, this, [this] { BuildText(); });
        connect(value, &QLineEdit::textChanged, this, [this] { BuildText(); });
        connect(datum, &QLineEdit::textChanged, this, [this] { BuildText(); });
        for (QWidget* control : {static_cast<QWidget*>(symbol), static_cast<QWidget*>(value),
                                 static_cast<QWidget*>(datum)}) {
            // Focus changes of the row controls reach the dialog through eventFilter, which
            // enables the escape buttons and remembers the caret.
            control->installEventFilter(this);
        }
    }
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(2, 2);

    auto* escapes = new QHBoxLayout;
    for (std::size_t k = 0; k < std::size(kToleranceEscapes); ++k) {
        const ToleranceEscape& entry = kToleranceEscapes[k];
        const QString escape = QString::fromLatin1(entry.escape);
        // Each button shows the mark the frame draws for its escape.
        const QString shown = entry.id == kIdCellButton ? QStringLiteral("|")
                                                        : Tolerance2dFeature::ShownCellText(escape);
        auto* button = new QPushButton(shown, this);
        button->setObjectName(QString::number(entry.id));
        // The row edit keeps the focus and its caret.
        button->setFocusPolicy(Qt::NoFocus);
        // A push button in a dialog is auto-default unless told otherwise, which would make it a
        // candidate for the Enter key pressed in a row.
        button->setAutoDefault(false);
        // Stays off until a value or datum edit gets the focus; see OnRowSetFocus.
        button->setEnabled(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        // The escape \t of this button carries a letter that is also a symbol code, so
        // CheckRowEdit would refuse it in a row. The button is created all the same, which leaves
        // no null slot in m_escapes.
        if (entry.id == kIdUnusedEscapeButton) {
            button->hide();
        } else {
            button->setToolTip(
                LoadResString(kIdsFirstToleranceEscapeTip + static_cast<unsigned>(k)) +
                QStringLiteral(" (") + escape + QLatin1Char(')'));
        }
        connect(button, &QPushButton::clicked, this, [this, id = entry.id] { OnInsertEscape(id); });
        escapes->addWidget(button);
        m_escapes[entry.id - kIdFirstEscapeButton] = button;
    }
    escapes->addStretch();

    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QString::number(kIdText));
    m_textEdit->setReadOnly(true);
    // While the user types in a row the text line has no focus, so this redraws the preview and
    // leaves the rows, and the caret in them, alone.
    connect(m_textEdit, &QLineEdit::textChanged, this,
            [this] { ParseText(m_textEdit->hasFocus()); });
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(LoadResString(kIdsToleranceFrameTextLabel), this));
    textRow->addWidget(m_textEdit, 1);

    m_previewBox = new TolerancePreviewBox(this, m_preview);
    m_previewBox->setObjectName(QString::number(kIdPreview));
    m_previewBox->setMinimumSize(360, 120);
    // The preview is drawn at the box's size, again when it changes.
    m_previewBox->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToleranceEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToleranceEditDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(escapes);
    layout->addLayout(textRow);
    layout->addWidget(new QLabel(LoadResString(kIdsTolerancePreviewLabel), this));
    layout->addWidget(m_previewBox, 1);
    layout->addWidget(buttons);
}

CToleranceEditDialog::~CToleranceEditDialog() = default;

// Maps an id to its slot, 2490 to 0 and 2498 to 8, and returns null for an id outside that range.
QPushButton* CToleranceEditDialog::GetEscapeButton(int id) const {
    return id >= kIdFirstEscapeButton && id <= kIdLastEscapeButton
               ? m_escapes[id - kIdFirstEscapeButton]
               : nullptr;
}

// Each run starts again from m_text. Cancel leaves m_text as it was set, because accept is what
// writes it.
int CToleranceEditDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CToleranceEditDialog::InitDialog() {
    // Stops BuildText while the rows are half filled; otherwise the first row set would overwrite
    // the text still to be split.
    m_initialized = false;
    for (CSelectToleranceComboBox* symbol : m_symbols) {
        const QSignalBlocker blocker(symbol);
        symbol->clear();
        for (int k = 0; k < kToleranceSymbolCount; ++k) {
            symbol->addItem(LoadResString(kIdsFirstToleranceSymbol + static_cast<unsigned>(k)),
                            QChar(kToleranceSymbolCodes[k]));
        }
        // Adding the first entry to an empty combo box selects it, which here would mean the \>
        // entry. Index -1 stands for a row without a symbol.
        symbol->setCurrentIndex(-1);
    }
    // Wide enough for the symbol and the longest name in either language.
    int widest = 0;
    // The first combo box is measured for all three, as they hold the same entries.
    for (int k = 0; k < kToleranceSymbolCount; ++k) {
        widest = std::max(widest,
                          m_symbols[0]->fontMetrics().horizontalAdvance(m_symbols[0]->itemText(k)));
    }
    for (CSelectToleranceComboBox* symbol : m_symbols) {
        symbol->setMinimumWidth(widest + symbol->fontMetrics().height() + 40);
        symbol->view()->setMinimumWidth(widest + symbol->fontMetrics().height() + 24);
    }
    {
        // Blocked so that the text is parsed once, by the explicit call below, whose split flag
        // does not depend on the focus.
        const QSignalBlocker blocker(m_textEdit);
        m_textEdit->setText(m_text);
    }
    // After the split the text line still holds the given text unchanged; it is rebuilt from the
    // rows at the first edit, so OK without an edit returns the text as it came.
    ParseText(!m_text.isEmpty());
    m_initialized = true;
    m_symbols[0]->setFocus();
}

// Pairs of backslashes are written backslashes; an odd one left at the end would swallow the
// separator that BuildText appends. A value ending in one backslash, followed by \|, would read as
// a written backslash and a plain bar, and the cell would be lost.
QString CToleranceEditDialog::TrimDanglingEscape(const QString& text) {
    qsizetype backslashes = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && text[i] == QLatin1Char('\\'); --i) {
        ++backslashes;
    }
    return backslashes % 2 == 1 ? text.left(text.size() - 1) : text;
}

bool CToleranceEditDialog::HoldsSymbolCode(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            continue;
        }
        if (text[i + 1] == QLatin1Char('\\')) {
            ++i;
        } else if (IsToleranceSymbolCode(text[i + 1])) {
            return true;
        }
    }
    return false;
}

// Joins the rows that hold something into one text; blank rows are left out. Nothing is parsed
// here: setting the text line triggers ParseText.
void CToleranceEditDialog::BuildText() {
    if (!m_initialized) {
        return;
    }
    QString result;
    QString previous;
    for (int row = 0; row < kRowCount; ++row) {
        QString symbol;
        const QVariant code = m_symbols[row]->currentData();
        // Index -1 has no data and leaves the symbol empty. The data is the bare code letter, to
        // which the backslash is added here.
        if (m_symbols[row]->currentIndex() >= 0 && code.isValid()) {
            symbol = QLatin1Char('\\') + code.toString();
        }
        symbol = TrimDanglingEscape(symbol);
        const QString value = TrimDanglingEscape(m_values[row]->text());
        const QString datum = TrimDanglingEscape(m_datums[row]->text());
        if (symbol.isEmpty() && value.isEmpty() && datum.isEmpty()) {
            continue;
        }
        QString part;
        if (row > 0) {
            if (!result.isEmpty()) {
                part = kRowSeparator;
            }
            if (symbol == previous) {
                symbol = kMergedSymbol;
            }
            // previous keeps the last symbol written out, so a third row with the same symbol is
            // still recognised after a merged second one.
            if (symbol != kMergedSymbol) {
                previous = symbol;
            }
            part += symbol;
        } else {
            part = symbol;
            previous = symbol;
        }
        if (!value.isEmpty() || !datum.isEmpty()) {
            // The value cell is written even when empty if there is a datum, because the position
            // decides the meaning: a datum A alone gives \|\|A and stays in the third cell.
            part += kCellSeparator + value;
            if (!datum.isEmpty()) {
                part += kCellSeparator + datum;
            }
        }
        // A later row that came down to a merged symbol with no value or datum adds nothing to the
        // frame and is dropped.
        if (part != kRowSeparator + kMergedSymbol) {
            result += part;
        }
    }
    if (m_textEdit->text() != result) {
        m_textEdit->setText(result);
    }
}

// Draws the text through a temporary feature that also does the splitting into cells. With split
// false only the preview follows; with split true the rows are set from the cells as well.
void CToleranceEditDialog::ParseText(bool split) {
    Feature2dList features;
    auto frame = std::make_unique<Tolerance2dFeature>();
    frame->SetText(m_textEdit->text());
    // Taken before the move: the list then owns the feature, and the cells are read through this
    // reference while the list is still alive.
    const Tolerance2dFeature& shown = *frame;
    features.AddFeature(std::move(frame));
    UpdatePreview(features);
    m_previewBox->repaint();
    if (!split) {
        return;
    }
    // The rows are filled without rebuilding the text from them.
    const bool initialized = m_initialized;
    m_initialized = false;
    for (int row = 0; row < kRowCount; ++row) {
        // At least three cells are visited, so the value edit is brought up to date even for a row
        // that has fewer.
        const int cells = std::max(3, shown.GetToleranceCellSize(row));
        QString datum;
        for (int cell = 0; cell < cells; ++cell) {
            const QString text = shown.GetToleranceCellText(row, cell);
            if (cell == 0) {
                if (text.size() >= 2 && text[0] == QLatin1Char('\\')) {
                    // The entry data is the code letter, so the second character of the cell finds
                    // the entry; a letter not in the list leaves the selection alone.
                    const int index = m_symbols[row]->findData(text[1]);
                    if (index >= 0 && index != m_symbols[row]->currentIndex()) {
                        m_symbols[row]->setCurrentIndex(index);
                    }
                }
            } else if (cell == 1) {
                if (m_values[row]->text() != text) {
                    m_values[row]->setText(text);
                }
            } else {
                // The datum edit takes the third cell and all after it, joined again by \|: the
                // cells A and B become A\|B, which BuildText writes back as two cells.
                if (cell > 2) {
                    datum += kCellSeparator;
                }
                datum += text;
            }
        }
        if (!datum.isEmpty() && m_datums[row]->text() != datum) {
            m_datums[row]->setText(datum);
        }
    }
    // Restores the earlier state instead of setting true, since InitDialog calls this while the
    // flag is still off.
    m_initialized = initialized;
}

// Renders the features at the current size of the box into m_preview. Without a document the image
// is null and the box paints just its background and border.
void CToleranceEditDialog::UpdatePreview(Feature2dList& features) {
    if (m_document == nullptr) {
        m_preview = QImage();
        return;
    }
    for (int k = 0; k < features.GetFeatureSize(); ++k) {
        features.GetFeature(k)->SetLayerID(m_document->GetCurrentLayerID());
    }
    const QSize size = m_previewBox->size();
    const QImage image = DrawingManager::CreateFeatureListImage(*m_document, features, size.width(),
                                                                size.height(), 0xFFFFFF, 1, 0.1);
    m_preview = ImageTool::CloneImage(image);
}

// Works on the row edit last focused, which need not have the focus now. The escape goes in at the
// caret and does not replace a selection.
void CToleranceEditDialog::OnInsertEscape(int id) {
    QLineEdit* edit = m_lastRowEdit;
    if (edit == nullptr) {
        return;
    }
    const auto* entry = std::find_if(std::begin(kToleranceEscapes), std::end(kToleranceEscapes),
                                     [id](const ToleranceEscape& e) { return e.id == id; });
    if (entry == std::end(kToleranceEscapes)) {
        return;
    }
    const QString escape = QString::fromLatin1(entry->escape);
    // The caret saved when the focus left is out of date while the edit has the focus, so the live
    // position is taken.
    if (edit->hasFocus()) {
        m_lastCaret = edit->cursorPosition();
    }
    QString text = edit->text();
    // The saved caret may lie beyond a text that has since become shorter, or still be -1 from the
    // start.
    const int caret = std::clamp(m_lastCaret, 0, static_cast<int>(text.size()));
    text.insert(caret, escape);
    edit->setText(text);
    m_lastCaret = caret + static_cast<int>(escape.size());
    // Setting the text moves the caret to the end, so it is put back behind the escape: \m
    // inserted at 3 into 0.1 leaves it at 5.
    edit->setCursorPosition(m_lastCaret);
}

// A symbol combo box is neither value nor datum and turns the buttons off, while m_lastRowEdit
// keeps the earlier edit.
void CToleranceEditDialog::OnRowSetFocus(QWidget* control) {
    bool value = false;
    bool datum = false;
    for (int row = 0; row < kRowCount; ++row) {
        value = value || control == m_values[row];
        datum = datum || control == m_datums[row];
    }
    if (value || datum) {
        m_lastRowEdit = static_cast<QLineEdit*>(control);
    }
    for (const ToleranceEscape& entry : kToleranceEscapes) {
        if (entry.id == kIdUnusedEscapeButton) {
            continue;
        }
        // The cell mark is offered for datums alone: in a value it would push the text behind it
        // into the datum cells.
        const bool enabled = entry.id == kIdCellButton ? datum : value || datum;
        m_escapes[entry.id - kIdFirstEscapeButton]->setEnabled(enabled);
    }
}

// Returns true when the edit may stay as it is, and also while a warning is open.
bool CToleranceEditDialog::CheckRowEdit(QLineEdit* edit) {
    if (m_warning || !HoldsSymbolCode(edit->text())) {
        return true;
    }
    // The message box runs its own event loop and takes the focus, so a delayed check can arrive
    // while it is open; the flag keeps that one from opening a second box.
    m_warning = true;
    platform::MessageBox::Show(this, LoadResString(kIdsToleranceSymbolCode), QString(),
                               platform::mb::kOk | platform::mb::kIconWarning);
    m_warning = false;
    edit->setFocus();
    edit->setSelection(0, std::max(0, static_cast<int>(edit->text().size()) - 1));
    return false;
}

void CToleranceEditDialog::OnRowKillFocus(QLineEdit* edit) {
    m_lastRowEdit = edit;
    // selectionStart is -1 without a selection, and then the caret counts; with one, a later
    // insertion goes in front of it.
    m_lastCaret = edit->selectionStart() >= 0 ? edit->selectionStart() : edit->cursorPosition();
    // After the focus has moved on, so that the warning does not run inside
    // the focus change.
    QTimer::singleShot(0, this, [this, guarded = QPointer<QLineEdit>(edit)] {
        // An OK that took the focus has already warned and given it back.
        if (guarded != nullptr && isVisible() && !guarded->hasFocus()) {
            CheckRowEdit(guarded);
        }
    });
}

bool CToleranceEditDialog::IsRowEdit(const QObject* object) const {
    for (int row = 0; row < kRowCount; ++row) {
        if (object == m_values[row] || object == m_datums[row]) {
            return true;
        }
    }
    return false;
}

// Watches without consuming: the event goes on to the base class, so the controls still handle
// their own focus and resize events.
bool CToleranceEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_previewBox) {
        if (event->type() == QEvent::Resize) {
            ParseText(false);
        }
    } else if (event->type() == QEvent::FocusIn) {
        OnRowSetFocus(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::FocusOut && IsRowEdit(watched)) {
        OnRowKillFocus(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void CToleranceEditDialog::accept() {
    // A row holding a symbol code is refused as when it loses the focus.
    for (int row = 0; row < kRowCount; ++row) {
        if (!CheckRowEdit(m_values[row]) || !CheckRowEdit(m_datums[row])) {
            return;
        }
    }
    // Reached when all six edits pass; a refusal above leaves m_text unchanged and the dialog
    // open.
    m_text = m_textEdit->text();
    QDialog::accept();
}
