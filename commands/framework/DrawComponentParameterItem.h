#pragma once

#include "commands/framework/ParameterItemBase.h"

class DrawComponent2dFeatureDefineTable;

namespace QK2Command {

// A component definition of a document's definition table.
class DrawComponentParameterItem : public ParameterItemBase {
public:
    DrawComponentParameterItem() : ParameterItemBase(kItemDrawComponent) {}

    bool GetDefineId(int& definitionId) const;
    // -1 marks the item empty and keeps the old id.
    bool SetDefineId(int definitionId);
    // Whose definitions the picker lists; not owned.
    const DrawComponent2dFeatureDefineTable* GetDefineTable() const { return m_definitionTable; }
    void SetDefineTable(const DrawComponent2dFeatureDefineTable* table) {
        m_definitionTable = table;
    }

    // Takes the source's table even when the source names no definition.
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    int m_definitionId = -1;
    const DrawComponent2dFeatureDefineTable* m_definitionTable = nullptr;
};

}  // namespace QK2Command
