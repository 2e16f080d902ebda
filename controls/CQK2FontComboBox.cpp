/*
 * Fills a combo with the installed font families and paints the entries itself. The delegate's
 * callback and paintEvent both end in DrawItem, so the list rows and the closed field share one
 * drawing. The remembered name is a second state beside the current index: SelectFontName sets it
 * on each call, and GetSelectedFontName and DrawItem fall back on it when there is no valid index.
 * FillFontList drops the choice but keeps that name, so a choice has to be made again after a
 * refill.
 */
#include "controls/CQK2FontComboBox.h"

#include "controls/CFlatComboBox.h"
#include "controls/PickerItemDelegate.h"
#include "platform/LoadResString.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace {

// The family of the "*" text of a name that is not installed.
constexpr unsigned kIdsFontComboFallbackFamily = 10114;
constexpr int kFontComboDroppedWidth = 250;
constexpr int kFontComboIconSize = 16;

// Families that cannot show their own name legibly in a list.
bool IsLeftOutFontFamily(const QString& family) {
    return family == QStringLiteral("Monotype Corsiva") ||
           family == QString::fromUtf8("CRＣ＆Ｇ流麗連綿体");
}

// Regular, else bold, else italic, else bold italic, else regular.
QFont FamilyItemFont(const QString& family, int pixelSize) {
    QFont font(family);
    // A pixel size has to be positive; a row one pixel high would give 0.
    font.setPixelSize(std::max(1, pixelSize));
    const QStringList styles = QFontDatabase::styles(family);
    // Both flags have to agree, so "Bold Italic" does not count as bold, and a style with none of
    // these words, such as "Light", counts as regular.
    const auto offers = [&styles](bool bold, bool italic) {
        return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
            const bool isBold = style.contains(QStringLiteral("Bold"), Qt::CaseInsensitive);
            const bool isItalic = style.contains(QStringLiteral("Italic"), Qt::CaseInsensitive) ||
                                  style.contains(QStringLiteral("Oblique"), Qt::CaseInsensitive);
            return isBold == bold && isItalic == italic;
        });
    };
    if (styles.isEmpty() || offers(false, false)) {
        return font;
    }
    if (offers(true, false)) {
        font.setBold(true);
    } else if (offers(false, true)) {
        font.setItalic(true);
    } else if (offers(true, true)) {
        font.setBold(true);
        font.setItalic(true);
    }
    return font;
}

}  // namespace

CQK2FontComboBox::CQK2FontComboBox(QWidget* parent)
    : QComboBox(parent),
      m_delegate(new PickerItemDelegate(
          this, [this](QPainter& painter, int row, const QRect& rect, bool selected) {
              DrawItem(painter, row, rect, selected);
          })) {
    setItemDelegate(m_delegate);
    // Twice the text size but never lower than the picture: a 12 pixel font gives rows of 24, a 7
    // pixel font gives 16 instead of 14.
    m_delegate->SetItemHeight(std::max(2 * QFontInfo(font()).pixelSize(), kFontComboIconSize));
}

CQK2FontComboBox::~CQK2FontComboBox() = default;

int CQK2FontComboBox::FillFontList() {
    const QSignalBlocker blocker(this);
    clear();
    for (const QString& family : QFontDatabase::families()) {
        if (!IsLeftOutFontFamily(family)) {
            addItem(family);
        }
    }
    // Qt makes the first item added to an empty combo current. This takes that choice back, and
    // the blocker above keeps receivers from hearing of either change.
    setCurrentIndex(-1);
    return count();
}

int CQK2FontComboBox::GetSelectedFontName(QString& name) const {
    name.clear();
    const int index = currentIndex();
    if (index >= 0) {
        name = itemText(index);
        return index;
    }
    name = m_rememberedName;
    return -1;
}

int CQK2FontComboBox::SelectFontName(const QString& name) {
    m_rememberedName = name;
    QString selected;
    const int current = GetSelectedFontName(selected);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) != name) {
            continue;
        }
        // Should the list hold the name twice, the current entry stays chosen instead of jumping
        // to the first one.
        if (current >= 0 && selected == name) {
            return current;
        }
        setCurrentIndex(i);
        return i;
    }
    // The index has not changed, so nothing else asks for a repaint, yet a field without a choice
    // shows the name just remembered.
    update();
    return -1;
}

// An index outside the list stands for the remembered name; when that is empty too, nothing is
// painted, not even the background.
void CQK2FontComboBox::DrawItem(QPainter& painter, int index, const QRect& rect,
                                bool selected) const {
    const bool disabled = !isEnabled();
    const bool isItem = index >= 0 && index < count();
    if (!isItem && m_rememberedName.isEmpty()) {
        return;
    }
    // The painter may be the list's own, so the pen and font set below must not carry over to what
    // is drawn next.
    painter.save();
    const QPalette& colors = palette();
    painter.fillRect(rect, selected   ? colors.color(QPalette::Highlight)
                           : disabled ? colors.color(QPalette::Button)
                                      : colors.color(QPalette::Base));
    painter.setPen(selected   ? colors.color(QPalette::HighlightedText)
                   : disabled ? colors.color(QPalette::Disabled, QPalette::Text)
                              : colors.color(QPalette::Text));
    // The name takes four fifths of the row: a height of 24 gives 19 pixels.
    const int size = static_cast<int>(0.8 * rect.height());
    QRect box = rect;
    QString text;
    QFont nameFont;
    QFont sampleFont;
    bool hasSample = false;
    if (isItem) {
        const QString family = itemText(index);
        const QFont own = FamilyItemFont(family, size);
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) {
            // A symbol face cannot spell its own name.
            sampleFont = own;
            hasSample = true;
            nameFont = font();
        } else {
            nameFont = own;
        }
        static const QIcon picture(QStringLiteral(":/icons/405-0.svg"));
        picture.paint(&painter,
                      QRect(rect.topLeft(), QSize(kFontComboIconSize, kFontComboIconSize)));
        // The text starts to the right of the picture; the remembered name has no picture and
        // keeps the full box.
        box.adjust(kFontComboIconSize, 0, 0, 0);
        text = family;
    } else {
        nameFont = QFont(LoadResString(kIdsFontComboFallbackFamily));
        nameFont.setPixelSize(std::max(1, size));
        text = QLatin1Char('*') + m_rememberedName;
    }
    painter.setFont(nameFont);
    // Measured with the font and flags of the drawing below, because the sample has to start where
    // the name ends.
    const QRect drawn =
        painter.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (hasSample && view()->isVisible()) {
        painter.setFont(sampleFont);
        // With the box starting at 16 and the name ending at 80, the left edge moves by 64, which
        // puts the sample at 80.
        painter.drawText(box.adjusted(drawn.right() - box.left(), 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QStringLiteral("AbCdEfGhIj"));
    }
    painter.restore();
}

void CQK2FontComboBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect field = DrawComboBoxFrame(*this, painter);
    // While the list is open the highlight belongs to its rows, so the field is drawn unselected.
    DrawItem(painter, currentIndex(), field, hasFocus() && !view()->isVisible());
}

void CQK2FontComboBox::showPopup() {
    // A lower limit only: the list can be wider than this, but not as narrow as a small combo.
    view()->setMinimumWidth(kFontComboDroppedWidth);
    QComboBox::showPopup();
}
