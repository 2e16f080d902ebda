#pragma once

// Controls of the converter settings pages, named after their control ids
// and labelled from the string table.

#include <initializer_list>

class QString;

class CQK2DoubleEdit;
class CSpinButtonCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QRadioButton;
class QWidget;

namespace converterpage {

// A number typed into a plain edit, written with a point or in the user's
// own way; false for anything else.
bool ReadTypedNumber(const QString& text, double& value);

QCheckBox* MakeCheckBox(QWidget* parent, int id, unsigned textId);
QRadioButton* MakeRadio(QWidget* parent, int id, unsigned textId);
// A drop-down list of the strings, in index order.
QComboBox* MakeList(QWidget* parent, int id, std::initializer_list<unsigned> itemIds);
QLabel* MakeLabel(QWidget* parent, unsigned textId, QWidget* buddy = nullptr);
// A numeric edit of that value kind with its spin, which steps it.
CQK2DoubleEdit* MakeNumericEdit(QWidget* parent, int id, int kind, int spinId,
                                CSpinButtonCtrl** spin);
// The edit and its spin side by side, and a unit after them when given.
QLayout* EditRow(QWidget* edit, CSpinButtonCtrl* spin, const char* unit = nullptr);

// The "text height" group both DXF pages have: the adjust check box, the
// automatic and typed factor choice and the factor in percent.
struct TextHeightGroup {
    QGroupBox* box = nullptr;
    QCheckBox* adjust = nullptr;
    QRadioButton* factorAuto = nullptr;
    QRadioButton* factorManual = nullptr;
};
struct TextHeightIds {
    int adjust;
    int factorAuto;
    int factorManual;
    int factor;
    int factorSpin;
};
TextHeightGroup MakeTextHeightGroup(QWidget* parent, const TextHeightIds& ids);

}  // namespace converterpage
