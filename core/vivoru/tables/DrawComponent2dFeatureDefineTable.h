#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class DrawComponent2dFeatureDefine;

// The component definitions of a document by definition id. Definitions are
// added and edited through the document, which keeps this table; the table
// answers the look-ups and builds thumbnails on first use.
class VIVORU_API DrawComponent2dFeatureDefineTable {
public:
    DrawComponent2dFeatureDefineTable();
    ~DrawComponent2dFeatureDefineTable();
    DrawComponent2dFeatureDefineTable(const DrawComponent2dFeatureDefineTable& other);
    DrawComponent2dFeatureDefineTable& operator=(const DrawComponent2dFeatureDefineTable& other);

    int GetComponentDefineCount() const { return static_cast<int>(m_defines.size()); }
    // In definition (id) order; an index outside 0..count-1 throws
    // std::out_of_range.
    const DrawComponent2dFeatureDefine* GetComponentDefineByIndex(int index) const;
    // Null for an id the table does not hold.
    const DrawComponent2dFeatureDefine* GetComponentDefine(RecordId id) const;
    std::shared_ptr<const DrawComponent2dFeatureDefine> GetSharedComponentDefine(RecordId id) const;
    // "" for an id the table does not hold.
    QString GetComponentDefineName(RecordId id) const;
    // Ignoring case, as drawing names.
    bool IsComponentNameExists(const QString& name) const;
    // base cut to the name length, or with " (2)", " (3)" ... when a
    // definition has that name: one no definition has.
    QString MakeUniqueComponentName(const QString& base) const;
    // Every definition in definition order.
    void ForEachComponentDefine(
        const std::function<void(const DrawComponent2dFeatureDefine&)>& visit) const;
    // Fills ids with the definitions, in definition order, that have at
    // least one member record id that uses accepts; returns the count.
    int FindComponentDefineIDs(const std::function<bool(RecordId member)>& uses,
                               std::vector<RecordId>& ids) const;
    // Null image for an id the table does not hold.
    QImage GetThumbnailImage(RecordId id) const;

    // The back colour thumbnails are drawn on (COLORREF), for every document.
    static void SetThumbnailBackColor(ColorRef color);
    static ColorRef GetThumbnailBackColor();

    // Stores a copy; false when the id is taken or not a record id.
    bool AddComponentDefine(const DrawComponent2dFeatureDefine& define);
    // Stores the value under its id, in place of any definition of that id;
    // false for a null value or one whose id is no record id.
    bool SetComponentDefine(std::shared_ptr<const DrawComponent2dFeatureDefine> define);
    bool RemoveComponentDefine(RecordId id);

private:
    void CountName(const DrawComponent2dFeatureDefine& define, int change);

    std::map<RecordId, std::shared_ptr<const DrawComponent2dFeatureDefine>> m_defines;
    // How many definitions hold each case-folded name: files bring thousands.
    std::map<QString, int> m_names;
    mutable std::map<RecordId, QImage> m_thumbnails;
};
