#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "properties/PropertyListItem.h"

class Draw2dDocument;
class FeatureSettingBase;
class QImage;
class QScrollBar;

namespace QK2Command {
class ParameterHistory;
}

class CPropertyListCtrl;

// The header every notification record starts with: the list, its control
// id and the notification code.
struct PropertyListNotifyHeader {
    CPropertyListCtrl* from = nullptr;
    int idFrom = 0;
    unsigned code = 0;
};

// The record of the value, text and pick notifications. The slot answers in
// result, synchronously: 1 accepted (the list takes the focus back), 0
// refused (the editor keeps the text, selected), anything else: nothing
// more. result starts at 0, so a list nobody listens to refuses.
struct PropertyListNotify {
    PropertyListNotifyHeader hdr;
    int row = -1;
    // ValueEdited: a temporary row holding the new value, deleted by the list
    // after the call; TextCommitted and PickRowReturn: the list's own row.
    PropertyListItem* item = nullptr;
    // TextCommitted: the editor's text.
    QString text;
    // The edit is finished (Enter, a choice from an open list).
    bool flag = false;
    int result = 0;
};

// The record of an alternative request: the row and the direction.
struct PropertyListAlternativeNotify {
    PropertyListNotifyHeader hdr;
    int row = -1;
    // 0 previous, 1 next.
    int direction = 0;
};

// An owner-drawn property list: rows of a label and a value column, one
// selected row whose in-place editor lies over its value cell, a vertical
// scroll bar beside the rows and a description pane under them with a
// splitter above it. It never changes a value by itself: commits, pick
// requests, alternatives, Esc and selection changes go to its owner as the
// signals below, connected directly (the reply is read when the signal
// returns); the owner writes accepted values back with SetItem.
class CPropertyListCtrl : public QWidget {
    Q_OBJECT

public:
    // Notification codes (hdr.code).
    static constexpr unsigned kNotifyValueEdited = 0x8001;
    static constexpr unsigned kNotifyTextCommitted = 0x8002;
    static constexpr unsigned kNotifyPickRowReturn = 0x8003;
    static constexpr unsigned kNotifyEscape = 0x8004;
    static constexpr unsigned kNotifyAlternative = 0x800A;
    // The selection-changed message (WM_APP).
    static constexpr unsigned kSelectionChangedMessage = 0x8000;
    // The queued commit of a combo choice, after the combo is done with it.
    static constexpr unsigned kCommitChoiceMessage = 0x8006;

    // Parts of a row (HitTest).
    static constexpr int kPartPrevious = 0;
    static constexpr int kPartNext = 1;
    static constexpr int kPartLabel = 2;
    static constexpr int kPartValue = 3;

    // Width of the left margin, and of the splitter band above the
    // description pane.
    static constexpr int kMargin = 15;
    static constexpr int kSplitterHeight = 4;
    // No splitter drag line drawn.
    static constexpr int kNoDragLine = INT_MIN;

    explicit CPropertyListCtrl(QWidget* parent = nullptr);
    ~CPropertyListCtrl() override;

