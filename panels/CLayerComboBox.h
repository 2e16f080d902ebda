#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "panels/CDropDownTreeComboBox.h"

#include <cstdint>

class CLayerTreeCtrl;
class Draw2dDocument;

// Shows one layer or group (-1: the root group, 0: none) and lets the user
// pick another from a drop-down layer tree. It never changes the document.
class CLayerComboBox : public CDropDownTreeComboBox {
    Q_OBJECT

public:
    static constexpr std::uint16_t kDefaultTreeOptions = 0x37;
    // Display flag: a group picture before a group's name.
    static constexpr std::uint16_t kDisplayGroupPicture = 0x01;

    explicit CLayerComboBox(QWidget* parent = nullptr);
    ~CLayerComboBox() override;

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetLayerId(RecordId id);
    RecordId GetLayerId() const { return m_layerId; }
    void SetTreeOptions(std::uint16_t options);
    std::uint16_t GetTreeOptions() const { return m_treeOptions; }
    void SetDisplayFlags(std::uint16_t flags);
    CLayerTreeCtrl* GetLayerDropDown() const;

    QString GetFaceText() const override;

protected:
    QTreeWidget* PrepareDropDown() override;
    void SelectShownEntry() override;
    bool TakeTarget() override;
    bool IsItemChoosable(const QTreeWidgetItem* item) const override;
    QIcon GetFaceIcon() const override;

private:
    Draw2dDocument* m_document = nullptr;
    RecordId m_layerId = -1;
    std::uint16_t m_treeOptions = kDefaultTreeOptions;
    std::uint16_t m_displayFlags = 0;
    CLayerTreeCtrl* m_tree = nullptr;
};
