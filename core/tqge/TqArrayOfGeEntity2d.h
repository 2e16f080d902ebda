#pragma once

#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeExport.h"

#include <memory>
#include <vector>

// An owning list of entities. Indexed access outside [0, Length()) throws
// std::out_of_range. Copies copy the entities.
class TQGE_API TqArrayOfGeEntity2d {
public:
    TqArrayOfGeEntity2d() = default;
    TqArrayOfGeEntity2d(const TqArrayOfGeEntity2d& other);
    TqArrayOfGeEntity2d& operator=(const TqArrayOfGeEntity2d& other);
    TqArrayOfGeEntity2d(TqArrayOfGeEntity2d&&) noexcept = default;
    TqArrayOfGeEntity2d& operator=(TqArrayOfGeEntity2d&&) noexcept = default;
    ~TqArrayOfGeEntity2d();

    // Takes ownership; a null entity is not added (-1). Returns the index.
    int Add(std::unique_ptr<TqGeEntity2d> entity);
    int Add(TqGeEntity2d* entity) { return Add(std::unique_ptr<TqGeEntity2d>(entity)); }
    const TqGeEntity2d* GetAt(int index) const;
    TqGeEntity2d* GetAt(int index);
    const TqGeEntity2d* operator[](int index) const { return GetAt(index); }
    TqGeEntity2d* operator[](int index) { return GetAt(index); }
    int Length() const { return static_cast<int>(m_entities.size()); }
    bool IsEmpty() const { return m_entities.empty(); }
    // Removes and frees the entity.
    void Remove(int index);
    // Removes the entity and hands it to the caller.
    std::unique_ptr<TqGeEntity2d> Detach(int index);
    // Frees every entity.
    void DeleteAllEntities() { m_entities.clear(); }
    // True when an entity equal to this one (within tolerance) is in the list.
    bool Contains(const TqGeEntity2d& entity, const TqGeTol& tolerance = TqGeTol()) const;

private:
    void Check(int index) const;

    std::vector<std::unique_ptr<TqGeEntity2d>> m_entities;
};