    // Goes into every notification's header (1000 for the command bar).
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }

    // Previous/next alternative arrows beside the labels of rows that have
    // alternatives.
    void SetShowAlternatives(bool on);
    bool IsShowAlternatives() const { return m_showAlternatives; }
    // Labels of header rows and of rows whose value is set drawn bold.
    void SetBoldComplete(bool on);
    bool IsBoldComplete() const { return m_boldComplete; }
    // The description pane (name and description of the selected row).
    void SetShowDescription(bool on);
    bool IsShowDescription() const { return m_showDescription; }
    void SetDescriptionHeight(int height);
    int GetDescriptionHeight() const { return m_descriptionHeight; }
    // Recent values offered by the rows' drop-downs; not owned, may be null.
    void SetParameterHistory(QK2Command::ParameterHistory* history) { m_history = history; }
    // Runs the program's text dialog for the text rows edited in it: the
    // text in and out, whether an empty text is taken; answers the dialog's
    // result (platform::kIdOk after OK). Unset, those rows are not editable
    // here.
    using TextDialogRunner = std::function<int(QString& text, bool allowEmpty)>;
    void SetTextDialogRunner(TextDialogRunner runner) { m_textDialog = std::move(runner); }
    const TextDialogRunner& GetTextDialogRunner() const { return m_textDialog; }
    // Runs the setting dialog of a setting row: the image colour and
    // embedded-object dialogs for theirs, else the feature-setting dialog for
    // the selected features on the row's setting and the document's styles.
    // The setting is edited in place after an acceptance; the picture is the
    // one an image row keeps for the preview. Answers the dialog's result
    // (platform::kIdOk or the hatch pattern answer accept), 0 for a setting
    // it has no dialog for. Unset, those rows are not editable here.
    using SettingDialogRunner = std::function<int(FeatureSettingBase& setting,
                                                  const QImage& picture, Draw2dDocument* document)>;
    void SetSettingDialogRunner(SettingDialogRunner runner) { m_settingDialog = std::move(runner); }
    const SettingDialogRunner& GetSettingDialogRunner() const { return m_settingDialog; }
    QK2Command::ParameterHistory* GetParameterHistory() const { return m_history; }

    int GetRowHeight() const { return m_rowHeight; }
    QFont GetBoldFont() const { return m_boldFont; }
    // 0 the previous, 1 the next arrow; for a selected row in the highlight
    // text colour.
    QPixmap GetArrowImage(int index, bool selected) const;

    // Rows. Every row handed in is cloned; the list owns its clones.
    // Appends; the new index.
    int AddItem(const PropertyListItem& row, bool repaint = true);
    // Inserts before index (0 to the row count); the index, or -1 for a bad
    // index.
    int InsertItem(int index, const PropertyListItem& row, bool repaint = true);
    // Copies row into row index (value, label, flags, indent, header and a
    // subclass's own fields); the list keeps its own selection and editor of
    // the row, and an open editor shows the new value. False for a bad index.
    bool SetItem(int index, const PropertyListItem& row, bool repaint = true);
    // Ends the row's edit without commit when it is selected; false for a bad
    // index.
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    // Throws std::out_of_range for a bad index.
    PropertyListItem* GetItem(int index) const;
    // The index of a row of this list, -1 when it is none of them.
    int FindItem(const PropertyListItem* row) const;
    int GetSelectedIndex() const;
    PropertyListItem* GetSelectedItem() const;

    // Ends any edit, selects the row, opens its editor when the list has the
    // focus and emits SelectionChanged; true at once when already selected,
    // false for a bad index.
    bool SelectItem(int index);
    // Scrolls row index fully into view; true.
    bool EnsureVisible(int index);
    int GetTopIndex() const { return m_topIndex; }
    bool SetTopIndex(int index);
    // Repaints everything and lays the list out again.
    void RefreshLayout();
    // Asks the owner for the previous (0) or next (1) alternative of a row,
    // then selects it and edits it again; false when it has none.
    bool ChangeAlternative(int index, int direction);
    // The Enter key on the selected row (the command bar calls it too).
    void ProcessReturnKey();
    void ProcessBackspaceKey();
    // Ends the selected row's edit: with commit, the editor's content goes to
    // the owner (flag: the edit is finished); with destroy, the editor goes.
    bool EndEdit(bool commit, bool flag, bool destroy);
    // Creates the selected row's editor when the list has the focus.
    bool BeginEditSelected();
    bool RunSelectedButtonDialog();
    // Input-method hints follow the selected row: only text rows want one.
    bool UpdateImeState();

    // Geometry, in client coordinates.
    QRect GetListRect() const { return m_listRect; }
    QRect GetDescriptionRect() const { return m_descriptionRect; }
    QRect GetRowRect(int index) const;
    QRect GetLabelDrawRect(int index) const;
    QRect GetValueRect(int index) const;
    int GetVisibleRowCount() const;
    int GetLastVisibleIndex() const;
    // The row under point and the part hit (kPart...); -1 when none.
    virtual int HitTest(const QPoint& point, int* part) const;
    // The label drawing rectangle less the two arrow zones.
    virtual QRect GetLabelTextArea(int index) const;
    virtual QRect GetLabelTextExtent(int index, bool withShortcut) const;
    virtual QRect GetValueTextExtent(int index) const;
    // The keyboard focus is on the list or on one of its children (editor
    // popups included).
    bool HasFocusWithin() const;

