/*
 * Edits the arrows, outside lengths and projection lines of a dimension, with one set of controls
 * for each of its two sides and a few shared ones. Nineteen members mirror nineteen controls:
 * LoadSetting fills them from a setting, DoDataExchange pairs them with the controls, and
 * ReadSetting writes them back. UpdateControlStates derives from the same members which controls
 * are enabled, then leaves the rest of the refresh to the base class. CreateControls has to run
 * first, because before that an exchange does nothing.
 */
#include "settings/CDimensionSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSelectArrowComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/FeatureSettingPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <utility>

namespace {

// Upper limits that DoDataExchange passes on, each with 0.0 as the lower one. Arrow sizes may
// reach 2.5e15, the other lengths 1e15.
constexpr double kDimensionArrowSizeMax = 2.5e15;
constexpr double kDimensionLengthMax = 1e15;
// A size that is no paper length: an arrow size.
constexpr int kDimensionArrowSizeKind = 2;
// Used for the six edits that hold an outside length, an extension or an offset.
constexpr int kDimensionLengthKind = 1;

}  // namespace

CDimensionSettingPage::CDimensionSettingPage() : CDimensionSettingPageBase(kTemplateId, 0) {
    // The member belongs to the base class, so it is assigned here and not in the initializer
    // list.
    m_pageKind = kKind;
}

CDimensionSettingPage::~CDimensionSettingPage() = default;

// Replaces all nineteen members, including edits not yet copied out with ReadSetting. Each getter
// here has its setter there, and the two lists have to stay matched.
void CDimensionSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_dimLineShow1 = setting.GetDimLineShow1();
    m_dimLineShow2 = setting.GetDimLineShow2();
    m_arrowType1 = setting.GetArrowType1();
    m_arrowSize1 = setting.GetArrowSize1();
    m_arrowType2 = setting.GetArrowType2();
    m_arrowSize2 = setting.GetArrowSize2();
    m_arrowPosition = setting.GetArrowPosition();
    m_outsideArrowLine = setting.GetOutsideArrowLineFlag();
    m_outsideLength1 = setting.GetOutsideLength1();
    m_outsideLength2 = setting.GetOutsideLength2();
    m_outsideTextLine = setting.GetOutsideTextLineFlag();
    m_projectionShow1 = setting.GetProjectionShow1();
    m_projectionShow2 = setting.GetProjectionShow2();
    m_projectionExtension1 = setting.GetProjectionExtension1();
    m_projectionExtension2 = setting.GetProjectionExtension2();
    m_projectionLineMode = setting.GetProjectionLineMode();
    m_projectionOffset1 = setting.GetProjectionOffsetOrLineLength1();
    m_projectionOffset2 = setting.GetProjectionOffsetOrLineLength2();
    m_arcProjectionLineMode = setting.GetArcProjectionLineMode();
    // Before the controls exist there is nothing to enable or fill, so the values just wait in the
    // members.
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

// Writes every member, also those whose controls are disabled: with the first dimension line
// hidden, its arrow type, arrow size and outside length are stored all the same. It reads no
// control and returns 1 in every case.
int CDimensionSettingPage::ReadSetting(DimensionSetting& setting) const {
    setting.SetDimLineShow1(m_dimLineShow1);
    setting.SetDimLineShow2(m_dimLineShow2);
    setting.SetArrowType1(m_arrowType1);
    setting.SetArrowSize1(m_arrowSize1);
    setting.SetArrowType2(m_arrowType2);
    setting.SetArrowSize2(m_arrowSize2);
    setting.SetArrowPosition(m_arrowPosition);
    setting.SetOutsideArrowLineFlag(m_outsideArrowLine);
    setting.SetOutsideLength1(m_outsideLength1);
    setting.SetOutsideLength2(m_outsideLength2);
    setting.SetOutsideTextLineFlag(m_outsideTextLine);
    setting.SetProjectionShow1(m_projectionShow1);
    setting.SetProjectionShow2(m_projectionShow2);
    setting.SetProjectionExtension1(m_projectionExtension1);
    setting.SetProjectionExtension2(m_projectionExtension2);
    setting.SetProjectionLineMode(m_projectionLineMode);
    setting.SetProjectionOffsetOrLineLength1(m_projectionOffset1);
    setting.SetProjectionOffsetOrLineLength2(m_projectionOffset2);
    setting.SetArcProjectionLineMode(m_arcProjectionLineMode);
    return 1;
}

