/*
 * Holds one row of a property list: a label, a typed value and, while the row is edited, the
 * widget that edits it. The value's type decides how the cell is written or painted and which
 * editor CreateEditor builds. BeginEdit builds, fills, places and shows the editor;
 * ApplyEditorValue brings choices and texts back into the value, while numbers and points leave
 * through GetEditorText. Rows with a button go through RunButtonDialog, which returns a changed
 * copy and leaves the row alone. Casts to item classes rely on GetType matching the class.
 */
#include "properties/PropertyListItem.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/ColorParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/ImageSettingParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/LineTypeParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/SettingParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "commands/framework/ToleranceParameterItem.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/QK2ItemPainters.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "panels/CDrawingComboBox.h"
#include "panels/CLayerComboBox.h"
#include "platform/CommandRouter.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "properties/CPropertyListCtrl.h"
#include "properties/CToleranceEditDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

using namespace QK2Command;

namespace {

// Rows edited with the colour, line type and line width pickers.
bool IsTablePickerType(int type) {
    return type == kItemColor || type == kItemLineType || type == kItemLineWidth;
}

constexpr unsigned kIdsPickedCount = 10339;
constexpr unsigned kIdsPickedSequences = 10340;
constexpr unsigned kIdsLayerZero = 10230;
// Item data of a drop-down entry that is not in the history.
constexpr int kNotInHistory = -1;

// Gives 0 for a type without a history command, and GetShortcutText then shows nothing. It is
// asked with the plain value type, so a multi row has no shortcut even where it uses the length
// history.
unsigned HistoryCommandOf(int type) {
    switch (type) {
        case kItemLength:
            return PropertyListItem::kNextLengthCommand;
        case kItemAngle:
            return PropertyListItem::kNextAngleCommand;
        case kItemScale:
            return PropertyListItem::kNextScaleCommand;
        case kItemText:
            return PropertyListItem::kNextTextCommand;
        default:
            return 0;
    }
}

QString PickedCountText(int count) {
    // A count of 0 gives an empty text, so a row with nothing picked looks blank and does not show
    // a zero.
    return count > 0 ? LoadResString(kIdsPickedCount).arg(count) : QString();
}

// The key of a command in the actions of the whole window tree the list is
// in (a floating bar is a window of its own, so the walk goes past windows).
QString FindShortcutText(const QWidget* widget, unsigned command) {
    const QWidget* top = widget;
    while (top->parentWidget() != nullptr) {
        top = top->parentWidget();
    }
    // Both lists are needed: actions() holds the actions added to the top widget, findChildren
    // those owned by objects below it. An action without a key is passed over, so a later one with
    // the same command can still supply the text.
    QList<QAction*> actions = top->actions();
    actions += top->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (platform::CommandRouter::GetActionCommandId(action) == command &&
            !action->shortcut().isEmpty()) {
            return action->shortcut().toString(QKeySequence::NativeText);
        }
    }
    return {};
}

}  // namespace

// Names the kinds that are typed whatever the item says. Text and tolerance are missing on purpose
// here, because a dialog button may edit them; HasTextEditor adds them when there is no button.
bool IsTypedTextType(int type) {
    switch (type) {
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
        case kItemInteger:
        case kItemScale:
        case kItemPoint:
        case kItemPointArray:
        case kItemMulti:
            return true;
        default:
            return false;
    }
}

PropertyListItem::PropertyListItem() = default;

// The editor is not the row's to delete: copies share it, and only
// DestroyEditor ends it.
PropertyListItem::~PropertyListItem() = default;

std::unique_ptr<PropertyListItem> PropertyListItem::Clone() const {
    auto row = std::make_unique<PropertyListItem>();
    row->Copy(*this);
    return row;
}

// The value is cloned, so a change to one row does not show in the other. The editor and the owner
// are the same widgets in both rows, and DestroyEditor clears m_editor just in the row it is
// called on.
void PropertyListItem::Copy(const PropertyListItem& other) {
    if (&other == this) {
        return;
    }
    m_value = other.m_value ? other.m_value->Clone() : nullptr;
    m_hasPrevious = other.m_hasPrevious;
    m_hasNext = other.m_hasNext;
    m_indentLevel = other.m_indentLevel;
    m_isHeader = other.m_isHeader;
    m_label = other.m_label;
    m_selected = other.m_selected;
    m_editor = other.m_editor;
    m_owner = other.m_owner;
    m_serial = other.m_serial;
}

ParameterItemBase* PropertyListItem::GetValueItem() const {
    return m_value.get();
}

ParameterItemBase* PropertyListItem::SetValue(const ParameterItemBase* item) {
    // The row keeps a clone and the caller keeps its item; null leaves the row without a value.
    // The returned pointer belongs to the row and is valid until the value is replaced. Passing
    // the row's own value works, as the clone is made before the old one goes.
    m_value = item != nullptr ? item->Clone() : nullptr;
    return m_value.get();
}

int PropertyListItem::GetValueType() const {
    return m_value ? m_value->GetType() : kItemNone;
}

bool PropertyListItem::SetIndentLevel(int level) {
    // A negative level is refused and the old level stays.
    if (level < 0) {
        return false;
    }
    m_indentLevel = level;
    return true;
}

QString PropertyListItem::GetLabelText() const {
    // m_label counts just for a row without a value. With a value its name is used, even an empty
    // one, and an empty name gets no parentheses.
    if (!m_value) {
        return m_label;
    }
    const QString name = m_value->GetName();
    if (!name.isEmpty() && m_value->IsLabelInParentheses()) {
        return QLatin1Char('(') + name + QLatin1Char(')');
    }
    return name;
}

