#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>
#include <memory>
#include <vector>

class Feature2dBase;

// A component definition: a named, reusable set of features that placed
// components (kind 71) refer to by the component id. It is a drawing of type 3,
// so its members are the drawing's records, in position order; that order is
// the order they are resolved and drawn in. The attribute list names the
// attributes whose values each placed component carries under the item ids.
//
// A definition built outside a document (registering picked features) holds
// its features as values instead; the document turns them into member
// records when it takes the definition.
class VIVORU_API DrawComponent2dFeatureDefine : public DrawingFeatureBase {
public:
    static constexpr int kMaxComponentNameLength = 256;

    DrawComponent2dFeatureDefine();
    DrawComponent2dFeatureDefine(const DrawComponent2dFeatureDefine&) = default;
    DrawComponent2dFeatureDefine& operator=(const DrawComponent2dFeatureDefine&) = default;

    std::unique_ptr<DrawingFeatureBase> CopyObject() const override;
    void Copy(const DrawComponent2dFeatureDefine& source) { *this = source; }

    // 1..kMaxComponentNameLength UTF-16 code units.
    static bool IsValidComponentName(const QString& name);
    QString GetComponentName() const { return GetDrawingName(); }
    // Refuses (0, name unchanged) a name that is empty or too long.
    int SetComponentName(const QString& name);
    // Keeps the name rule for callers that rename through the drawing base.
    void SetDrawingName(const QString& name) override;

    // Adds the attribute list with its item ids, the prompt flag, the member
    // record ids and the held features. Read refuses a name the name rule
    // refuses, member ids not above 0 or repeated, and keeps the definition
    // unless it succeeds.
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;
    bool IsEqual(const DrawingFeatureBase& other) const override;

    // The component id is the definition's record id.
    RecordId GetComponentId() const { return GetDrawingID(); }
    void SetComponentId(RecordId id) { SetDrawingID(id); }

    const FeatureAttribute& GetAttribute() const { return m_attribute; }
    void SetAttribute(const FeatureAttribute& attribute) { m_attribute = attribute; }
    // 1 when placing a component asks the user for the attribute values.
    int IsAttributePrompt() const { return m_attributePrompt; }
    void SetAttributePrompt(int prompt) { m_attributePrompt = prompt != 0 ? 1 : 0; }

    // The member record ids in position order (the drawing's records).
    const std::vector<RecordId>* GetRecordIdData() const { return &GetFeatureRecordIDList(); }
    // Appends the id; 0 when it is already a member or negative. Id 0 throws
    // std::out_of_range.
    int AddFeatureRecordID(RecordId id);
    // 1 when the id was a member. Id 0 throws std::out_of_range.
    int DeleteFeatureRecordID(RecordId id) { return RemoveFeatureRecordID(id); }

    // Features held as values until a document takes the definition. Copies
    // of the definition share them: they are never changed once stored.
    void AddComponentFeature(const Feature2dBase& feature);
    int GetComponentFeatureCount() const { return static_cast<int>(m_features.size()); }
    // Index out of range throws std::out_of_range.
    const Feature2dBase* GetComponentFeature(int index) const;
    void RemoveAllComponentFeatures() { m_features.clear(); }

    // Compares the definition's own data, the member order, the attribute
    // items with their ids (placed components refer to them), the held
    // features, and the drawing's state, grid, print range and user origin.
    // Part layouts are not compared: a definition never holds one.
    bool operator==(const DrawComponent2dFeatureDefine& other) const;
    bool operator!=(const DrawComponent2dFeatureDefine& other) const { return !(*this == other); }

private:
    FeatureAttribute m_attribute;
    int m_attributePrompt = 0;
    std::vector<std::shared_ptr<const Feature2dBase>> m_features;
};