bool CDimensionSettingPage::CreateControls() {
    using converterpage::EditRow;
    using converterpage::MakeNumericEdit;
    using featurepage::MakeSplitList;
    using featurepage::MakeStateCheck;
    // Lets the check boxes of selected feature mode take a third state; DoDataExchange passes the
    // same mode on for the numeric edits.
    const bool threeState = m_selectedFeatureMode;
    auto* grid = new QGridLayout(this);

    // Collects the controls while they are built, so that the loops at the end can register them.
    // The eight numeric edits go into both lists, the other eleven controls only into the first.
    QList<QWidget*> focusable;
    QList<QWidget*> typed;
    // Builds the group for one side of the dimension line. The two calls below differ only in
    // title, ids and the member that receives the arrow list, so a change here affects both sides
    // alike.
    const auto side = [&](unsigned titleId, int showId, int typeId, int sizeId, int sizeSpinId,
                          int outsideId, int outsideSpinId, CSelectArrowComboBox** typeCombo) {
        auto* box = new QGroupBox(this);
        auto* form = new QGridLayout(box);
        // The group box has no title of its own; the side's title is the text of this check box.
        QCheckBox* show = MakeStateCheck(box, showId, titleId, threeState);
        *typeCombo = new CSelectArrowComboBox(box);
        (*typeCombo)->setObjectName(QString::number(typeId));
        // Items are added in number order, so the list index equals the arrow type. Index 3, for
        // instance, shows "3" and stands for type 3. DoDataExchange relies on this, as it
        // exchanges the bare index.
        for (int kind = 0; kind < DimensionSetting::kArrowTypeCount; ++kind) {
            (*typeCombo)->addItem(QString::number(kind));
        }
        CSpinButtonCtrl* sizeSpin = nullptr;
        // The edit is returned and its spin button comes back through the last argument. EditRow
        // then places the two in one grid cell.
        CQK2DoubleEdit* size =
            MakeNumericEdit(box, sizeId, kDimensionArrowSizeKind, sizeSpinId, &sizeSpin);
        CSpinButtonCtrl* outsideSpin = nullptr;
        CQK2DoubleEdit* outside =
            MakeNumericEdit(box, outsideId, kDimensionLengthKind, outsideSpinId, &outsideSpin);
        form->addWidget(show, 0, 0, 1, 2);
        form->addWidget(converterpage::MakeLabel(box, 51702, *typeCombo), 1, 0);
        form->addWidget(*typeCombo, 1, 1);
        form->addWidget(converterpage::MakeLabel(box, 51703, size), 2, 0);
        form->addLayout(EditRow(size, sizeSpin), 2, 1);
        form->addWidget(converterpage::MakeLabel(box, 51704, outside), 3, 0);
        form->addLayout(EditRow(outside, outsideSpin), 3, 1);
        // These controls decide what else is enabled, so they report to OnStateChoice. The numeric
        // edits have no connection here and are registered with WatchTyping below.
        connect(show, &QCheckBox::clicked, this, &CDimensionSettingPage::OnStateChoice);
        connect(*typeCombo, &QComboBox::activated, this, &CDimensionSettingPage::OnStateChoice);
        focusable << show << *typeCombo << size << outside;
        typed << size << outside;
        return box;
    };
    // Passes the address of the member, so m_arrowType1Combo is set during this call.
    // DoDataExchange tests it to see whether the page has controls.
    grid->addWidget(side(51700, kIdDimLineShow1, kIdArrowType1, kIdArrowSize1, kIdArrowSize1Spin,
                         kIdOutsideLength1, kIdOutsideLength1Spin, &m_arrowType1Combo),
                    0, 0);
    grid->addWidget(side(51701, kIdDimLineShow2, kIdArrowType2, kIdArrowSize2, kIdArrowSize2Spin,
                         kIdOutsideLength2, kIdOutsideLength2Spin, &m_arrowType2Combo),
                    0, 1);

    // Created without a parent; addLayout below hands it to the main grid. The row spans both
    // columns because these options apply to both sides.
    auto* arrows = new QGridLayout;
    QComboBox* position = MakeSplitList(this, kIdArrowPosition, 51706);
    QCheckBox* outsideArrowLine = MakeStateCheck(this, kIdOutsideArrowLine, 51707, threeState);
    QCheckBox* outsideTextLine = MakeStateCheck(this, kIdOutsideTextLine, 51708, threeState);
    arrows->addWidget(converterpage::MakeLabel(this, 51705, position), 0, 0);
    arrows->addWidget(position, 0, 1);
    arrows->addWidget(outsideArrowLine, 1, 0, 1, 2);
    arrows->addWidget(outsideTextLine, 2, 0, 1, 2);
    grid->addLayout(arrows, 1, 0, 1, 2);
    // Qt emits activated only when the user picks an entry, also if it is the current one, and not
    // when code sets the index.
    connect(position, &QComboBox::activated, this, &CDimensionSettingPage::OnStateChoice);
    connect(outsideArrowLine, &QCheckBox::clicked, this, &CDimensionSettingPage::OnStateChoice);
    connect(outsideTextLine, &QCheckBox::clicked, this, &CDimensionSettingPage::OnStateChoice);
    focusable << position << outsideArrowLine << outsideTextLine;

    // Builds the group for one projection line, laid out like a dimension line side but without an
    // arrow list. No pointer leaves it, since its controls are later reached by id.
    const auto projection = [&](unsigned titleId, int showId, int extensionId, int extensionSpinId,
                                int offsetId, int offsetSpinId) {
        auto* box = new QGroupBox(this);
        auto* form = new QGridLayout(box);
        QCheckBox* show = MakeStateCheck(box, showId, titleId, threeState);
        CSpinButtonCtrl* extensionSpin = nullptr;
        CQK2DoubleEdit* extension = MakeNumericEdit(box, extensionId, kDimensionLengthKind,
                                                    extensionSpinId, &extensionSpin);
        CSpinButtonCtrl* offsetSpin = nullptr;
        CQK2DoubleEdit* offset =
            MakeNumericEdit(box, offsetId, kDimensionLengthKind, offsetSpinId, &offsetSpin);
        form->addWidget(show, 0, 0, 1, 2);
        form->addWidget(converterpage::MakeLabel(box, 51711, extension), 1, 0);
        form->addLayout(EditRow(extension, extensionSpin), 1, 1);
        form->addWidget(converterpage::MakeLabel(box, 51712, offset), 2, 0);
        form->addLayout(EditRow(offset, offsetSpin), 2, 1);
        connect(show, &QCheckBox::clicked, this, &CDimensionSettingPage::OnStateChoice);
        focusable << show << extension << offset;
        typed << extension << offset;
        return box;
    };
    grid->addWidget(
        projection(51709, kIdProjectionShow1, kIdProjectionExtension1, kIdProjectionExtension1Spin,
                   kIdProjectionOffset1, kIdProjectionOffset1Spin),
        2, 0);
    grid->addWidget(
        projection(51710, kIdProjectionShow2, kIdProjectionExtension2, kIdProjectionExtension2Spin,
                   kIdProjectionOffset2, kIdProjectionOffset2Spin),
        2, 1);

    auto* modes = new QGridLayout;
    QComboBox* lineMode = MakeSplitList(this, kIdProjectionLineMode, 51714);
    QComboBox* arcMode = MakeSplitList(this, kIdArcProjectionLineMode, 51716);
    modes->addWidget(converterpage::MakeLabel(this, 51713, lineMode), 0, 0);
    modes->addWidget(lineMode, 0, 1);
    modes->addWidget(converterpage::MakeLabel(this, 51715, arcMode), 1, 0);
    modes->addWidget(arcMode, 1, 1);
    grid->addLayout(modes, 3, 0, 1, 2);
    // Rows 0 to 3 hold controls. Row 4 is empty and takes the spare height, so the rows above keep
    // their natural size.
    grid->setRowStretch(4, 1);
    connect(lineMode, &QComboBox::activated, this, &CDimensionSettingPage::OnStateChoice);
    connect(arcMode, &QComboBox::activated, this, &CDimensionSettingPage::OnStateChoice);
    focusable << lineMode << arcMode;

    // A control missing from the list is not watched for focus, so a new one has to be added to it
    // where it is built.
    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    for (QWidget* edit : typed) {
        WatchTyping(edit);
    }
    return true;
}

void CDimensionSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // The arrow list of the first side is the first one made, so a null pointer means
    // CreateControls has not run and the members stay as they are.
    if (m_arrowType1Combo == nullptr) {
        return;
    }
    using platform::DDX_Check;
    // Handed to each numeric exchange. In selected feature mode the features can disagree, so a
    // number may have no single value.
    const bool unset = m_selectedFeatureMode;
    DDX_Check(dx, kIdDimLineShow1, m_dimLineShow1);
    DDX_Check(dx, kIdDimLineShow2, m_dimLineShow2);
    // The member is the list index itself, so the order of the entries must match the numbers used
    // in the setting.
    platform::DDX_CBIndex(dx, kIdArrowType1, m_arrowType1);
    platform::DDX_CBIndex(dx, kIdArrowType2, m_arrowType2);
    platform::DDX_CBIndex(dx, kIdArrowPosition, m_arrowPosition);
    DDX_Check(dx, kIdOutsideArrowLine, m_outsideArrowLine);
    DDX_Check(dx, kIdOutsideTextLine, m_outsideTextLine);
    DDX_Check(dx, kIdProjectionShow1, m_projectionShow1);
    DDX_Check(dx, kIdProjectionShow2, m_projectionShow2);
    platform::DDX_CBIndex(dx, kIdProjectionLineMode, m_projectionLineMode);
    platform::DDX_CBIndex(dx, kIdArcProjectionLineMode, m_arcProjectionLineMode);
    // The arrow sizes stay out of the loop below because they have a higher limit and pass false
    // where the lengths pass true.
    DDX_QK2Double(dx, kIdArrowSize1, m_arrowSize1, 0.0, kDimensionArrowSizeMax, false, false,
                  unset);
    DDX_QK2Double(dx, kIdArrowSize2, m_arrowSize2, 0.0, kDimensionArrowSizeMax, false, false,
                  unset);
    // Each pair joins a control id with the address of its member. The pairs are const, but the
    // doubles they point to are not, so the exchange can still write to them. All pairs must have
    // the same type for the list to compile.
    for (const auto& [id, value] : {std::pair{kIdOutsideLength1, &m_outsideLength1},
                                    std::pair{kIdOutsideLength2, &m_outsideLength2},
                                    std::pair{kIdProjectionOffset1, &m_projectionOffset1},
                                    std::pair{kIdProjectionExtension1, &m_projectionExtension1},
                                    std::pair{kIdProjectionExtension2, &m_projectionExtension2},
                                    std::pair{kIdProjectionOffset2, &m_projectionOffset2}}) {
        DDX_QK2Double(dx, id, *value, 0.0, kDimensionLengthMax, true, false, unset);
    }
}

