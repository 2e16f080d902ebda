/*
 * Gives tests two small feature kinds that live only in memory, one made of an array of points,
 * the other owning clones of other features. Boxes, equality and transforms are worked out over
 * the points or passed on to the members. CopyObject duplicates the whole object through the copy
 * constructor and ignores its flags, while Copy runs the base copy first and takes the geometry
 * only when kCopyGeometry is set. Write and Read do nothing, so neither kind carries its own
 * content through an archive.
 */
#pragma once

// Stand-ins for the kinds the core does not draw yet: a feature that is only
// a box and characteristic points (a text, an image, a hatch), and a group or
// component that holds copies of its members and resolves into them.

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"

#include <memory>

namespace testfeatures {

class PointsFeature : public Feature2dBase {
public:
    PointsFeature(FeatureType kind, const TqArrayOfGePnt2d& points)
        : Feature2dBase(kind), m_points(points) {}
    PointsFeature(const PointsFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t) const override {
        return std::make_unique<PointsFeature>(*this);
    }
    // The result tells only whether there was a source: a feature of another class still gives 1,
    // but its points cannot be taken and these stay as they are.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override {
        Feature2dBase::Copy(source, flags);
        if (const auto* other = dynamic_cast<const PointsFeature*>(source);
            other != nullptr && (flags & kCopyGeometry) != 0) {
            m_points = other->m_points;
        }
        return source != nullptr ? 1 : 0;
    }
    // Points are compared index by index, so the same points in another order are not equal. The
    // length check has to come before the loop, which indexes both arrays by this one's length.
    bool IsEqual(const Feature2dBase& other, double tolerance) const override {
        const auto* same = dynamic_cast<const PointsFeature*>(&other);
        if (same == nullptr || !IsBaseEqual(other) ||
            same->m_points.Length() != m_points.Length()) {
            return false;
        }
        for (int i = 0; i < m_points.Length(); ++i) {
            if (!m_points[i].IsEqual(same->m_points[i], tolerance)) {
                return false;
            }
        }
        return true;
    }
    // Without points the box stays void and the result is false.
    bool GetBox(TqGeBndBox2d& box) const override {
        box.SetVoid();
        for (int i = 0; i < m_points.Length(); ++i) {
            box.Add(m_points[i]);
        }
        return !box.IsVoid();
    }
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override { points = m_points; }
    bool Transform(const TqGeGTrsf2d& transform, double) override {
        for (int i = 0; i < m_points.Length(); ++i) {
            m_points.ChangeAt(i) = transform.Transform(m_points[i]);
        }
        return true;
    }
    void Write(DocumentWriter&) const override {}
    void Read(DocumentReader&) override {}

private:
    TqArrayOfGePnt2d m_points;
};

class CompoundFeature : public Feature2dBase {
public:
    explicit CompoundFeature(FeatureType kind = kFeatureGroup) : Feature2dBase(kind) {}
    CompoundFeature(const CompoundFeature&) = default;

    // The list gets a clone, so the caller keeps its own feature.
    void AddMember(const Feature2dBase& member) { m_members.AddFeature(member.Clone()); }
    Feature2dList& GetMembers() { return m_members; }

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t) const override {
        return std::make_unique<CompoundFeature>(*this);
    }
    int Copy(const Feature2dBase* source, std::uint16_t flags) override {
        Feature2dBase::Copy(source, flags);
        if (const auto* other = dynamic_cast<const CompoundFeature*>(source);
            other != nullptr && (flags & kCopyGeometry) != 0) {
            m_members = other->m_members;
        }
        return source != nullptr ? 1 : 0;
    }
    int IsCompound() const override { return 1; }
    bool IsEqual(const Feature2dBase& other, double tolerance) const override {
        const auto* same = dynamic_cast<const CompoundFeature*>(&other);
        if (same == nullptr || !IsBaseEqual(other) ||
            same->m_members.GetFeatureSize() != m_members.GetFeatureSize()) {
            return false;
        }
        for (int i = 0; i < m_members.GetFeatureSize(); ++i) {
            if (!m_members.GetFeature(i)->IsEqual(*same->m_members.GetFeature(i), tolerance)) {
                return false;
            }
        }
        return true;
    }
    // A member without a box is passed over, so the result is false only when no member adds to
    // the box.
    bool GetBox(TqGeBndBox2d& box) const override {
        box.SetVoid();
        for (int i = 0; i < m_members.GetFeatureSize(); ++i) {
            TqGeBndBox2d member;
            if (m_members.GetFeature(i)->GetBox(member)) {
                box.Add(member);
            }
        }
        return !box.IsVoid();
    }
    // The caller's array is emptied, as a compound offers no points of its own.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override { points.Clear(); }
    // Members change in place one after another. The first that returns false ends the loop, with
    // those before it already transformed.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale) override {
        for (int i = 0; i < m_members.GetFeatureSize(); ++i) {
            if (!m_members.GetFeature(i)->Transform(transform, sizeScale)) {
                return false;
            }
        }
        return true;
    }
    void Write(DocumentWriter&) const override {}
    void Read(DocumentReader&) override {}
    // The resolved list receives clones, each added with the compound's feature type rather than
    // the member's. A member that is itself compound is handed over whole, not opened here.
    bool ResolveMembers(const Draw2dDocument&, ResolvedFeature2dList& members) const override {
        for (int i = 0; i < m_members.GetFeatureSize(); ++i) {
            members.AddFeature(m_members.GetFeature(i)->Clone(), GetFeatureType());
        }
        return true;
    }

private:
    Feature2dList m_members;
};

}  // namespace testfeatures
