/*
 * Makes the labelled controls that settings pages share and combines them into rows and one group
 * box. A control's id becomes its object name in decimal, which is how it can be found again, and
 * captions are loaded by string id. Widgets belong to the parent passed in, so the returned
 * pointers are not for the caller to delete.
 */
#include "settings/ConverterPageControls.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "platform/LoadResString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

namespace converterpage {

// The C locale comes first, so 1.5 means one and a half under any regional setting; text it
// refuses is then tried in the user's locale. value is overwritten even on failure, so it counts
// only when true is returned.
bool ReadTypedNumber(const QString& text, double& value) {
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        value = QLocale().toDouble(text, &ok);
    }
    return ok;
}

QCheckBox* MakeCheckBox(QWidget* parent, int id, unsigned textId) {
    auto* box = new QCheckBox(LoadResString(textId), parent);
    box->setObjectName(QString::number(id));
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, int id, unsigned textId) {
    auto* radio = new QRadioButton(LoadResString(textId), parent);
    radio->setObjectName(QString::number(id));
    return radio;
}

QComboBox* MakeList(QWidget* parent, int id, std::initializer_list<unsigned> itemIds) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    for (const unsigned itemId : itemIds) {
        list->addItem(LoadResString(itemId));
    }
    return list;
}

QLabel* MakeLabel(QWidget* parent, unsigned textId, QWidget* buddy) {
    auto* label = new QLabel(LoadResString(textId), parent);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

// The new spin is returned through spin, which must not be null.
CQK2DoubleEdit* MakeNumericEdit(QWidget* parent, int id, int kind, int spinId,
                                CSpinButtonCtrl** spin) {
    auto* edit = new CQK2DoubleEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->SetValueKind(kind);
    edit->setAlignment(Qt::AlignRight);
    // Room for ten digits and 12 pixels more: with a 7 pixel wide 0 the limit is 82.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
    *spin = new CSpinButtonCtrl(parent);
    (*spin)->setObjectName(QString::number(spinId));
    QObject::connect(*spin, &CSpinButtonCtrl::deltaPos, edit, &CQK2DoubleEdit::OnDeltaPos);
    return edit;
}

// The row has no parent yet; the caller has to add it to a layout, which then owns it. The unit
// label goes under the edit's parent, so the edit should already have one.
QLayout* EditRow(QWidget* edit, CSpinButtonCtrl* spin, const char* unit) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(spin);
    if (unit != nullptr) {
        row->addSpacing(4);
        row->addWidget(new QLabel(QString::fromUtf8(unit), edit->parentWidget()));
    }
    // Takes up the spare width, so that edit, spin and unit stay together at the left.
    row->addStretch();
    return row;
}

TextHeightGroup MakeTextHeightGroup(QWidget* parent, const TextHeightIds& ids) {
    enum : unsigned {
        kIdsAdjustTextHeight = 12809,
        kIdsFactorAuto = 12810,
        kIdsFactorManual = 12811,
        kIdsTextHeightGroup = 12830,
    };
    TextHeightGroup group;
    group.box = new QGroupBox(LoadResString(kIdsTextHeightGroup), parent);
    auto* layout = new QGridLayout(group.box);
    group.adjust = MakeCheckBox(group.box, ids.adjust, kIdsAdjustTextHeight);
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    group.factorAuto = MakeRadio(group.box, ids.factorAuto, kIdsFactorAuto);
    group.factorManual = MakeRadio(group.box, ids.factorManual, kIdsFactorManual);
    CSpinButtonCtrl* spin = nullptr;
    // The factor edit and its spin are not part of the returned struct; they are reachable by
    // their ids as object names.
    auto* factor = MakeNumericEdit(group.box, ids.factor, CQK2DoubleEdit::kKindWholeNumber,
                                   ids.factorSpin, &spin);
    // Spanning both columns keeps a long caption from widening column 0 and pushing the factor
    // edit to the right.
    layout->addWidget(group.adjust, 0, 0, 1, 2);
    layout->addWidget(group.factorAuto, 1, 0, 1, 2);
    layout->addWidget(group.factorManual, 2, 0);
    layout->addLayout(EditRow(factor, spin, "%"), 2, 1);
    layout->setColumnMinimumWidth(0, 20);
    layout->setColumnStretch(1, 1);
    return group;
}

}  // namespace converterpage
