#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

// An up-down button pair beside an edit, without a text of its own. Each
// press reports a delta: negative for the up arrow, as the numeric edit's
// stepping takes it; a held button reports larger deltas. With an integer
// buddy the spin steps the buddy's number itself, within its range.
class CSpinButtonCtrl : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    void SetBuddyInteger(QLineEdit* buddy) { m_buddy = buddy; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void deltaPos(int delta);

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_lower = 0;
    int m_upper = 100;
    QLineEdit* m_buddy = nullptr;
};