QString PropertyListItem::GetValueText() const {
    // Headers and rows without a value have no text. Types not listed below, such as colours and
    // settings, end in the default and give an empty text too.
    if (m_isHeader || !m_value) {
        return {};
    }
    const ParameterItemBase* value = m_value.get();
    switch (value->GetType()) {
        case kItemDouble:
            return static_cast<const DoubleParameterItem*>(value)->GetValueText();
        case kItemInteger:
            return static_cast<const IntegerParameterItem*>(value)->GetValueText();
        case kItemLength:
            return static_cast<const LengthParameterItem*>(value)->GetUnitValueText();
        case kItemAngle:
            return static_cast<const AngleParameterItem*>(value)->GetUnitValueText();
        case kItemText: {
            QString text;
            static_cast<const TextParameterItem*>(value)->GetText(text);
            return text;
        }
        case kItemTolerance: {
            QString text;
            static_cast<const ToleranceParameterItem*>(value)->GetText(text);
            return text;
        }
        case kItemList: {
            const auto* list = static_cast<const ListParameterItem*>(value);
            const int index = list->GetSelectedIndex();
            // A negative index means that nothing is chosen yet.
            return index < 0 ? QString() : list->GetOptionText(index);
        }
        case kItemScale:
            return static_cast<const ScaleParameterItem*>(value)->GetValueText();
        case kItemPoint:
            return static_cast<const PointParameterItem*>(value)->GetValueText();
        case kItemPointArray:
            // Three points are shown as "3 :". The editor for the next point is placed to the
            // right of this text by PositionEditor.
            return QStringLiteral("%1 :").arg(
                static_cast<const PointArrayParameterItem*>(value)->GetPointCount());
        case kItemFeatureList:
            return value->IsEmpty()
                       ? QString()
                       : PickedCountText(static_cast<const FeatureListParameterItem*>(value)
                                             ->GetFeatureCount());
        case kItemFeatureSequence:
            return value->IsEmpty()
                       ? QString()
                       : PickedCountText(static_cast<const FeatureSequenceParameterItem*>(value)
                                             ->GetFeatureCount());
        case kItemFeatureSequenceList: {
            const auto* list = static_cast<const FeatureSequenceListParameterItem*>(value);
            const int count = list->GetSequenceCount();
            const int last = list->GetLastSequenceFeatureCount();
            // With three sequences, the last one unfinished and holding 2 features, the text gets
            // 2 finished sequences and 2 features. When the last one is finished or still empty,
            // the plain sequence count is shown.
            if (list->IsLastSequenceFinished() || last <= 0) {
                return PickedCountText(count);
            }
            return LoadResString(kIdsPickedSequences).arg(count - 1).arg(last);
        }
        case kItemFeatureGroup:
            return value->IsEmpty()
                       ? QString()
                       : PickedCountText(static_cast<const FeatureGroupParameterItem*>(value)
                                             ->GetFeatureCount());
        case kItemLayer: {
            const auto* layer = static_cast<const LayerParameterItem*>(value);
            int id = -1;
            if (!layer->GetLayerId(id)) {
                return {};
            }
            const Draw2dDocument* document = layer->GetDocument();
            const LayerFeatureTable* table =
                document != nullptr ? document->GetLayerTable() : nullptr;
            if (table != nullptr && table->IsExistLayerID(id)) {
                return table->GetLayerName(id);
            }
            // Layer 0 has a name of its own for when there is no document, no table or no such
            // entry in it. Another id that cannot be found is shown as blank.
            return id == 0 ? LoadResString(kIdsLayerZero) : QString();
        }
        case kItemDrawing: {
            DrawingFeatureBase* drawing = nullptr;
            PartDrawingLayout* layout = nullptr;
            if (!static_cast<const DrawingParameterItem*>(value)->GetValue(drawing, layout)) {
                return {};
            }
            // A part drawing chosen through its place on a paper goes by the
            // layout's name.
            if (layout != nullptr) {
                return layout->GetLayoutName();
            }
            return drawing != nullptr ? drawing->GetDrawingName() : QString();
        }
        case kItemDrawComponent: {
            const auto* component = static_cast<const DrawComponentParameterItem*>(value);
            int id = -1;
            if (!component->GetDefineId(id) || component->GetDefineTable() == nullptr) {
                return {};
            }
            return component->GetDefineTable()->GetComponentDefineName(id);
        }
        case kItemMulti: {
            const auto* multi = static_cast<const MultiParameterItem*>(value);
            // A multi item can hold a number or a point, and the kind it holds now decides which
            // of its inner items supplies the text.
            switch (multi->GetCurrentKind()) {
                case kItemDouble:
                case kItemLength:
                case kItemAngle:
                    return multi->GetNumberItem().GetValueText();
                case kItemPoint:
                    return multi->GetPointItem().GetValueText();
                default:
                    return {};
            }
        }
        default:
            return {};
    }
}

QString PropertyListItem::GetShortcutText() const {
    const unsigned command = HistoryCommandOf(GetValueType());
    if (command == 0 || m_owner == nullptr) {
        return {};
    }
    const QString key = FindShortcutText(m_owner, command);
    // The key is put in parentheses, for example "(Ctrl+L)". Without a key the result is empty, so
    // no bare "()" appears next to the label.
    return key.isEmpty() ? QString() : QLatin1Char('(') + key + QLatin1Char(')');
}

bool PropertyListItem::IsEditable() const {
    // A row without a value counts as editable. Code that needs a value, such as CreateEditor,
    // therefore tests m_value as well.
    return m_value ? m_value->IsEditable() : true;
}

bool PropertyListItem::IsValueComplete() const {
    // Decides whether the label is drawn bold, which happens just when the owner asks for it. An
    // empty value is not complete.
    if (m_owner == nullptr || !m_owner->IsBoldComplete() || !m_value || m_value->IsEmpty()) {
        return false;
    }
    switch (m_value->GetType()) {
        // For the collecting kinds one pick is not enough: they count as complete when the user
        // has finished them. Other kinds are complete as soon as they are not empty.
        case kItemPointArray:
            return static_cast<const PointArrayParameterItem*>(m_value.get())->IsFinished();
        case kItemFeatureList:
            return static_cast<const FeatureListParameterItem*>(m_value.get())->IsFinished();
        case kItemFeatureSequence:
            return static_cast<const FeatureSequenceParameterItem*>(m_value.get())->IsFinished();
        case kItemFeatureSequenceList:
            return static_cast<const FeatureSequenceListParameterItem*>(m_value.get())
                ->IsFinished();
        default:
            return true;
    }
}

