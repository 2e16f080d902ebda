#include "core/vivoru/model/FeatureSpatialIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, RecordId>;
using Tree = bgi::rtree<Value, bgi::rstar<16, 4>>;

// Boxes this large come from unbounded curves; they would spoil the tree.
constexpr double kUnboundedExtent = 1e99;

bool ToBox(const TqGeBndBox2d& source, Box& box) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!source.Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    for (const double value : {xmin, ymin, xmax, ymax}) {
        if (!std::isfinite(value) || std::abs(value) >= kUnboundedExtent) {
            return false;
        }
    }
    box = Box(Point(xmin, ymin), Point(xmax, ymax));
    return true;
}

// A query box may reach infinity on some sides (the box of a ray or a line):
// those sides are clamped, so the bounded sides still narrow the query.
bool ToQueryBox(const TqGeBndBox2d& source, Box& box) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!source.Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    for (double* value : {&xmin, &ymin, &xmax, &ymax}) {
        if (std::isnan(*value)) {
            return false;
        }
        *value = std::clamp(*value, -kUnboundedExtent, kUnboundedExtent);
    }
    box = Box(Point(xmin, ymin), Point(xmax, ymax));
    return true;
}

}  // namespace

struct FeatureSpatialIndex::Impl {
    Tree tree;
    // Where each record is: its box in the tree, or none (the unbounded list).
    std::unordered_map<RecordId, std::pair<bool, Box>> where;
    std::vector<RecordId> unbounded;
};

FeatureSpatialIndex::FeatureSpatialIndex() : m_impl(std::make_unique<Impl>()) {}
FeatureSpatialIndex::~FeatureSpatialIndex() = default;
FeatureSpatialIndex::FeatureSpatialIndex(FeatureSpatialIndex&&) noexcept = default;
FeatureSpatialIndex& FeatureSpatialIndex::operator=(FeatureSpatialIndex&&) noexcept = default;

void FeatureSpatialIndex::BulkLoad(const std::vector<std::pair<RecordId, TqGeBndBox2d>>& records) {
    Clear();
    std::vector<Value> values;
    values.reserve(records.size());
    m_impl->where.reserve(records.size());
    for (const auto& [id, source] : records) {
        Box box;
        const bool bounded = ToBox(source, box);
        if (!m_impl->where.emplace(id, std::make_pair(bounded, box)).second) {
            continue;
        }
        if (bounded) {
            values.emplace_back(box, id);
        } else {
            m_impl->unbounded.push_back(id);
        }
    }
    m_impl->tree = Tree(values.begin(), values.end());
}

void FeatureSpatialIndex::Insert(RecordId id, const TqGeBndBox2d& source) {
    Remove(id);
    Box box;
    const bool bounded = ToBox(source, box);
    m_impl->where.emplace(id, std::make_pair(bounded, box));
    if (bounded) {
        m_impl->tree.insert(Value(box, id));
    } else {
        m_impl->unbounded.push_back(id);
    }
}

void FeatureSpatialIndex::Remove(RecordId id) {
    const auto it = m_impl->where.find(id);
    if (it == m_impl->where.end()) {
        return;
    }
    if (it->second.first) {
        m_impl->tree.remove(Value(it->second.second, id));
    } else {
        std::erase(m_impl->unbounded, id);
    }
    m_impl->where.erase(it);
}

void FeatureSpatialIndex::Clear() {
    m_impl->tree.clear();
    m_impl->where.clear();
    m_impl->unbounded.clear();
}

int FeatureSpatialIndex::GetCount() const {
    return static_cast<int>(m_impl->where.size());
}

bool FeatureSpatialIndex::Contains(RecordId id) const {
    return m_impl->where.count(id) != 0;
}

TqGeBndBox2d FeatureSpatialIndex::GetExtent() const {
    TqGeBndBox2d extent;
    if (!m_impl->tree.empty()) {
        const Box bounds = m_impl->tree.bounds();
        extent.Set(bounds.min_corner().get<0>(), bounds.min_corner().get<1>(),
                   bounds.max_corner().get<0>(), bounds.max_corner().get<1>());
    }
    return extent;
}

void FeatureSpatialIndex::Query(const TqGeBndBox2d& source, std::vector<RecordId>& out) const {
    out.clear();
    Box box;
    if (source.IsVoid()) {
        return;
    }
    if (ToQueryBox(source, box)) {
        m_impl->tree.query(bgi::intersects(box),
                           boost::make_function_output_iterator(
                               [&out](const Value& value) { out.push_back(value.second); }));
    } else {
        // An unbounded query box: every bounded record meets it.
        for (const Value& value : m_impl->tree) {
            out.push_back(value.second);
        }
    }
    out.insert(out.end(), m_impl->unbounded.begin(), m_impl->unbounded.end());
}

void FeatureSpatialIndex::Query(const TqGePnt2d& point, double tolerance,
                                std::vector<RecordId>& out) const {
    TqGeBndBox2d box;
    box.Set(point.X() - tolerance, point.Y() - tolerance, point.X() + tolerance,
            point.Y() + tolerance);
    Query(box, out);
}
