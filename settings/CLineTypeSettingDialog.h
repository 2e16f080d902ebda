#pragma once

#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <QDialog>
#include <QString>

#include <array>

class CLineTypeListCtrl;
class CQK2DoubleEdit;
class CQK2Edit;
class CSpinButtonCtrl;
class Draw2dDocument;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Edits a copy of a document's line type table with whether line pitches
// follow the line width and the standard width they follow. Line types
// 1..15 are only shown; the user adds, changes, reorders and deletes (when
// the document does not use them) line types from 16 on. The caller copies
// the table and the two values in, runs DoModal and stores them after OK.
class CLineTypeSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, also their object names.
    static constexpr int kIdStandardWidth = 2200;
    static constexpr int kIdPitchFixed = 2202;
    static constexpr int kIdPitchFollows = 2203;
    static constexpr int kIdList = 2205;
    static constexpr int kIdAdd = 2206;
    static constexpr int kIdChange = 2207;
    static constexpr int kIdDelete = 2208;
    static constexpr int kIdName = 2209;
    static constexpr int kIdFirstSegment = 2210;
    static constexpr int kIdCount = 2231;
    static constexpr int kIdCountSpin = 2232;
    static constexpr int kIdUp = 2233;
    static constexpr int kIdDown = 2234;
    static constexpr int kSegmentCount = 10;
    // User line types are made of at most this many segments.
    static constexpr int kMaxUserSegments = 8;

    explicit CLineTypeSettingDialog(QWidget* parent = nullptr);
    ~CLineTypeSettingDialog() override;

    // The document answers whether a line type is in use; not owned.
    void SetLineTypeFeatureTable(const LineTypeFeatureTable& table,
                                 const Draw2dDocument* document) {
        m_table = table;
        m_document = document;
    }
    const LineTypeFeatureTable& GetLineTypeFeatureTable() const { return m_table; }

    // platform::kIdOk or kIdCancel.
    int DoModal();

    // 0: line pitches do not follow the line width, 1: they do.
    int m_pitchMode = 0;
    double m_standardLineWidth = 1.0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();
    void ShowSegmentEdits(int count);
    void EnableStandardWidth();
    void OnRowChanged();
    void OnCountChanged();
    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnMove(bool up);
    // Reads the name, the shown segments and the standard width; false
    // after the exchange warned.
    bool ReadControls();
    int SelectedRow() const;
    void SelectRow(int row);
    std::vector<double> TakenSegments() const;
    void Refuse(unsigned text);

    LineTypeFeatureTable m_table;
    const Draw2dDocument* m_document = nullptr;
    QString m_name;
    std::array<double, kSegmentCount> m_segments{};
    bool m_initialised = false;

    CLineTypeListCtrl* m_list = nullptr;
    CQK2Edit* m_nameEdit = nullptr;
    QLineEdit* m_countEdit = nullptr;
    CSpinButtonCtrl* m_countSpin = nullptr;
    std::array<CQK2DoubleEdit*, kSegmentCount> m_segmentEdits{};
    std::array<QLabel*, kSegmentCount> m_segmentLabels{};
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QRadioButton* m_pitchFixed = nullptr;
    QRadioButton* m_pitchFollows = nullptr;
    CQK2DoubleEdit* m_standardWidthEdit = nullptr;
    CSpinButtonCtrl* m_standardWidthSpin = nullptr;
    QLabel* m_standardWidthLabel = nullptr;
};