void PropertyListItem::DrawLabel(QPainter& painter, const QRect& rect) {
    const bool arrows = m_owner != nullptr && m_owner->IsShowAlternatives();
    int x = rect.left();
    const int y = rect.top() + (rect.height() - kArrowHeight) / 2;
    // The 2 pixel gap is left out when an arrow is drawn. With arrows switched on and a left edge
    // of 0, a row with a neighbour starts its text at kArrowWidth and a row without one at
    // kArrowWidth + 2.
    if (!(arrows && (m_hasPrevious || m_hasNext))) {
        x += 2;
    }
    if (arrows) {
        if (m_hasPrevious) {
            painter.drawPixmap(x, y, m_owner->GetArrowImage(0, m_selected));
        }
        x += kArrowWidth;
    }
    const QString text = GetLabelText();
    if (!text.isEmpty()) {
        const QRect textRect =
            RectLtrb(x, rect.top(), RightOf(rect) - (arrows ? kArrowWidth : 0), BottomOf(rect));
        // The painter belongs to the caller, so its font is put back after a bold label; otherwise
        // what it draws next would be bold as well.
        const QFont font = painter.font();
        if ((IsValueComplete() || m_isHeader) && m_owner != nullptr) {
            painter.setFont(m_owner->GetBoldFont());
        }
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.setFont(font);
        // Moves to the end of the text area, which stops kArrowWidth short of the right edge, so
        // the next arrow falls into the strip kept free for it.
        x = RightOf(textRect);
    }
    if (arrows && m_hasNext) {
        painter.drawPixmap(x, y, m_owner->GetArrowImage(1, m_selected));
    }
}

QRect PropertyListItem::CalcLabelRect(const QFont& font, const QRect& rect,
                                      bool withShortcut) const {
    QString text = GetLabelText();
    if (withShortcut) {
        const QString shortcut = GetShortcutText();
        if (!shortcut.isEmpty()) {
            text += QLatin1Char(' ') + shortcut;
        }
    }
    if (text.isEmpty()) {
        return {};
    }
    // The same test for bold as in DrawLabel. The two must change together, since a label measured
    // in the normal font and drawn bold would come out too narrow. The owner is part of the test,
    // so GetBoldFont below is not called without one.
    const bool bold = (IsValueComplete() || m_isHeader) && m_owner != nullptr;
    QRect area = rect;
    if (m_owner != nullptr && m_owner->IsShowAlternatives()) {
        area.adjust(kArrowWidth, 0, -kArrowWidth, 0);
    } else {
        area.adjust(2, 0, 0, 0);
    }
    const QFontMetrics metrics(bold ? m_owner->GetBoldFont() : font);
    return metrics.boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QRect PropertyListItem::CalcValueRect(const QFont& font, const QRect& rect) const {
    const QString text = GetValueText();
    // No text gives a null rectangle, not an empty one at the cell's position. The alignment flags
    // match those DrawValue paints with.
    if (text.isEmpty()) {
        return {};
    }
    return QFontMetrics(font).boundingRect(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                           text);
}

void PropertyListItem::DrawValue(QPainter& painter, const QRect& rect) {
    if (m_isHeader) {
        return;
    }
    switch (GetValueType()) {
        // Colour, line type and line width are painted as samples by their
        // painters, not written; the others here show nothing.
        case kItemColor:
        case kItemLineType:
        case kItemLineWidth:
            DrawTableValue(painter, rect);
            return;
        case kItemSetting:
        case kItemImageSetting:
        case kItemFilePath:
            return;
        default:
            break;
    }
    const QString text = GetValueText();
    if (!text.isEmpty()) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

void PropertyListItem::DrawTableValue(QPainter& painter, const QRect& rect) const {
    const QPalette* palette = m_owner != nullptr ? &m_owner->palette() : nullptr;
    // Called from DrawValue for the three table types, so there is a value here: a row without one
    // has type kItemNone and does not get this far.
    const ParameterItemBase* value = m_value.get();
    std::int16_t number = -1;
    switch (value->GetType()) {
        case kItemColor: {
            const auto* color = static_cast<const ColorParameterItem*>(value);
            if (!color->GetColorNo(number) || number == -1 || color->GetTable() == nullptr) {
                return;
            }
            // Number 0 takes its look from the layer. With number 0 and layer number 3 the sample
            // has colour 3, while info.number stays 0 so that the painter still knows which was
            // chosen. If no positive number results, the painter gets no colour.
            const std::int16_t shown = number == 0 ? color->GetLayerNumber() : number;
            ColorItemPaintInfo info;
            info.painter = &painter;
            info.rect = rect;
            info.number = number;
            info.color = shown > 0 ? color->GetTable()->GetColor(shown) : nullptr;
            info.disabled = !IsEditable();
            info.fillBackground = false;
            info.palette = palette;
            DrawColorItem(info);
            return;
        }
        case kItemLineType:
        case kItemLineWidth:
            break;
        default:
            return;
    }
    LineItemPaintInfo info;
    info.painter = &painter;
    info.rect = rect;
    info.disabled = !IsEditable();
    info.fillBackground = false;
    info.palette = palette;
    if (value->GetType() == kItemLineType) {
        const auto* lineType = static_cast<const LineTypeParameterItem*>(value);
        const LineTypeFeatureTable* table = lineType->GetTable();
        if (!lineType->GetLineTypeNo(number) || table == nullptr) {
            return;
        }
        const std::int16_t shown = number == 0 ? lineType->GetLayerNumber() : number;
        info.number = number;
        // Here 0 is still looked up after the layer's number is taken in, unlike for colours and
        // widths, where just numbers above 0 are.
        info.lineType = shown >= 0 ? table->GetLineTypeByNo(shown) : nullptr;
        info.separator = table->GetLineTypeSize() > 15;
        DrawLineTypeItem(info);
        return;
    }
    const auto* lineWidth = static_cast<const LineWidthParameterItem*>(value);
    double width = 0.0;
    // GetLineWidth gives a number and a width, but the sample is found through the number alone.
    if (!lineWidth->GetLineWidth(number, width) || lineWidth->GetTable() == nullptr) {
        return;
    }
    const std::int16_t shown = number == 0 ? lineWidth->GetLayerNumber() : number;
    info.number = number;
    info.lineWidth = shown > 0 ? lineWidth->GetTable()->GetLineWidthFeature(shown) : nullptr;
    info.showText = false;
    DrawLineWidthItem(info);
}

bool PropertyListItem::HasButtonEditor() const {
    if (!m_value) {
        return false;
    }
    switch (m_value->GetType()) {
        case kItemText:
            return static_cast<const TextParameterItem*>(m_value.get())->IsDialogEdit();
        case kItemTolerance:
            // A tolerance is edited in a dialog that needs the document. Without one the row falls
            // back to a typed text, because HasTextEditor then returns true.
            return static_cast<const ToleranceParameterItem*>(m_value.get())->GetDocument() !=
                   nullptr;
        case kItemSetting:
        case kItemImageSetting:
            return true;
        default:
            return false;
    }
}

bool PropertyListItem::HasTextEditor() const {
    const int type = GetValueType();
    if (IsTypedTextType(type)) {
        return true;
    }
    // Text and tolerance rows have either a button or a text field, so this is the exact opposite
    // of HasButtonEditor for them.
    return (type == kItemText || type == kItemTolerance) && !HasButtonEditor();
}

bool PropertyListItem::IsEditorUnavailable() const {
    if (m_isHeader || !m_value || !IsEditable()) {
        return false;
    }
    return false;
}

int PropertyListItem::GetEditorKind() const {
    // The numbers stand for the sort of widget CreateEditor would build, so a new editor there
    // needs a value here. kPicker must remain last: the item type is added to it, which keeps the
    // three table pickers apart from each other and from the values before it.
    enum {
        kNone,
        kEdit,
        kHistoryCombo,
        kListCombo,
        kButton,
        kUnavailable,
        kComponentCombo,
        kLayerCombo,
        kDrawingCombo,
        kPicker
    };
    if (m_isHeader || !m_value || !IsEditable()) {
        return kNone;
    }
    if (IsEditorUnavailable()) {
        return kUnavailable;
    }
    if (IsTablePickerType(m_value->GetType())) {
        return kPicker + m_value->GetType();
    }
    if (HasButtonEditor()) {
        return kButton;
    }
    if (HasTextEditor()) {
        return m_value->IsHistoryEnabled() ? kHistoryCombo : kEdit;
    }
    switch (m_value->GetType()) {
        case kItemList:
            return kListCombo;
        case kItemDrawComponent:
            return kComponentCombo;
        case kItemLayer:
            return kLayerCombo;
        case kItemDrawing:
            return kDrawingCombo;
        default:
            return kNone;
    }
}

int PropertyListItem::GetHistoryType() const {
    const int type = GetValueType();
    if (type != kItemMulti) {
        return type;
    }
    // A multi item borrows the history of a kind it accepts, and length is tested before angle. An
    // item that takes both offers the recorded lengths; one that takes neither uses a history of
    // its own type.
    const std::uint32_t kinds =
        static_cast<const MultiParameterItem*>(m_value.get())->GetAcceptedKinds();
    if ((kinds & kMultiAcceptLength) != 0) {
        return kItemLength;
    }
    if ((kinds & kMultiAcceptAngle) != 0) {
        return kItemAngle;
    }
    return kItemMulti;
}

QLineEdit* PropertyListItem::GetEditorLineEdit() const {
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
        return edit;
    }
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) {
        // A combo box that is not editable has no line edit, so the result is null for plain lists
        // and callers have to test it.
        return combo->lineEdit();
    }
    return nullptr;
}

