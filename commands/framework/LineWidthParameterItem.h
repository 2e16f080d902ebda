#pragma once

#include "commands/framework/ParameterItemBase.h"

class LineWidthFeatureTable;

namespace QK2Command {

// A line width number of the document's table, or number -1 and a free
// width in millimetres.
class LineWidthParameterItem : public ParameterItemBase {
public:
    LineWidthParameterItem() : ParameterItemBase(kItemLineWidth) {}

    bool GetLineWidth(std::int16_t& number, double& width) const;
    bool SetLineWidth(std::int16_t number, double width);
    // Not owned; the document's own table, which the item only reads.
    const LineWidthFeatureTable* GetTable() const { return m_table; }
    void SetTable(const LineWidthFeatureTable* table) { m_table = table; }
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }
    // The number the owner's layer has, which the picker's layer entry
    // (number 0) stands for; -1 when unknown.
    std::int16_t GetLayerNumber() const { return m_layerNumber; }
    void SetLayerNumber(std::int16_t number) { m_layerNumber = number; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    // Numbers equal, and for number -1 also the widths.
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    const LineWidthFeatureTable* m_table = nullptr;
    std::int16_t m_number = -1;
    double m_width = 0.0;
    int m_pickerMode = 1;
    std::int16_t m_layerNumber = -1;
};

}  // namespace QK2Command
