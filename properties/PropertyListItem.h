#pragma once

#include "platform/RectEdges.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class CPropertyListCtrl;
class QComboBox;
class QFont;
class QLineEdit;
class QPainter;
class QPoint;

namespace QK2Command {
class ParameterItemBase;
}

// Rows whose editor text goes to the owner as typed text.
bool IsTypedTextType(int type);

// One row of a property list: a label, a value (a parameter item of the
// command framework, owned by the row) and, while the row is edited, one
// in-place editor laid over the value cell. The row never applies a value:
// it produces a new value in a clone, and the list hands that to its owner.
//
// Rows are copied through Clone and Copy. A copy refers to the same editor as
// the row it was copied from; only the row whose CreateEditor made the
// editor destroys it (DestroyEditor). Subclasses that add fields override
// Clone (to create their own class) and Copy (to take the fields over).
class PropertyListItem {
public:
    // Control ids of the in-place editors, as the list tells them apart.
    static constexpr int kComboEditorId = 1050;
    static constexpr int kEditEditorId = 1051;
    static constexpr int kButtonEditorId = 1052;
    // Indentation of the label per indent level, in pixels.
    static constexpr int kIndentStep = 10;
    // Width of one alternative arrow beside the label.
    static constexpr int kArrowWidth = 15;
    static constexpr int kArrowHeight = 16;
    // The value-history commands of length, angle, scale and text rows.
    static constexpr unsigned kNextLengthCommand = 37106;
    static constexpr unsigned kNextAngleCommand = 37107;
    static constexpr unsigned kNextScaleCommand = 37108;
    static constexpr unsigned kNextTextCommand = 37109;

    // No value, no alternatives, indent 0, no header, empty label, not
    // selected, no editor, no owner.
    PropertyListItem();
    virtual ~PropertyListItem();

    PropertyListItem(const PropertyListItem&) = delete;
    PropertyListItem& operator=(const PropertyListItem&) = delete;

    // A new row of this row's own class, filled by Copy; the caller owns it.
    virtual std::unique_ptr<PropertyListItem> Clone() const;
    // Takes over every field of other; the value is cloned. Onto itself:
    // nothing.
    virtual void Copy(const PropertyListItem& other);

    // Texts of the cells. The label is the value item's name (in parentheses
    // for an optional item), or the row's own label without a value item.
    virtual QString GetLabelText() const;
    virtual QString GetValueText() const;
    // "(key)" of the value-history command of the row's item type, empty when
    // there is none or no key is bound to it.
    virtual QString GetShortcutText() const;
    // The value item's editable flag; true for a row without value.
    virtual bool IsEditable() const;

    // Paint the cells (the list sets the colours and the normal font).
    virtual void DrawLabel(QPainter& painter, const QRect& rect);
    virtual void DrawValue(QPainter& painter, const QRect& rect);
    // The rectangle the label (and, when asked, its shortcut text) needs in
    // rect, measured in font (or the owner's bold font where the label is
    // bold); empty for an empty label.
    virtual QRect CalcLabelRect(const QFont& font, const QRect& rect, bool withShortcut) const;
    // The rectangle the value text needs in rect, measured in font; empty for
    // an empty text.
    virtual QRect CalcValueRect(const QFont& font, const QRect& rect) const;

    // In-place editing. BeginEdit creates, fills, places and shows the editor;
    // false when the row is not editable or its type has no editor.
    virtual bool BeginEdit(const QRect& valueRect);
    // Creates the editor for the item type (hidden, a child of the owner);
    // null when the row gets none.
    virtual QWidget* CreateEditor();
    virtual void DestroyEditor();
    // Shows the row's current value in the editor.
    virtual void SetEditorValue();
    virtual void PositionEditor(const QRect& valueRect);
    // Focuses the editor and opens it: the caret at the click (list client
    // coordinates; null for none), a drop-down list shown.
    virtual bool ActivateEditor(const QPoint* clickPoint);
    // Focuses the editor with its whole text selected.
    virtual void FocusEditor();
    // Reads the editor back into this row's value (the list calls it on a
    // clone); false when the editor content is refused.
    virtual bool ApplyEditorValue();
    // Runs the dialog of the "..." button; a new row with the new value (the
    // caller owns it), or null when nothing changed.
    virtual std::unique_ptr<PropertyListItem> RunButtonDialog();
    // The value item, owned by the row; null for a row without value.
    virtual QK2Command::ParameterItemBase* GetValueItem() const;