QComboBox* PropertyListItem::GetEditorCombo() const {
    return qobject_cast<QComboBox*>(m_editor.data());
}

// Builds the widget for the value's type as a child of the owner and leaves it hidden and without
// a size. It does not remove an earlier editor; BeginEdit does that first and afterwards fills and
// places the new one.
QWidget* PropertyListItem::CreateEditor() {
    if (m_isHeader || !m_value || !IsEditable() || m_owner == nullptr) {
        return nullptr;
    }
    const int type = m_value->GetType();
    QWidget* editor = nullptr;
    if (HasButtonEditor()) {
        auto* button = new QToolButton(m_owner);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setProperty("controlId", kButtonEditorId);
        editor = button;
    } else if (HasTextEditor()) {
        if (m_value->IsHistoryEnabled()) {
            auto* combo = new QComboBox(m_owner);
            combo->setEditable(true);
            combo->setFrame(false);
            // The owner decides what a typed value becomes, never the combo.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // No completion from the history: it rewrites the typed text,
            // which then no longer counts as typed, and Enter took nothing.
            combo->setCompleter(nullptr);
            combo->setProperty("controlId", kComboEditorId);
            editor = combo;
        } else {
            auto* edit = new QLineEdit(m_owner);
            edit->setFrame(false);
            edit->setProperty("controlId", kEditEditorId);
            editor = edit;
        }
        // Numbers and points want no composition; texts keep the input method.
        if (type != kItemText && type != kItemTolerance) {
            editor->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText |
                                        Qt::ImhNoAutoUppercase);
        }
    } else if (type == kItemColor) {
        editor = new CSelectColorComboBox(true, true, false, true, m_owner);
    } else if (type == kItemLineType) {
        editor = new CSelectLineTypeComboBox(m_owner);
    } else if (type == kItemLineWidth) {
        editor = new CSelectLineWidthComboBox(m_owner);
    } else if (type == kItemLayer) {
        editor = new CLayerComboBox(m_owner);
    } else if (type == kItemDrawing) {
        editor = new CDrawingComboBox(m_owner);
    } else if (type == kItemList || type == kItemDrawComponent) {
        auto* combo = new QComboBox(m_owner);
        combo->setFrame(false);
        // List options are loaded here, while the entries for components are loaded by
        // FillComponentCombo when SetEditorValue runs.
        if (type == kItemList) {
            combo->addItems(static_cast<const ListParameterItem*>(m_value.get())->GetOptions());
        }
        // Qt selects the first entry when items are added to an empty combo box. Without this
        // reset, a row with no choice would look as if its first option had been chosen.
        combo->setCurrentIndex(-1);
        combo->setProperty("controlId", kComboEditorId);
        editor = combo;
    }
    // Kinds without an editor in the cell, such as picked features, end here, and BeginEdit then
    // returns false.
    if (editor == nullptr) {
        return nullptr;
    }
    if (IsTablePickerType(type) || type == kItemLayer || type == kItemDrawing) {
        // The cast needs the pickers to derive from QComboBox; a picker built on another widget
        // must not be added to this branch.
        static_cast<QComboBox*>(editor)->setFrame(false);
        editor->setProperty("controlId", kComboEditorId);
    }
    editor->hide();
    editor->setGeometry(QRect());
    editor->setFont(m_owner->font());
    // Must be set before the history is filled, because FillHistoryCombo finds the combo box
    // through this member.
    m_editor = editor;
    m_owner->AttachEditor(editor);
    if (m_value->IsHistoryEnabled()) {
        FillHistoryCombo();
    }
    return editor;
}

