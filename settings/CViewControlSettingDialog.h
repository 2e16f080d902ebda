#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// Asks for the registered-view slot to store the current view in: the
// caller gives one name per slot and the slot to preselect, and reads the
// chosen slot after OK (-1 when none was chosen).
class CViewControlSettingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdSlotCombo = 2459;

    explicit CViewControlSettingDialog(QWidget* parent = nullptr);
    ~CViewControlSettingDialog() override;

    void AddSlotName(const QString& name);
    // Before the run: the slot to preselect (negative: the first); after
    // OK: the chosen one.
    int m_selection = 0;

    QComboBox* GetSlotCombo() const { return m_combo; }

    int exec() override;
    void accept() override;

private:
    QStringList m_names;
    QComboBox* m_combo = nullptr;
};
