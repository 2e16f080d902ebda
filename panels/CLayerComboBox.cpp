/*
 * Holds the id of one layer or group and lets a drop-down tree replace it. PrepareDropDown builds
 * a new tree at each opening, SelectShownEntry marks the held id in it, and TakeTarget copies the
 * picked id back. The face looks the name up in the document's layer table when painted, so it
 * needs no copy of it.
 */
#include "panels/CLayerComboBox.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerTreeCtrl.h"
#include "platform/LoadResString.h"

class CLayerDropDownTreeCtrl : public CLayerTreeCtrl {
public:
    explicit CLayerDropDownTreeCtrl(QWidget* parent) : CLayerTreeCtrl(parent) {
        // The popup is for picking, so names cannot be edited in it.
        SetLabelEditing(false);
    }
};

namespace {
constexpr unsigned kIdsAllLayers = 10229;
constexpr unsigned kIdsNoLayer = 10230;
}  // namespace

CLayerComboBox::CLayerComboBox(QWidget* parent) : CDropDownTreeComboBox(parent) {}

CLayerComboBox::~CLayerComboBox() = default;

// The id is not checked here; one the layer table does not know leaves the face text empty.
void CLayerComboBox::SetLayerId(RecordId id) {
    m_layerId = id;
    update();
}

void CLayerComboBox::SetTreeOptions(std::uint16_t options) {
    m_treeOptions = options;
    if (m_tree != nullptr) {
        m_tree->m_options = options;
    }
}

void CLayerComboBox::SetDisplayFlags(std::uint16_t flags) {
    m_displayFlags = flags;
    m_pictureSlot = (flags & kDisplayGroupPicture) != 0;
    update();
}

CLayerTreeCtrl* CLayerComboBox::GetLayerDropDown() const {
    return m_tree;
}

QTreeWidget* CLayerComboBox::PrepareDropDown() {
    // Every opening shows the document as it is now.
    ForgetDropDown();
    delete m_tree;
    m_tree = new CLayerDropDownTreeCtrl(this);
    AdoptDropDown(m_tree);
    m_tree->m_options = m_treeOptions;
    m_tree->SetDocument(m_document);
    return m_tree;
}

void CLayerComboBox::SelectShownEntry() {
    if (m_tree != nullptr && !m_tree->SelectLayer(m_layerId)) {
        // With no item for the held id, nothing is left marked as if it were the entry.
        m_tree->setCurrentItem(nullptr);
    }
}

bool CLayerComboBox::TakeTarget() {
    const LayerFeature* target = m_tree != nullptr ? m_tree->GetTargetLayer() : nullptr;
    // A target that the tree's options bar from selection leaves the held id unchanged.
    if (target == nullptr || !m_tree->IsItemSelectable(m_tree->GetTargetItem())) {
        return false;
    }
    m_layerId = target->GetLayerID();
    return true;
}

bool CLayerComboBox::IsItemChoosable(const QTreeWidgetItem* item) const {
    return m_tree != nullptr && m_tree->IsItemSelectable(item);
}

QString CLayerComboBox::GetFaceText() const {
    // The ids -1 and 0 are answered before the table is consulted, so they have a text even
    // without a document.
    if (m_layerId == -1) {
        return LoadResString(kIdsAllLayers);
    }
    if (m_layerId == 0) {
        return LoadResString(kIdsNoLayer);
    }
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    if (table != nullptr && table->IsExistLayerID(m_layerId)) {
        return table->GetLayerName(m_layerId);
    }
    return {};
}

QIcon CLayerComboBox::GetFaceIcon() const {
    if ((m_displayFlags & kDisplayGroupPicture) == 0) {
        return {};
    }
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    // The root group, -1, counts as a group without a table lookup.
    const bool group = m_layerId == -1 || (table != nullptr && table->IsExistLayerID(m_layerId) &&
                                           table->IsGroup(m_layerId));
    // An empty picture keeps the text where a group's would start.
    return group ? CLayerTreeCtrl::GetLayerIcon(CLayerTreeCtrl::kImageGroup,
                                                CLayerTreeCtrl::kOverlayNone)
                 : QIcon();
}