void PropertyListItem::DestroyEditor() {
    QWidget* editor = m_editor.data();
    // Cleared before the focus moves. Moving it can run other handlers at once, and a second call
    // from one of them then finds no editor and returns.
    m_editor = nullptr;
    if (editor == nullptr) {
        return;
    }
    // A focused editor hands the focus to the list, or Qt would move it on
    // to the next widget of the window; the list opens no editor for that.
    bool focused = false;
    // The focus may sit in a child of the editor, such as the line edit inside a combo box, so the
    // walk goes up from the focused widget and looks for the editor on the way.
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        focused = focused || w == editor;
    }
    if (focused && m_owner != nullptr) {
        m_owner->m_handingFocus = true;
        m_owner->setFocus(Qt::OtherFocusReason);
        m_owner->m_handingFocus = false;
    }
    // The widget lives on until control returns to the event loop. Cutting its connections now
    // keeps a late signal from reaching a row that has already given it up.
    editor->disconnect();
    editor->hide();
    // Later, because the editor may be the one whose key or signal led here.
    editor->deleteLater();
}

void PropertyListItem::FillHistoryCombo() {
    QComboBox* combo = GetEditorCombo();
    if (combo == nullptr || !combo->isEditable() || !m_value || !m_value->IsHistoryEnabled()) {
        return;
    }
    // Clearing and adding entries changes the current index, and the signal for that would look
    // like a choice made by the user.
    const QSignalBlocker blocker(combo);
    combo->setUpdatesEnabled(false);
    combo->clear();
    const ParameterHistory* history = m_owner != nullptr ? m_owner->GetParameterHistory() : nullptr;
    if (history != nullptr) {
        const int type = GetHistoryType();
        const int count = history->GetCount(type);
        for (int i = 0; i < count; ++i) {
            const ParameterItemBase* recorded = history->GetAt(type, i);
            if (recorded == nullptr) {
                continue;
            }
            // A temporary row turns the recorded value into text, so the entries read just like
            // values in a cell and SetEditorValue can find the present value among them by its
            // text.
            PropertyListItem temporary;
            temporary.SetValue(recorded);
            // The item data is the position in the history, not in the combo box. If record 1 of
            // three is null, the two entries carry 0 and 2.
            combo->addItem(temporary.GetValueText(), i);
        }
    }
    combo->setUpdatesEnabled(true);
}

bool PropertyListItem::BeginEdit(const QRect& valueRect) {
    if (!IsEditable()) {
        return false;
    }
    // The order is fixed: the old editor goes before m_editor is overwritten, and the value is
    // filled in before the placing, because PositionEditor measures the entries to set the width
    // of the dropped list.
    DestroyEditor();
    if (CreateEditor() == nullptr) {
        return false;
    }
    SetEditorValue();
    PositionEditor(valueRect);
    // Read again from the member and not kept from CreateEditor, so an editor that went away in
    // the steps between is noticed.
    QWidget* editor = m_editor.data();
    if (editor == nullptr) {
        return false;
    }
    if (editor->isHidden()) {
        editor->show();
    }
    if (QLineEdit* edit = GetEditorLineEdit(); edit != nullptr && GetEditorCombo() != nullptr) {
        edit->deselect();
    }
    return true;
}