Q_SIGNALS:
    // 0x8001: a value was committed, a "..." dialog produced one, or
    // Backspace removed the last pick of an empty pick row.
    void ValueEdited(PropertyListNotify& notify);
    // 0x8002: the typed text of a number, scale, point or multi row.
    void TextCommitted(PropertyListNotify& notify);
    // 0x8003: Enter on an editable pick row with an empty editor; non-zero
    // result gives the list the focus, 0 keeps the editor focused.
    void PickRowReturn(PropertyListNotify& notify);
    // 0x8004: Esc while no editor has the focus.
    void EscapePressed(const PropertyListNotifyHeader& header);
    // 0x800A: an arrow click or Left/Right on a row with that alternative;
    // the owner may rewrite the row during the call.
    void AlternativeRequested(PropertyListAlternativeNotify& notify);
    // WM_APP: the selection moved to row.
    void SelectionChanged(int row);

protected:
    virtual void DrawRows(QPainter& painter);
    virtual void DrawDescription(QPainter& painter);
    virtual void DrawItemLabel(QPainter& painter, int index, const QRect& rect);
    virtual void DrawItemValue(QPainter& painter, int index, const QRect& rect);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class PropertyListItem;

    void RecalcLayout();
    void UpdateScrollBar();
    void OnScrollBarAction(int action);
    void UpdateFonts();
    void AfterTopIndexChanged();
    void InvalidateFromRow(int index);
    void InvalidateRow(int index);
    std::unique_ptr<PropertyListItem> CloneForList(const PropertyListItem& row);
    bool IsRowAlive(const PropertyListItem* row, quint64 serial) const;
    bool IsInList(const QWidget* widget) const;
    // What the keys do wherever they are aimed inside the list; true when
    // consumed.
    bool PreTranslateKey(QKeyEvent* event, QObject* target);
    bool WantsShortcutKey(const QKeyEvent* event, QObject* target) const;
    void ForwardTypedKey(QKeyEvent* event);
    // Called by the rows: watch the keys of a new editor and its parts.
    void AttachEditor(QWidget* editor);
    void OnComboChosen();
    void CommitChoice(bool flag);
    void OnHistoryDelete();
    void ActivateEditRow(const QPoint& point);
    void ReportEditorUnavailable(const PropertyListItem& row);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void IdleCheckFocus();
    void DrawDragLine(int y);
    bool IsInSplitter(int y) const;
    void ShowToolTip(const QPoint& point, const QPoint& globalPoint);
    PropertyListNotify MakeNotify(unsigned code, int row) const;

    int m_controlId = 0;
    int m_rowHeight = 20;
    bool m_showAlternatives = false;
    bool m_boldComplete = false;
    bool m_showDescription = true;
    int m_descriptionHeight = 100;
    QK2Command::ParameterHistory* m_history = nullptr;
    TextDialogRunner m_textDialog;
    SettingDialogRunner m_settingDialog;
    PropertyListItem* m_editRow = nullptr;
    std::vector<std::unique_ptr<PropertyListItem>> m_rows;
    QFont m_boldFont;
    QScrollBar* m_scrollBar = nullptr;
    mutable QPixmap m_arrowImages[2];
    int m_topIndex = 0;
    QRect m_listRect;
    QRect m_descriptionRect;
    bool m_splitterDragging = false;
    // The y of the drag line while the splitter is dragged; INT_MIN none.
    int m_dragLineY = kNoDragLine;
    int m_tipRow = -1;
    int m_tipPart = -1;
    quint64 m_nextSerial = 1;
    // A combo's list was open when its choice came in.
    bool m_popupJustClosed = false;
    bool m_idleCheckPending = false;
    // A key the list sends to its editor itself passes the key handling.
    bool m_forwardingKey = false;
    // The list takes the focus from a dying editor: no new editor for that.
    bool m_handingFocus = false;
    // The scroll range as rows: last row index and rows per page.
    int m_scrollMax = 0;
    int m_scrollPage = 0;
};