// Works from the members and not from the controls, so the members must be up to date before the
// call.
bool CDimensionSettingPage::UpdateControlStates() {
    // Any value but 0 counts as shown, so a third state of the box also leaves the side's controls
    // enabled.
    const bool line1 = m_dimLineShow1 != 0;
    const bool line2 = m_dimLineShow2 != 0;
    EnableControl(kIdArrowType1, line1);
    // Arrow type 0 has no size to edit. With m_dimLineShow1 at 1 and m_arrowType1 at 0, the arrow
    // list and outside length are enabled while the size and its spin button are not.
    EnableControl(kIdArrowSize1, line1 && m_arrowType1 != 0);
    EnableControl(kIdArrowSize1Spin, line1 && m_arrowType1 != 0);
    EnableControl(kIdOutsideLength1, line1);
    EnableControl(kIdOutsideLength1Spin, line1);
    EnableControl(kIdArrowType2, line2);
    EnableControl(kIdArrowSize2, line2 && m_arrowType2 != 0);
    EnableControl(kIdArrowSize2Spin, line2 && m_arrowType2 != 0);
    EnableControl(kIdOutsideLength2, line2);
    EnableControl(kIdOutsideLength2Spin, line2);
    // Shared by both sides, so one shown line is enough: with the first hidden and the second
    // shown, these three stay enabled.
    for (const int id : {kIdArrowPosition, kIdOutsideArrowLine, kIdOutsideTextLine}) {
        EnableControl(id, line1 || line2);
    }
    // Stricter than the dimension lines above: only the value 1 enables these controls, so any
    // other state of the box leaves them disabled.
    for (const int id : {kIdProjectionExtension1, kIdProjectionExtension1Spin, kIdProjectionOffset1,
                         kIdProjectionOffset1Spin}) {
        EnableControl(id, m_projectionShow1 == 1);
    }
    for (const int id : {kIdProjectionExtension2, kIdProjectionExtension2Spin, kIdProjectionOffset2,
                         kIdProjectionOffset2Spin}) {
        EnableControl(id, m_projectionShow2 == 1);
    }
    // The base class does the remaining refresh, and its result is what the caller gets. The
    // enabled states are already set by then.
    return CDimensionSettingPageBase::UpdateControlStates();
}

// Hands over the page itself, so the sample reflects the page's present state.
void CDimensionSettingPage::BuildPreview() {
    DrawDimensionPreview(*this);
}