void PropertyListItem::SetEditorValue() {
    if (!IsEditable() || !m_value || m_editor.isNull()) {
        return;
    }
    const int type = m_value->GetType();
    QComboBox* combo = GetEditorCombo();
    switch (type) {
        case kItemText:
        case kItemTolerance:
            if (HasButtonEditor()) {
                // A button has no value to show.
                return;
            }
            [[fallthrough]];
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
        case kItemInteger:
        case kItemScale:
        case kItemPoint:
        case kItemMulti: {
            const QString text = GetValueText();
            if (combo != nullptr && combo->isEditable()) {
                const QSignalBlocker blocker(combo);
                // A value that is not in the history is put on top, marked with kNotInHistory.
                // With "5" and "10" recorded and "7" as the value, the list reads "7", "5", "10".
                // A text already listed is not added twice.
                if (!text.isEmpty() &&
                    combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
                    combo->insertItem(0, text, kNotInHistory);
                }
                combo->setEditText(text);
                // IsEditorModified reads this flag, so a text put in by the program must not count
                // as typed.
                combo->lineEdit()->setModified(false);
                combo->lineEdit()->deselect();
            } else if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
                // No call to setModified is needed here, since QLineEdit::setText clears the flag
                // itself.
                edit->setText(text);
            }
            return;
        }
        case kItemList: {
            if (combo == nullptr) {
                return;
            }
            const int index =
                static_cast<const ListParameterItem*>(m_value.get())->GetSelectedIndex();
            // The index is set with signals blocked, so that showing the stored choice is not
            // taken for a new one.
            if (index != combo->currentIndex()) {
                const QSignalBlocker blocker(combo);
                combo->setCurrentIndex(index);
            }
            return;
        }
        case kItemDrawComponent:
            FillComponentCombo();
            return;
        case kItemColor: {
            auto* picker = qobject_cast<CSelectColorComboBox*>(m_editor.data());
            const auto* color = static_cast<const ColorParameterItem*>(m_value.get());
            if (picker == nullptr) {
                return;
            }
            std::int16_t number = 0;
            picker->SetLayerEntry(color->GetPickerMode() != 0);
            picker->SetColorTable(color->GetTable());
            // 0x7FFF stands for no number in the pickers. It is passed for entry zero when the
            // layer has no positive colour number, and it is what ApplyEditorValue later reads as
            // no selection.
            picker->SetEntryZeroColorNumber(color->GetLayerNumber() > 0 ? color->GetLayerNumber()
                                                                        : 0x7FFF);
            // Also covers a number the picker does not accept: the picker is then left without a
            // selection and does not keep an earlier one.
            if (!color->GetColorNo(number) || !picker->SetSelectedColorNumber(number)) {
                picker->SetSelectedColorNumber(0x7FFF);
            }
            return;
        }
        case kItemLineType: {
            auto* picker = qobject_cast<CSelectLineTypeComboBox*>(m_editor.data());
            const auto* lineType = static_cast<const LineTypeParameterItem*>(m_value.get());
            if (picker == nullptr) {
                return;
            }
            std::int16_t number = 0;
            if (picker->GetLineTypeTable() != lineType->GetTable()) {
                picker->SetLineTypeTable(lineType->GetTable(), lineType->GetPickerMode() != 0);
            }
            // A layer number of 0 is passed on here, whereas the colour picker above gets just
            // numbers above 0.
            picker->SetEntryZeroLineTypeNumber(
                lineType->GetLayerNumber() >= 0 ? lineType->GetLayerNumber() : 0x7FFF);
            picker->SetSelectedLineTypeNumber(lineType->GetLineTypeNo(number) ? number : 0x7FFF);
            return;
        }
        case kItemLineWidth: {
            auto* picker = qobject_cast<CSelectLineWidthComboBox*>(m_editor.data());
            const auto* lineWidth = static_cast<const LineWidthParameterItem*>(m_value.get());
            if (picker == nullptr) {
                return;
            }
            std::int16_t number = 0;
            double width = 0.0;
            if (picker->GetLineWidthTable() != lineWidth->GetTable()) {
                picker->SetLineWidthTable(lineWidth->GetTable(), lineWidth->GetPickerMode() != 0);
            }
            picker->SetEntryZeroLineWidthNumber(
                lineWidth->GetLayerNumber() >= 0 ? lineWidth->GetLayerNumber() : 0x7FFF);
            picker->SetSelectedLineWidthNumber(lineWidth->GetLineWidth(number, width) ? number
                                                                                      : 0x7FFF);
            return;
        }
        case kItemLayer: {
            auto* picker = qobject_cast<CLayerComboBox*>(m_editor.data());
            const auto* layer = static_cast<const LayerParameterItem*>(m_value.get());
            if (picker == nullptr) {
                return;
            }
            picker->SetDocument(layer->GetDocument());
            // The picker's low flags line up with the tree's options from
            // "all entries" on: the root group is never offered here.
            picker->SetTreeOptions(
                static_cast<std::uint16_t>((layer->GetLayerPickerFlags() & 0x1F) << 1));
            int id = -1;
            if (layer->GetLayerId(id)) {
                picker->SetLayerId(id);
            }
            return;
        }
        case kItemDrawing: {
            auto* picker = qobject_cast<CDrawingComboBox*>(m_editor.data());
            const auto* item = static_cast<const DrawingParameterItem*>(m_value.get());
            if (picker == nullptr) {
                return;
            }
            picker->SetDocument(item->GetDocument());
            // The three kind bits move up one place and bit 0 stays clear: kinds 5 become options
            // 10.
            picker->SetTreeOptions(static_cast<std::uint16_t>((item->GetDrawingKinds() & 7) << 1));
            DrawingFeatureBase* drawing = nullptr;
            PartDrawingLayout* layout = nullptr;
            if (item->GetValue(drawing, layout)) {
                picker->SetDrawing(drawing, layout);
            }
            return;
        }
        case kItemPointArray:
            // The cell shows the count; the editor takes the next point.
            if (QLineEdit* edit = GetEditorLineEdit()) {
                const QSignalBlocker blocker(m_editor.data());
                if (combo != nullptr) {
                    combo->setEditText(QString());
                }
                edit->setText(QString());
                // The field starts blank and untouched, so IsEditorModified turns true when the
                // user types a point.
                edit->setModified(false);
            }
            return;
        default:
            return;
    }
}

void PropertyListItem::PositionEditor(const QRect& valueRect) {
    QWidget* editor = m_editor.data();
    if (editor == nullptr || !m_value) {
        return;
    }
    if (HasButtonEditor()) {
        // The button is a square at the right end of the cell. In a cell 20 high whose right edge
        // is at 200, it reaches from 180 to 200 and leaves the rest of the value visible.
        const int side = valueRect.height();
        editor->setGeometry(RectLtrb(RightOf(valueRect) - side, valueRect.top(), RightOf(valueRect),
                                     BottomOf(valueRect)));
        return;
    }
    QRect rect = valueRect;
    // The shift is five average characters of the editor's font: with a width of 6 the editor
    // starts 30 pixels further right.
    if (m_value->GetType() == kItemPointArray) {
        // The point count in the cell stays visible left of the editor.
        rect.setLeft(rect.left() + 5 * QFontMetrics(editor->font()).averageCharWidth());
    }
    editor->setGeometry(rect);
    if (QComboBox* combo = GetEditorCombo()) {
        // The dropped list is as wide as its widest entry.
        const QFontMetrics metrics(combo->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        }
        const int scrollWidth = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Room is left for the scroll bar and 8 pixels of margin, and the list is at least as wide
        // as the cell. A widest text of 150, a scroll bar of 16 and a cell of 100 give 174.
        combo->view()->setMinimumWidth(std::max(rect.width(), widest + scrollWidth + 8));
    }
}

// Hands the focus to the editor or drops its list, as suits the type. clickPoint is in the owner's
// coordinates and may be null. False means there is no editor or nothing to activate for this
// type.
bool PropertyListItem::ActivateEditor(const QPoint* clickPoint) {
    QWidget* editor = m_editor.data();
    if (editor == nullptr || !m_value) {
        return false;
    }
    QComboBox* combo = GetEditorCombo();
    const int type = m_value->GetType();
    if (IsTypedTextType(type)) {
        editor->setFocus(Qt::MouseFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr && clickPoint) {
            // mapFrom needs the owner to be a parent of the edit, which holds because CreateEditor
            // makes it one. The cursor lands where the user clicked, without a second click.
            const int position = edit->cursorPositionAt(edit->mapFrom(m_owner, *clickPoint));
            if (position >= 0) {
                edit->setCursorPosition(position);
            }
        } else if (combo != nullptr) {
            combo->showPopup();
        }
        return true;
    }
    switch (type) {
        case kItemText:
        case kItemTolerance:
            if (combo != nullptr && !HasButtonEditor()) {
                combo->showPopup();
            } else {
                editor->setFocus(Qt::MouseFocusReason);
            }
            return true;
        case kItemSetting:
        case kItemImageSetting:
            editor->setFocus(Qt::MouseFocusReason);
            return true;
        case kItemList:
        case kItemColor:
        case kItemLineType:
        case kItemLineWidth:
        case kItemLayer:
        case kItemDrawing:
        case kItemDrawComponent:
            editor->setFocus(Qt::MouseFocusReason);
            if (combo != nullptr) {
                combo->showPopup();
            }
            return true;
        default:
            return false;
    }
}

