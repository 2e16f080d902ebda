#pragma once

#include <QString>

#include <initializer_list>

class QWidget;

namespace platform {

// One run of a dialog's data exchange: values go to the controls (load) or
// come back from them and are checked (save). The controls are found by
// their object names, the control ids. A failed check warns the user once,
// puts the focus on the control at fault and ends the run: the exchange
// functions do nothing once it failed.
class DataExchange {
public:
    DataExchange(QWidget* dialog, bool save) : m_dialog(dialog), m_save(save) {}

    QWidget* Dialog() const { return m_dialog; }
    bool IsSaving() const { return m_save; }
    bool HasFailed() const { return m_failed; }

    // The dialog's control of that id, which a failure then focuses; null
    // when the dialog has none.
    QWidget* PrepareCtrl(int id);
    // The control last prepared; null for none.
    QWidget* PreparedCtrl() const { return m_prepared; }
    // Shows text in a box of the mb:: style.
    void Warn(const QString& text, unsigned style) const;
    // Ends the run as failed.
    void Fail();

private:
    QWidget* m_dialog;
    QWidget* m_prepared = nullptr;
    bool m_save;
    bool m_failed = false;
};

// The framework's exchanges with plain controls: a check box's state (0 or
// 1, and 2 for the third state of a three-state box), the index of the chosen radio of a group (-1
// none), a list's chosen index (-1 none), an integer typed in an edit (warns when the text is no
// integer). A control the dialog lacks leaves the value as it is.
void DDX_Check(DataExchange& dx, int id, int& value);
void DDX_Radio(DataExchange& dx, std::initializer_list<int> ids, int& value);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
void DDX_Text(DataExchange& dx, int id, int& value);

// The framework's range checks of a saved value; on refusal they warn with
// its "between" message and fail the exchange.
void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max);
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max);
void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned min, unsigned max);
// Holds the prepared edit or editable combo to maxChars characters (load);
// refuses a longer text (save).
void DDV_MaxChars(DataExchange& dx, const QString& value, int maxChars);

}  // namespace platform
