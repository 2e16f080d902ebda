#pragma once

#include "panels/CDropDownTreeComboBox.h"

#include <cstdint>

class CDrawingTreeCtrl;
class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;

// Shows one drawing or part layout and lets the user pick another from a
// drop-down drawing tree. The tree is built at the first opening and kept.
// It never changes the document.
class CDrawingComboBox : public CDropDownTreeComboBox {
    Q_OBJECT

public:
    // Papers and part drawings.
    static constexpr std::uint16_t kDefaultTreeOptions = 6;

    explicit CDrawingComboBox(QWidget* parent = nullptr);
    ~CDrawingComboBox() override;

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    void SetDrawing(DrawingFeatureBase* drawing, PartDrawingLayout* layout);
    // Always 1.
    int GetDrawing(DrawingFeatureBase*& drawing, PartDrawingLayout*& layout) const;
    void SetTreeOptions(std::uint16_t options);
    CDrawingTreeCtrl* GetDrawingDropDown() const { return m_tree; }

    QString GetFaceText() const override;

protected:
    QTreeWidget* PrepareDropDown() override;
    void SelectShownEntry() override;
    bool TakeTarget() override;

private:
    Draw2dDocument* m_document = nullptr;
    DrawingFeatureBase* m_drawing = nullptr;
    PartDrawingLayout* m_layout = nullptr;
    std::uint16_t m_treeOptions = kDefaultTreeOptions;
    CDrawingTreeCtrl* m_tree = nullptr;
};
