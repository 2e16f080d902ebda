/*
 * Keeps the shown drawing or layout as a pair of pointers and exchanges it with a drop-down tree.
 * PrepareDropDown supplies the tree, SelectShownEntry marks the current pair in it, and TakeTarget
 * copies the user's choice back. The document and the tree options are read when the tree is
 * built, so they must be set before the first opening.
 */
#include "panels/CDrawingComboBox.h"

#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "panels/CDrawingTreeCtrl.h"

class CDrawingDropDownTreeCtrl : public CDrawingTreeCtrl {
public:
    explicit CDrawingDropDownTreeCtrl(QWidget* parent) : CDrawingTreeCtrl(parent) {
        m_options = CDrawingComboBox::kDefaultTreeOptions;
        SetLabelEditing(false);
        setRootIsDecorated(true);
    }
};

CDrawingComboBox::CDrawingComboBox(QWidget* parent) : CDropDownTreeComboBox(parent) {
    m_altDownOpens = false;
}

CDrawingComboBox::~CDrawingComboBox() = default;

void CDrawingComboBox::SetDrawing(DrawingFeatureBase* drawing, PartDrawingLayout* layout) {
    m_drawing = drawing;
    m_layout = layout;
}

int CDrawingComboBox::GetDrawing(DrawingFeatureBase*& drawing, PartDrawingLayout*& layout) const {
    drawing = m_drawing;
    layout = m_layout;
    return 1;
}

void CDrawingComboBox::SetTreeOptions(std::uint16_t options) {
    m_treeOptions = options;
}

QTreeWidget* CDrawingComboBox::PrepareDropDown() {
    // Built once: later openings show the items as they were then.
    if (m_tree == nullptr) {
        m_tree = new CDrawingDropDownTreeCtrl(this);
        AdoptDropDown(m_tree);
        // Replaces the default options from the constructor, before the document is handed over.
        m_tree->m_options = m_treeOptions;
        m_tree->SetDocument(m_document);
    }
    return m_tree;
}

void CDrawingComboBox::SelectShownEntry() {
    if (m_tree == nullptr) {
        return;
    }
    if (m_layout != nullptr) {
        m_tree->SelectPartLayout(m_layout);
    } else {
        m_tree->SelectDrawing(m_drawing);
    }
}

bool CDrawingComboBox::TakeTarget() {
    DrawingFeatureBase* drawing = nullptr;
    const PartDrawingLayout* layout = nullptr;
    // An empty selection leaves the old pair in place and reports that nothing was taken.
    if (m_tree == nullptr || m_tree->GetTargetSelection(drawing, layout) == 0) {
        return false;
    }
    m_drawing = drawing;
    // The document hands out its layouts read-only; the combo only passes
    // the pointer on, as the drawing item holds it.
    m_layout = const_cast<PartDrawingLayout*>(layout);
    return true;
}

QString CDrawingComboBox::GetFaceText() const {
    // A layout takes precedence: its own name is shown, not that of its drawing. With neither set
    // the face is empty.
    if (m_layout != nullptr) {
        return m_layout->GetLayoutName();
    }
    return m_drawing != nullptr ? m_drawing->GetDrawingName() : QString();
}
