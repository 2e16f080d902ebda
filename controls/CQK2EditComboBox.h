#pragma once

#include "controls/CFlatComboBox.h"

#include <QLineEdit>

class CQK2EditComboBox;

// The edit of a CQK2EditComboBox: the loss of its focus is reported to the
// combo while notifyOnKillFocus is set; Enter and Esc pass on to the combo,
// which reports them.
class CQK2ComboEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CQK2ComboEdit(CQK2EditComboBox* combo);

    bool m_notifyOnKillFocus = true;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    CQK2EditComboBox* m_combo;
};

// An editable flat combo whose edit reports Enter (editEnter, which the
// owner may answer by refusing the text) and Esc or the loss of the focus
// (editCancel).
class CQK2EditComboBox : public CFlatComboBox {
    Q_OBJECT

public:
    explicit CQK2EditComboBox(QWidget* parent = nullptr);

    void SetNotifyOnKillFocus(bool notify);
    CQK2ComboEdit* GetEdit() const { return m_edit; }

Q_SIGNALS:
    // Enter in the edit; a receiver that refuses the typed text sets *refuse,
    // which leaves the text selected.
    void editEnter(bool* refuse);
    // Esc in the edit, or its loss of the focus.
    void editCancel();

protected:
    friend class CQK2ComboEdit;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void OnEditEnter();
    virtual void OnEditCancel();
    // Selects the whole text and scrolls the caret into view.
    void SelectWholeText();

private:
    CQK2ComboEdit* m_edit;
};
