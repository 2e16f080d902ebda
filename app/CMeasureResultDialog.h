#pragma once

#include "commands/framework/MeasureResult.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The dialog the measure commands show their result in: rows of a label
// and a value, the number of decimals to show them with, and a copy button
// that puts the selected rows on the clipboard. The chosen number of
// decimals is remembered per kind of measurement in the profile section
// "Measure" when the dialog is closed with OK. It works only on the numbers
// it is given and never touches the document.
//
// The caller sets the values, runs DoModal and does not use its answer.
class CMeasureResultDialog : public QDialog {
    Q_OBJECT

public:
    // The controls' ids, also their object names.
    static constexpr int kIdResultList = 2420;
    static constexpr int kIdCopy = 2421;
    static constexpr int kIdPrecision = 2422;
    static constexpr int kIdAngleDisplayTypeLabel = 2423;
    static constexpr int kIdAngleDisplayType = 2424;
    static constexpr int kIdHelp = 57670;

    explicit CMeasureResultDialog(QWidget* parent = nullptr);
    ~CMeasureResultDialog() override;

    // The mode, the values of that mode, the unit format and the precision
    // the dialog starts with (the document's, unless a stored one replaces
    // it).
    void SetValues(const QK2Command::MeasureResult& values) { m_values = values; }
    const QK2Command::MeasureResult& GetValues() const { return m_values; }
    // The selected precision: the number of decimals shown.
    int GetPrecisionIndex() const { return m_values.precision; }
    int GetAngleDisplayTypeIndex() const { return m_angleDisplayType; }

    // Fills the controls from the values and runs the dialog:
    // platform::kIdOk or kIdCancel.
    int DoModal();

    // The value text of a number in the mode's unit format and the chosen
    // precision.
    QString FormatValue(double value) const;

    QTreeWidget* GetResultList() const { return m_list; }
    QPushButton* GetCopyButton() const { return m_copy; }
    QComboBox* GetPrecisionCombo() const { return m_precision; }
    QPushButton* GetOkButton() const { return m_ok; }

    // OK stores the chosen precision first.
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    // Loads (save false) or stores the precision of the mode, and in the
    // angle mode the angle display type.
    void ExchangeRegistrySettings(bool save);
    void FillPrecisionCombo();
    void UpdateResultList();
    void UpdateCopyButton();
    void OnPrecisionSelEndOk(int index);
    void OnAngleDisplayTypeSelEndOk(int index);
    void OnCopy();
    // False when the clipboard cannot take it.
    bool CopyTextToClipboard(const QString& text);
    // The area in the unit it is shown in.
    double GetShownArea() const;
    // The unit format the values of the mode are written in.
    int GetValueFormat() const;

    QK2Command::MeasureResult m_values;
    int m_angleDisplayType = 0;
    QComboBox* m_precision = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_copy = nullptr;
    QLabel* m_angleDisplayTypeLabel = nullptr;
    QComboBox* m_angleDisplayTypeCombo = nullptr;
    QPushButton* m_ok = nullptr;
};
