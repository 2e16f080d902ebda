/*
 * Keeps a component definition as a drawing with a length-checked name, an attribute list, member
 * record ids and features held as values. The base class stores the name, ids and settings, and
 * this class adds its own data in the stream and the comparison. Write and Read must handle the
 * fields in the same order, base data first. Read fills a separate definition and assigns it at
 * the end, so a failed check leaves this object as it was.
 */
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/settings/GridSetting.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace {

// Only a's count bounds the loop, so operator== calls this after the attribute lists themselves
// have compared equal.
bool HaveSameAttributeIds(const FeatureAttribute& a, const FeatureAttribute& b) {
    for (int i = 0; i < a.GetAttributeCount(); ++i) {
        if (a.GetAttributeId(i) != b.GetAttributeId(i)) {
            return false;
        }
    }
    return true;
}

}  // namespace

DrawComponent2dFeatureDefine::DrawComponent2dFeatureDefine()
    : DrawingFeatureBase(kDrawingComponentDefine) {}

std::unique_ptr<DrawingFeatureBase> DrawComponent2dFeatureDefine::CopyObject() const {
    return std::make_unique<DrawComponent2dFeatureDefine>(*this);
}

bool DrawComponent2dFeatureDefine::IsValidComponentName(const QString& name) {
    return !name.isEmpty() && name.size() <= kMaxComponentNameLength;
}

int DrawComponent2dFeatureDefine::SetComponentName(const QString& name) {
    if (!IsValidComponentName(name)) {
        return 0;
    }
    // The qualified call matters: this class's SetDrawingName calls SetComponentName, so a plain
    // call would recurse without end.
    DrawingFeatureBase::SetDrawingName(name);
    return 1;
}

void DrawComponent2dFeatureDefine::SetDrawingName(const QString& name) {
    SetComponentName(name);
}

int DrawComponent2dFeatureDefine::AddFeatureRecordID(RecordId id) {
    // The insert returns a position, and the first member lands at 0, so 0 has to count as
    // success.
    return InsertFeatureRecordID(id) >= 0 ? 1 : 0;
}

void DrawComponent2dFeatureDefine::AddComponentFeature(const Feature2dBase& feature) {
    m_features.push_back(feature.Clone());
}

const Feature2dBase* DrawComponent2dFeatureDefine::GetComponentFeature(int index) const {
    if (index < 0 || index >= GetComponentFeatureCount()) {
        throw std::out_of_range("component feature index out of range");
    }
    return m_features[static_cast<std::size_t>(index)].get();
}

bool DrawComponent2dFeatureDefine::operator==(const DrawComponent2dFeatureDefine& other) const {
    if (GetComponentName() != other.GetComponentName() ||
        GetComponentId() != other.GetComponentId() || GetStateFlags() != other.GetStateFlags() ||
        GetFeatureRecordIDList() != other.GetFeatureRecordIDList() ||
        m_attributePrompt != other.m_attributePrompt || m_attribute != other.m_attribute ||
        !HaveSameAttributeIds(m_attribute, other.m_attribute) ||
        *GetGridSetting() != *other.GetGridSetting() || GetPrintRange() != other.GetPrintRange() ||
        GetUserOrigin() != other.GetUserOrigin() || m_features.size() != other.m_features.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        // Copies of a definition share their features, so equal pointers settle the match without
        // a deep comparison. The sizes were compared above, which keeps index i valid in both
        // lists.
        if (m_features[i] != other.m_features[i] && !m_features[i]->IsEqual(*other.m_features[i])) {
            return false;
        }
    }
    return true;
}

void DrawComponent2dFeatureDefine::Write(DocumentWriter& writer) const {
    DrawingFeatureBase::Write(writer);
    writer.WriteAttribute(&m_attribute);
    writer.WriteInt32(m_attributePrompt);
    writer.WriteIds(GetFeatureRecordIDList());
    writer.WriteCount(m_features.size());
    for (const std::shared_ptr<const Feature2dBase>& feature : m_features) {
        writer.WriteFeature(*feature);
    }
}

void DrawComponent2dFeatureDefine::Read(DocumentReader& reader) {
    DrawComponent2dFeatureDefine definition;
    definition.DrawingFeatureBase::Read(reader);
    // The base Read stores the name directly instead of going through SetDrawingName, so the name
    // rule has to be applied here.
    reader.Require(IsValidComponentName(definition.GetDrawingName()));
    const std::shared_ptr<const FeatureAttribute> attribute = reader.ReadAttribute();
    if (attribute != nullptr) {
        definition.m_attribute = *attribute;
    }
    definition.m_attributePrompt = reader.ReadInt32In(0, 1);
    std::vector<RecordId> members;
    reader.ReadIds(members);
    std::vector<RecordId> sorted = members;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, the front is the smallest id, so this one test covers the whole list. Sorting
    // also puts repeats side by side for the next check, while members keeps the position order
    // that is stored.
    reader.Require(sorted.empty() || sorted.front() > 0);
    reader.Require(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    definition.SetCheckedFeatureRecordIDList(std::move(members));
    // A feature is at least its kind, base values and attribute flag: 33 bytes.
    const std::size_t featureCount = reader.ReadCount(33);
    for (std::size_t i = 0; i < featureCount; ++i) {
        definition.m_features.push_back(reader.ReadFeature());
    }
    *this = std::move(definition);
}

bool DrawComponent2dFeatureDefine::IsEqual(const DrawingFeatureBase& other) const {
    return typeid(other) == typeid(*this) &&
           *this == static_cast<const DrawComponent2dFeatureDefine&>(other);
}