void PropertyListItem::SelectAllEditorText() {
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
        edit->selectAll();
    } else if (QComboBox* combo = GetEditorCombo(); combo != nullptr && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    }
}

void PropertyListItem::FocusEditor() {
    QWidget* editor = m_editor.data();
    if (editor == nullptr) {
        return;
    }
    // With the whole text selected, the first key typed replaces the old value.
    if (HasTextEditor()) {
        SelectAllEditorText();
    }
    editor->setFocus(Qt::OtherFocusReason);
}

// Moves the editor's content into m_value. True means the content was taken, which includes an
// empty one that clears the value; false means it was refused or this type is not handled here.
bool PropertyListItem::ApplyEditorValue() {
    if (!IsEditable() || !m_value) {
        return false;
    }
    switch (m_value->GetType()) {
        case kItemText:
        case kItemTolerance: {
            // A button row has nothing to fetch, because its changes come back through
            // RunButtonDialog.
            if (HasButtonEditor()) {
                return true;
            }
            QString text;
            if (!GetEditorText(text)) {
                return false;
            }
            // An emptied field clears the value and is not passed to SetText, so removing the text
            // is accepted.
            if (text.isEmpty()) {
                m_value->Clear();
                return true;
            }
            const bool taken =
                m_value->GetType() == kItemText
                    ? static_cast<TextParameterItem*>(m_value.get())->SetText(text)
                    : static_cast<ToleranceParameterItem*>(m_value.get())->SetText(text);
            // A refused text stays in the field and is selected, ready to be corrected or typed
            // over.
            if (!taken) {
                SelectAllEditorText();
            }
            return taken;
        }
        case kItemList:
        case kItemDrawComponent: {
            const QComboBox* combo = GetEditorCombo();
            if (combo == nullptr) {
                return false;
            }
            if (combo->currentIndex() < 0) {
                // A list item keeps its choice; the commit still goes through.
                m_value->Clear();
                return true;
            }
            // The entries are sorted by name, so the position says nothing about the definition.
            // Its id is the item data FillComponentCombo stored.
            if (m_value->GetType() == kItemDrawComponent) {
                return static_cast<DrawComponentParameterItem*>(m_value.get())
                    ->SetDefineId(combo->currentData().toInt());
            }
            return static_cast<ListParameterItem*>(m_value.get())
                ->SetSelectedIndex(combo->currentIndex());
        }
        case kItemColor: {
            const auto* picker = qobject_cast<const CSelectColorComboBox*>(m_editor.data());
            // A missing picker is treated like one without a selection, and the value is cleared.
            // The layer and drawing rows below return false in that case and keep their value.
            const int number = picker != nullptr ? picker->GetSelectedColorNumber() : 0x7FFF;
            if (number == 0x7FFF) {
                m_value->Clear();
                return true;
            }
            return static_cast<ColorParameterItem*>(m_value.get())
                ->SetColorNo(static_cast<std::int16_t>(number));
        }
        case kItemLineType: {
            const auto* picker = qobject_cast<const CSelectLineTypeComboBox*>(m_editor.data());
            const int number = picker != nullptr ? picker->GetSelectedLineTypeNumber() : 0x7FFF;
            if (number == 0x7FFF) {
                m_value->Clear();
                return true;
            }
            return static_cast<LineTypeParameterItem*>(m_value.get())
                ->SetLineTypeNo(static_cast<std::int16_t>(number));
        }
        case kItemLineWidth: {
            const auto* picker = qobject_cast<const CSelectLineWidthComboBox*>(m_editor.data());
            const int number = picker != nullptr ? picker->GetSelectedLineWidthNumber() : 0x7FFF;
            if (number == 0x7FFF) {
                m_value->Clear();
                return true;
            }
            return static_cast<LineWidthParameterItem*>(m_value.get())
                ->SetLineWidth(static_cast<std::int16_t>(number), 0.0);
        }
        case kItemLayer: {
            const auto* picker = qobject_cast<const CLayerComboBox*>(m_editor.data());
            return picker != nullptr && static_cast<LayerParameterItem*>(m_value.get())
                                            ->SetLayerId(static_cast<int>(picker->GetLayerId()));
        }
        case kItemDrawing: {
            const auto* picker = qobject_cast<const CDrawingComboBox*>(m_editor.data());
            DrawingFeatureBase* drawing = nullptr;
            PartDrawingLayout* layout = nullptr;
            return picker != nullptr && picker->GetDrawing(drawing, layout) != 0 &&
                   static_cast<DrawingParameterItem*>(m_value.get())->SetDrawing(drawing, layout);
        }
        case kItemSetting:
        case kItemImageSetting:
            return true;
        // Numbers, scales, points and multi values end here although they have a text field. Their
        // text is not parsed by the row; it is fetched through GetEditorText, and the owner
        // decides what it becomes.
        default:
            return false;
    }
}

void PropertyListItem::FillComponentCombo() {
    QComboBox* combo = GetEditorCombo();
    const auto* component = static_cast<const DrawComponentParameterItem*>(m_value.get());
    if (combo == nullptr) {
        return;
    }
    // The definitions by name, as the user looks for them.
    std::vector<std::pair<QString, int>> entries;
    // Without a table the entries stay empty and so does the combo box.
    if (const DrawComponent2dFeatureDefineTable* table = component->GetDefineTable()) {
        for (int i = 0; i < table->GetComponentDefineCount(); ++i) {
            if (const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(i)) {
                entries.emplace_back(define->GetComponentName(),
                                     static_cast<int>(define->GetComponentId()));
            }
        }
    }
    // The sort is stable, so definitions with equal names keep the order of the table. Comparing
    // by locale puts accented letters where the user expects them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& [name, id] : entries) {
        combo->addItem(name, id);
    }
    int id = -1;
    // findData gives -1 for an id that is not listed, so a definition that no longer exists shows
    // as no selection.
    combo->setCurrentIndex(component->GetDefineId(id) ? combo->findData(id) : -1);
}