    // The row's value item (the same as GetValueItem).
    QK2Command::ParameterItemBase* GetValue() const { return GetValueItem(); }
    // Deletes the old value and stores a clone of item (none for null);
    // returns the stored clone.
    QK2Command::ParameterItemBase* SetValue(const QK2Command::ParameterItemBase* item);
    int GetValueType() const;

    // The label is drawn bold: the owner draws complete rows bold and the
    // value is set (and, for sequences, finished).
    bool IsValueComplete() const;
    // The editor's text for the rows committed as text; false for others.
    bool GetEditorText(QString& text) const;
    void FillHistoryCombo();
    // No editor, or its text is empty.
    bool IsEditorEmpty() const;
    // The user changed the text of a text-type editor since it was filled.
    bool IsEditorModified() const;
    // The row is edited by a control or dialog this program does not have
    // yet; the list tells the user so instead of opening an editor.
    bool IsEditorUnavailable() const;
    // The history type the row's drop-down is filled from (a multi row uses
    // the length or angle history).
    int GetHistoryType() const;

    bool HasPrevious() const { return m_hasPrevious; }
    void SetHasPrevious(bool on) { m_hasPrevious = on; }
    bool HasNext() const { return m_hasNext; }
    void SetHasNext(bool on) { m_hasNext = on; }
    int GetIndentLevel() const { return m_indentLevel; }
    // False and unchanged for a negative level.
    bool SetIndentLevel(int level);
    bool IsHeader() const { return m_isHeader; }
    void SetHeader(bool on) { m_isHeader = on; }
    QString GetLabel() const { return m_label; }
    void SetLabel(const QString& label) { m_label = label; }
    bool IsSelected() const { return m_selected; }
    QWidget* GetEditor() const { return m_editor.data(); }
    CPropertyListCtrl* GetOwner() const { return m_owner; }

protected:
    // The editor as an edit box: the editor itself, or a drop-down combo's
    // inner edit; null for other editors.
    QLineEdit* GetEditorLineEdit() const;
    QComboBox* GetEditorCombo() const;
    bool HasButtonEditor() const;

private:
    friend class CPropertyListCtrl;

    // Whether the type's editor is a text field (committed as text, or a
    // text item without the "..." button).
    bool HasTextEditor() const;
    // A colour, line type or line width value as its painter shows it.
    void DrawTableValue(QPainter& painter, const QRect& rect) const;
    // Which editor the row gets (none, edit, history combo, list combo,
    // button, unavailable): a row that changes it needs a new one.
    int GetEditorKind() const;
    void SelectAllEditorText();
    // The component combo lists the item's definitions by name, the item's
    // own chosen.
    void FillComponentCombo();
    // The tolerance dialog on the row's frame text: a changed row after OK.
    std::unique_ptr<PropertyListItem> RunToleranceDialog();
    // A setting row's dialog through the list's runner: true when it ran
    // one, changed then holding the row with the new setting after OK (null
    // after Cancel or no change).
    bool RunSettingDialog(std::unique_ptr<PropertyListItem>& changed);

    std::unique_ptr<QK2Command::ParameterItemBase> m_value;
    bool m_hasPrevious = false;
    bool m_hasNext = false;
    int m_indentLevel = 0;
    bool m_isHeader = false;
    QString m_label;
    bool m_selected = false;
    // Shared by copies; cleared by Qt when the editor goes.
    QPointer<QWidget> m_editor;
    CPropertyListCtrl* m_owner = nullptr;
    // Set by the list; tells its rows apart across deletions.
    quint64 m_serial = 0;
};
