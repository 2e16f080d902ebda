/*
 * Asks for a target in the layer tree and a placement relative to it, and stores the answer
 * without changing the document. The caller hands over the document, then the ids to be moved,
 * runs the dialog and reads target and placement once it is accepted. A change of the tree's
 * current item leads to OnTargetChanged(), which sets the buttons from the target and the moved
 * ids. accept() repeats that check before it copies the choice into the members.
 */
#include "panels/CLayerMoveDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerTreeCtrl.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : unsigned {
    kIdsTitle = 49200,
    kIdsTarget = 49201,
    kIdsBefore = 49202,
    kIdsAfter = 49203,
    kIdsInto = 49204,
    kIdsPlacement = 49205,
};

}  // namespace

CLayerMoveDialog::CLayerMoveDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));

    auto* targetLabel = new QLabel(LoadResString(kIdsTarget), this);
    m_tree = new CLayerTreeCtrl(this);
    m_tree->setObjectName(QString::number(kIdTree));
    m_tree->m_options = CLayerTreeCtrl::kDefaultOptions;
    // The tree has no menu here, and a right click on its empty space would
    // take the target away from the selection the buttons were judged for.
    m_tree->setContextMenuPolicy(Qt::PreventContextMenu);
    targetLabel->setBuddy(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTargetChanged(); });

    auto* placementBox = new QGroupBox(LoadResString(kIdsPlacement), this);
    auto* placementLayout = new QHBoxLayout(placementBox);
    // Both arrays follow the order of the Placement values, so index i is at once the button, its
    // text, its object name and the number accept() stores: 2 is kIdsInto, kIdInto and
    // kPlacementInto.
    const unsigned texts[] = {kIdsBefore, kIdsAfter, kIdsInto};
    const int ids[] = {kIdBefore, kIdAfter, kIdInto};
    for (int i = 0; i < 3; ++i) {
        m_placements[i] = new QRadioButton(LoadResString(texts[i]), placementBox);
        m_placements[i]->setObjectName(QString::number(ids[i]));
        m_placements[i]->setEnabled(false);
        placementLayout->addWidget(m_placements[i]);
    }
    placementLayout->addStretch();
    // Radio buttons in one parent exclude each other, so once this one is checked there is always
    // a checked placement for accept() to find, even while all three are disabled.
    m_placements[kPlacementBefore]->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    // Comes before the loop below, so that a button added to the box here gets its autoDefault
    // cleared with the others.
    m_help = AddDialogHelpButton(buttons);
    // Enter in the tree chooses the selected target.
    for (QAbstractButton* button : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setAutoDefault(false);
        }
    }
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(targetLabel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(placementBox);
    layout->addWidget(buttons);
    m_tree->setFocus();
}

CLayerMoveDialog::~CLayerMoveDialog() = default;

// Gives null for anything outside 0 to 2, so -1 and 3 are harmless to ask for.
QRadioButton* CLayerMoveDialog::GetPlacementButton(int placement) const {
    return placement >= 0 && placement < 3 ? m_placements[placement] : nullptr;
}

void CLayerMoveDialog::SetDocument(Draw2dDocument* document) {
    m_document = document;
    m_tree->SetDocument(document);
    // Disabled here as well as in OnTargetChanged(), because currentItemChanged is not emitted
    // when the tree is empty or when its first item already is the current one.
    for (QRadioButton* button : m_placements) {
        button->setEnabled(false);
    }
    m_ok->setEnabled(false);
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0)) {
        m_tree->setCurrentItem(first);
    }
}

void CLayerMoveDialog::SetMovedLayerIDs(std::vector<RecordId> ids) {
    m_movedIds = std::move(ids);
    // The target chosen so far may be one of them.
    OnTargetChanged();
}

// False without a layer table. Otherwise the target must differ from the moved ids and lie outside
// them: moving group 5, target 5 fails the comparison and layer 8 inside group 5 fails
// IsParentLayerFeature(5, 8). With no moved ids any target passes.
bool CLayerMoveDialog::IsValidTarget(const LayerFeature& target) const {
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    if (table == nullptr) {
        return false;
    }
    const RecordId id = target.GetLayerID();
    return std::none_of(m_movedIds.begin(), m_movedIds.end(), [&](RecordId moved) {
        return moved == id || table->IsParentLayerFeature(moved, id);
    });
}

void CLayerMoveDialog::OnTargetChanged() {
    const LayerFeature* target = m_tree->GetTargetLayer();
    if (target == nullptr) {
        // Nothing to move to: the tree lost its items.
        m_ok->setEnabled(false);
        return;
    }
    // The root entry counts as no target, so placements and OK go off together. The checked
    // placement is kept and applies again when another target is chosen.
    if (target->GetLayerID() == LayerFeatureTable::GetRootLayerID()) {
        for (QRadioButton* button : m_placements) {
            button->setEnabled(false);
        }
        m_ok->setEnabled(false);
        return;
    }
    const bool group = target->IsGroup();
    // accept() reads the checked button whether or not it is enabled, so a leftover "into" has to
    // be replaced before its button is disabled for a plain layer.
    if (!group && m_placements[kPlacementInto]->isChecked()) {
        m_placements[kPlacementBefore]->setChecked(true);
    }
    m_placements[kPlacementBefore]->setEnabled(true);
    m_placements[kPlacementAfter]->setEnabled(true);
    m_placements[kPlacementInto]->setEnabled(group);
    m_ok->setEnabled(IsValidTarget(*target));
}

void CLayerMoveDialog::accept() {
    const LayerFeature* target = m_tree->GetTargetLayer();
    // The OK button follows the target; this guards calls from elsewhere.
    if (target != nullptr && (target->GetLayerID() == LayerFeatureTable::GetRootLayerID() ||
                              !IsValidTarget(*target))) {
        return;
    }
    // A call without a target still closes the dialog as accepted, with id 0 for the caller to
    // recognise.
    m_targetId = target != nullptr ? target->GetLayerID() : 0;
    m_placement = kPlacementBefore;
    for (int i = 0; i < 3; ++i) {
        if (m_placements[i]->isChecked()) {
            m_placement = i;
        }
    }
    QDialog::accept();
}
