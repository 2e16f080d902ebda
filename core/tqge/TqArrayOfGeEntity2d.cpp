/*
 * Keeps a list of entities it owns through unique_ptr, so copying clones each one and removing
 * frees it. Indexed calls pass through Check first. Add refuses null, which lets the copy
 * constructor and Contains dereference each element without a test.
 */
#include "core/tqge/TqArrayOfGeEntity2d.h"

#include <stdexcept>

TqArrayOfGeEntity2d::TqArrayOfGeEntity2d(const TqArrayOfGeEntity2d& other) {
    m_entities.reserve(other.m_entities.size());
    for (const auto& entity : other.m_entities) {
        m_entities.push_back(entity->Copy());
    }
}

TqArrayOfGeEntity2d& TqArrayOfGeEntity2d::operator=(const TqArrayOfGeEntity2d& other) {
    if (this != &other) {
        // The clones are made before the old list is touched, so a throw while copying leaves this
        // list unchanged.
        TqArrayOfGeEntity2d copy(other);
        m_entities = std::move(copy.m_entities);
    }
    return *this;
}

TqArrayOfGeEntity2d::~TqArrayOfGeEntity2d() = default;

void TqArrayOfGeEntity2d::Check(int index) const {
    if (index < 0 || index >= Length()) {
        throw std::out_of_range("TqArrayOfGeEntity2d index out of range");
    }
}

int TqArrayOfGeEntity2d::Add(std::unique_ptr<TqGeEntity2d> entity) {
    if (entity == nullptr) {
        return -1;
    }
    m_entities.push_back(std::move(entity));
    return Length() - 1;
}

const TqGeEntity2d* TqArrayOfGeEntity2d::GetAt(int index) const {
    Check(index);
    return m_entities[static_cast<size_t>(index)].get();
}

TqGeEntity2d* TqArrayOfGeEntity2d::GetAt(int index) {
    Check(index);
    return m_entities[static_cast<size_t>(index)].get();
}

void TqArrayOfGeEntity2d::Remove(int index) {
    Check(index);
    m_entities.erase(m_entities.begin() + index);
}

std::unique_ptr<TqGeEntity2d> TqArrayOfGeEntity2d::Detach(int index) {
    Check(index);
    // The pointer is moved out first, so erase drops an empty slot and not the entity. Later
    // indices shift down by one.
    std::unique_ptr<TqGeEntity2d> entity = std::move(m_entities[static_cast<size_t>(index)]);
    m_entities.erase(m_entities.begin() + index);
    return entity;
}

bool TqArrayOfGeEntity2d::Contains(const TqGeEntity2d& entity, const TqGeTol& tolerance) const {
    for (const auto& held : m_entities) {
        if (held->IsEqual(entity, tolerance)) {
            return true;
        }
    }
    return false;
}
