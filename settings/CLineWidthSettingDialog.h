#pragma once

#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <QDialog>

class CLineWidthListCtrl;
class CQK2DoubleEdit;
class CSpinButtonCtrl;
class QPushButton;

// Edits a copy of a document's line width table: widths 1..9 are only
// shown, widths from 10 on get a new value with the set button. The caller
// copies the table in, runs DoModal and stores the table after OK.
class CLineWidthSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, also their object names.
    static constexpr int kIdList = 2240;
    static constexpr int kIdWidth = 2241;
    static constexpr int kIdWidthSpin = 2242;
    static constexpr int kIdSet = 2243;

    explicit CLineWidthSettingDialog(QWidget* parent = nullptr);
    ~CLineWidthSettingDialog() override;

    void SetLineWidthFeatureTable(const LineWidthFeatureTable& table) { m_table = table; }
    const LineWidthFeatureTable& GetLineWidthFeatureTable() const { return m_table; }

    // platform::kIdOk or kIdCancel.
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();
    void OnRowChanged();
    void OnSet();

    LineWidthFeatureTable m_table;
    double m_width = 0.13;
    bool m_initialised = false;
    CLineWidthListCtrl* m_list = nullptr;
    CQK2DoubleEdit* m_widthEdit = nullptr;
    CSpinButtonCtrl* m_spin = nullptr;
    QPushButton* m_set = nullptr;
};
