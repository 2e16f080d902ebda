#pragma once

#include "core/vivoru/settings/InputConstValue.h"

#include <QDialog>

class CQK2DoubleEdit;
class QLineEdit;
class QTreeWidget;

// Adds, replaces and deletes the user constants: one-letter names whose
// values numeric input takes in place of the letter. It edits its own copy
// of the list; the caller loads it before the run and stores it after OK.
class CConstValueSettingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdList = 2530;
    static constexpr int kIdName = 2531;
    static constexpr int kIdValue = 2532;
    static constexpr int kIdSet = 2496;
    static constexpr int kIdDelete = 2499;

    explicit CConstValueSettingDialog(QWidget* parent = nullptr);

    // Empties the working list and appends every record of constants.
    void SetInputConstValue(const InputConstValue& constants);
    // Empties constants and appends the working list; the record count.
    int GetInputConstValue(InputConstValue& constants) const;

    int DoModal();

    // Adds or replaces the constant of the edits (asking before a replace);
    // false when it was refused.
    bool OnSet();
    // Deletes the selected constant; false without a selection.
    bool OnDelete();

private:
    void FillList();
    void OnRowSelected();

    InputConstValue m_constants;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    CQK2DoubleEdit* m_value = nullptr;
};