bool PropertyListItem::IsEditorModified() const {
    if (!IsEditable() || !HasTextEditor()) {
        return false;
    }
    // True after the user has typed, because SetEditorValue resets the flag after filling the
    // field. Pickers and plain lists do not count as modified here.
    const QLineEdit* edit = GetEditorLineEdit();
    return edit != nullptr && edit->isModified();
}

bool PropertyListItem::GetEditorText(QString& text) const {
    // On false, text keeps what the caller had in it.
    if (!IsEditable() || !HasTextEditor() || m_editor.isNull()) {
        return false;
    }
    const QLineEdit* edit = GetEditorLineEdit();
    if (edit == nullptr) {
        return false;
    }
    text = edit->text();
    return true;
}

bool PropertyListItem::IsEditorEmpty() const {
    const QWidget* editor = m_editor.data();
    // No editor counts as empty. A line edit is asked first, then a combo box without one by its
    // current text, then a button by its caption, which CreateEditor sets to "...". An editor of
    // another class is taken as not empty.
    if (editor == nullptr) {
        return true;
    }
    if (const QLineEdit* edit = GetEditorLineEdit()) {
        return edit->text().isEmpty();
    }
    if (const QComboBox* combo = GetEditorCombo()) {
        return combo->currentText().isEmpty();
    }
    if (const auto* button = qobject_cast<const QToolButton*>(editor)) {
        return button->text().isEmpty();
    }
    return false;
}

// Runs the dialog behind the button and returns a changed clone, or null when nothing is to be
// applied. The row itself is not altered, so the caller decides whether the clone replaces it.
std::unique_ptr<PropertyListItem> PropertyListItem::RunButtonDialog() {
    if (!HasButtonEditor() || !IsEditable()) {
        return nullptr;
    }
    if (m_value->GetType() == kItemText && m_owner != nullptr && m_owner->GetTextDialogRunner()) {
        const auto* item = static_cast<const TextParameterItem*>(m_value.get());
        QString old;
        if (!item->GetText(old)) {
            old.clear();
        }
        QString text = old;
        // An unchanged text counts as no edit, except when the item was empty: confirming "" there
        // goes on to SetText, so an empty text can be entered on purpose.
        if (m_owner->GetTextDialogRunner()(text, item->IsEmptyAllowed()) != platform::kIdOk ||
            (text == old && !item->IsEmpty())) {
            return nullptr;
        }
        std::unique_ptr<PropertyListItem> changed = Clone();
        if (!static_cast<TextParameterItem*>(changed->GetValueItem())->SetText(text)) {
            return nullptr;
        }
        return changed;
    }
    if (m_value->GetType() == kItemTolerance) {
        return RunToleranceDialog();
    }
    // True with no clone means that the dialog was cancelled or changed nothing, and null is
    // returned without a message. False means that no dialog ran; a text row without a runner also
    // comes this way and gets the message below.
    if (std::unique_ptr<PropertyListItem> changed; RunSettingDialog(changed)) {
        return changed;
    }
    // The other setting dialogs come later; until then the user hears so instead
    // of a button that does nothing.
    const QString label = GetLabelText();
    if (label.isEmpty()) {
        platform::MessageBox::NotAvailable(m_owner);
    } else {
        platform::MessageBox::NotAvailable(m_owner, label);
    }
    return nullptr;
}

bool PropertyListItem::RunSettingDialog(std::unique_ptr<PropertyListItem>& changed) {
    const auto* item = dynamic_cast<const SettingParameterItem*>(m_value.get());
    FeatureSettingBase* held = nullptr;
    // Without a runner or a held setting there is nothing to open, and false lets the caller
    // report it.
    if (item == nullptr || m_owner == nullptr || !m_owner->GetSettingDialogRunner() ||
        !item->GetSetting(held) || held == nullptr) {
        return false;
    }
    const auto* imageItem = dynamic_cast<const ImageSettingParameterItem*>(item);
    // The dialog works on a copy. The held setting stays as it was, both for a cancel and for the
    // comparison further down.
    const std::unique_ptr<FeatureSettingBase> edited = held->CopyObject();
    const int answer = m_owner->GetSettingDialogRunner()(
        *edited, imageItem != nullptr ? imageItem->GetPicture() : QImage(), item->GetDocument());
    if (answer == 0) {
        // A setting without a dialog here: the caller says so.
        return false;
    }
    // Two answers accept the edit. Any other one counts as a cancel: the dialog did run, so the
    // result is true, but no clone is made.
    if (answer != platform::kIdOk &&
        answer != QK2Command::FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        return true;
    }
    // Sizes measured through a layout scaled unevenly cannot be written
    // back as one size.
    const int kind = held->GetSettingKind();
    const bool sized = kind == kSettingKindPointMarker || kind == kSettingKindLead ||
                       kind == kSettingKindBalloon || kind == kSettingKindDimension;
    // This is tested after the dialog, so the user can still look at the values. On OK the message
    // appears and the edit is dropped.
    if (sized && !held->IsForEqualXYScaleSetting()) {
        platform::MessageBox::Show(m_owner, LoadResString(10341), QString(), platform::mb::kOk);
        return true;
    }
    // Pressing OK without a change makes no clone, so nothing is written for it.
    if (!edited->IsEqual(*held)) {
        changed = Clone();
        static_cast<SettingParameterItem*>(changed->GetValueItem())->SetSetting(edited.get());
    }
    return true;
}

std::unique_ptr<PropertyListItem> PropertyListItem::RunToleranceDialog() {
    // Needs a tolerance value with a document. RunButtonDialog has checked both through
    // HasButtonEditor before it calls this.
    const auto* tolerance = static_cast<const ToleranceParameterItem*>(m_value.get());
    CToleranceEditDialog dialog(m_owner, tolerance->GetDocument());
    QString text;
    if (!tolerance->IsEmpty() && tolerance->GetText(text)) {
        dialog.SetText(text);
    }
    if (dialog.DoModal() != platform::kIdOk) {
        return nullptr;
    }
    // The text is not compared with the old one, so OK returns a clone even when nothing was
    // changed.
    std::unique_ptr<PropertyListItem> changed = Clone();
    static_cast<ToleranceParameterItem*>(changed->GetValueItem())->SetText(dialog.GetText());
    return changed;
}
