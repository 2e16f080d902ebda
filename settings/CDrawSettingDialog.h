#pragma once

#include <QDialog>

class CLineCapComboBox;
class CLineJoinComboBox;
class QComboBox;

// Edits the document-wide drawing settings: how line pitches and widths
// show on papers and on part drawings, the cap and join of drawn lines, and
// the unit formats and precisions of lengths and angles. The caller sets the
// values, runs DoModal and reads them back after OK. A mode of -1 means
// nothing is selected.
class CDrawSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, also their object names.
    static constexpr int kIdPaperLineWidth = 2311;
    static constexpr int kIdPaperLinePitch = 2312;
    static constexpr int kIdPartLineWidth = 2313;
    static constexpr int kIdPartLinePitch = 2314;
    static constexpr int kIdLineCap = 2490;
    static constexpr int kIdLineJoin = 2491;
    static constexpr int kIdLengthFormat = 2172;
    static constexpr int kIdDistPrecision = 2138;
    static constexpr int kIdAngleFormat = 2175;
    static constexpr int kIdAnglePrecision = 2611;

    explicit CDrawSettingDialog(QWidget* parent = nullptr);
    ~CDrawSettingDialog() override;

    // 0, 1 and 2 are stored as given, anything else as -1.
    void SetPaperLinePitchDisplayMode(int mode) { m_paperLinePitch = DisplayMode(mode); }
    void SetPaperLineWidthDisplayMode(int mode) { m_paperLineWidth = DisplayMode(mode); }
    void SetPartLinePitchDisplayMode(int mode) { m_partLinePitch = DisplayMode(mode); }
    void SetPartLineWidthDisplayMode(int mode) { m_partLineWidth = DisplayMode(mode); }
    int GetPaperLinePitchDisplayMode() const { return DisplayMode(m_paperLinePitch); }
    int GetPaperLineWidthDisplayMode() const { return DisplayMode(m_paperLineWidth); }
    int GetPartLinePitchDisplayMode() const { return DisplayMode(m_partLinePitch); }
    int GetPartLineWidthDisplayMode() const { return DisplayMode(m_partLineWidth); }
    // Stored as given; the combos select nothing for a value outside 0..3
    // (cap) or 0..2 (join) and report -1 then.
    void SetLineCapMode(int mode) { m_lineCap = mode; }
    void SetLineJoinMode(int mode) { m_lineJoin = mode; }
    int GetLineCapMode() const { return m_lineCap; }
    int GetLineJoinMode() const { return m_lineJoin; }

    // platform::kIdOk or kIdCancel.
    int DoModal();

    // Combo indexes: the format types and the precisions.
    int m_lengthUnitFormatType = 0;
    int m_distPrecision = 0;
    int m_angleUnitFormatType = 0;
    int m_anglePrecision = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static int DisplayMode(int mode) { return mode >= 0 && mode <= 2 ? mode : -1; }
    void InitDialog();
    // Moves the values into the controls (false) or reads them back (true).
    bool UpdateData(bool save);
    void OnLengthFormatChosen();
    void OnAngleFormatChosen();
    void OnOk();

    int m_paperLinePitch = -1;
    int m_paperLineWidth = -1;
    int m_partLinePitch = -1;
    int m_partLineWidth = -1;
    int m_lineCap = -1;
    int m_lineJoin = -1;
    bool m_initialised = false;
    CLineCapComboBox* m_lineCapCombo = nullptr;
    CLineJoinComboBox* m_lineJoinCombo = nullptr;
    QComboBox* m_distPrecisionCombo = nullptr;
    QComboBox* m_anglePrecisionCombo = nullptr;
};
