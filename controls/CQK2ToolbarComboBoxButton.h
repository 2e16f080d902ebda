#pragma once

#include <QComboBox>
#include <QPointer>
#include <QWidgetAction>

#include <optional>

class Draw2dDocument;
class NotifyInfoBase;
class QToolBar;

// A toolbar button that hosts a combo box of a fixed width. The combo is
// made when the button is placed on a bar and goes with it; without one
// every operation does nothing and answers false. In a vertical bar the
// combo takes no clicks or keys: it would drop its list across the bar.
// While the toolbars are customised the combo does not drop; dragging its
// right edge sets its width, which the frame stores with the buttons.
class CQK2ToolbarComboBoxButton : public QWidgetAction {
    Q_OBJECT

public:
    CQK2ToolbarComboBoxButton(unsigned commandId, int width, QObject* parent = nullptr);
    ~CQK2ToolbarComboBoxButton() override;

    unsigned GetCommandId() const { return m_commandId; }
    int GetWidth() const { return m_width; }
    // The widths a user may give a combo; others are refused (false).
    static constexpr int kMinWidth = 40;
    static constexpr int kMaxWidth = 600;
    bool SetWidth(int width);
    // The hosted combo; null while the button is on no bar.
    QComboBox* GetCombo() const { return m_combo; }
    // Whether the bar holding the combo lies horizontally.
    bool IsOnHorizontalBar() const;
    // Redraws the combo at once; false without one.
    bool Repaint();

    // What the frame hands every combo button: whether a change record
    // concerns it, the record itself, and the document to show (false when
    // the button shows no document's values or has no combo).
    virtual bool IsRelevant(const NotifyInfoBase& /*info*/) const { return false; }
    virtual void OnDocumentNotify(const NotifyInfoBase& /*info*/) {}
    virtual bool SetDocument(Draw2dDocument* /*document*/) { return false; }

protected:
    QWidget* createWidget(QWidget* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the hosted combo as a child of parent; a plain combo here.
    virtual QComboBox* CreateCombo(QWidget* parent);
    // The combo was placed on a bar: show what it stands for.
    virtual void OnChangeParentWnd() {}

private:
    // The customise-mode drag of the combo's right edge; true when it took the event.
    bool ResizeByMouse(QEvent& event);

    unsigned m_commandId;
    int m_width;
    // The pointer's x and the width where a resize drag began; no drag when the x is unset.
    std::optional<int> m_resizeFromX;
    int m_resizeFromWidth = 0;
    QPointer<QComboBox> m_combo;
};
