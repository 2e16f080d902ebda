#include "core/vivoru/features/Feature2dBase.h"

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <algorithm>
#include <cmath>

#include "core/vivoru/features/FeatureAttribute.h"

#include <cmath>

Feature2dBase::~Feature2dBase() = default;

int Feature2dBase::SetColorNo(std::int16_t number) {
    if (number > 256) {
        return 0;
    }
    m_colorNo = number;
    return 1;
}

int Feature2dBase::SetColor(ColorRef color) {
    m_color = color;
    return 1;
}

int Feature2dBase::SetLineTypeNo(std::int16_t number) {
    if (number == 0x7FFF) {
        return 0;
    }
    m_lineTypeNo = number;
    return 1;
}

int Feature2dBase::SetLineWidthNo(std::int16_t number) {
    if (number > 15) {
        return 0;
    }
    m_lineWidthNo = number;
    return 1;
}

int Feature2dBase::SetLineWidth(double width) {
    if (!(width >= 0.0) || !std::isfinite(width)) {
        return 0;
    }
    StoreLineWidth(width);
    return 1;
}

int Feature2dBase::SetLayerID(RecordId id) {
    m_layerId = id;
    return 1;
}

Feature2dBase::Feature2dBase(const Feature2dBase& other)
    : m_featureNo(other.m_featureNo),
      m_kind(other.m_kind),
      m_colorNo(other.m_colorNo),
      m_color(other.m_color),
      m_lineTypeNo(other.m_lineTypeNo),
      m_lineWidthNo(other.m_lineWidthNo),
      m_recordId(other.m_recordId),
      m_layerId(other.m_layerId),
      m_extras(other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr) {}

Feature2dBase& Feature2dBase::operator=(const Feature2dBase& other) {
    if (this != &other) {
        m_kind = other.m_kind;
        CopyBase(&other);
        CopyAttribute(&other);
    }
    return *this;
}

const std::shared_ptr<const FeatureAttribute>& Feature2dBase::GetSharedAttribute() const {
    static const std::shared_ptr<const FeatureAttribute> none;
    return m_extras ? m_extras->attribute : none;
}

Feature2dBase::Extras& Feature2dBase::EnsureExtras() {
    if (!m_extras) {
        m_extras = std::make_unique<Extras>();
    }
    return *m_extras;
}

void Feature2dBase::DropExtrasIfEmpty() {
    if (m_extras && !m_extras->attribute && m_extras->lineWidth == 0.0 &&
        !std::signbit(m_extras->lineWidth)) {
        m_extras.reset();
    }
}

void Feature2dBase::StoreLineWidth(double width) {
    if (m_extras || width != 0.0 || std::signbit(width)) {
        EnsureExtras().lineWidth = width;
        DropExtrasIfEmpty();
    }
}

void Feature2dBase::SetAttribute(const FeatureAttribute& attribute) {
    SetAttribute(std::make_shared<const FeatureAttribute>(attribute));
}

void Feature2dBase::SetAttribute(std::shared_ptr<const FeatureAttribute> attribute) {
    if (attribute) {
        EnsureExtras().attribute = std::move(attribute);
    } else if (m_extras) {
        m_extras->attribute.reset();
        DropExtrasIfEmpty();
    }
}

int Feature2dBase::CopyBase(const Feature2dBase* source) {
    if (source == nullptr) {
        return 0;
    }
    m_featureNo = source->m_featureNo;
    m_recordId = source->m_recordId;
    m_colorNo = source->m_colorNo;
    m_color = source->m_color;
    m_lineTypeNo = source->m_lineTypeNo;
    m_lineWidthNo = source->m_lineWidthNo;
    StoreLineWidth(source->GetLineWidth());
    m_layerId = source->m_layerId;
    return 1;
}

int Feature2dBase::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (source == nullptr) {
        return 0;
    }
    if ((flags & kCopyBase) != 0) {
        CopyBase(source);
    }
    if ((flags & kCopyAttribute) != 0) {
        CopyAttribute(source);
    }
    return 1;
}

void Feature2dBase::CopyAttribute(const Feature2dBase* source) {
    if (source == nullptr || source == this) {
        return;
    }
    SetAttribute(source->GetSharedAttribute());
}

bool Feature2dBase::IsBaseEqual(const Feature2dBase& other) const {
    // No attribute set and an empty one are the same.
    const auto isEmpty = [](const std::shared_ptr<const FeatureAttribute>& set) {
        return set == nullptr || set->GetAttributeCount() == 0;
    };
    const std::shared_ptr<const FeatureAttribute>& mine = GetSharedAttribute();
    const std::shared_ptr<const FeatureAttribute>& theirs = other.GetSharedAttribute();
    const bool sameAttributes =
        mine != nullptr && theirs != nullptr ? *mine == *theirs : isEmpty(mine) && isEmpty(theirs);
    return m_kind == other.m_kind && m_featureNo == other.m_featureNo &&
           m_recordId == other.m_recordId && m_colorNo == other.m_colorNo &&
           m_color == other.m_color && m_lineTypeNo == other.m_lineTypeNo &&
           m_lineWidthNo == other.m_lineWidthNo && GetLineWidth() == other.GetLineWidth() &&
           m_layerId == other.m_layerId && sameAttributes;
}

bool Feature2dBase::IsEqual(const Feature2dBase& other, double) const {
    return IsBaseEqual(other);
}

bool Feature2dBase::ResolveMembers(const Draw2dDocument&, ResolvedFeature2dList&) const {
    return false;
}

int Feature2dBase::OnBeforeAddRecord(Draw2dDocument*) {
    return 1;
}

int Feature2dBase::OnBeforeUpdateRecord(Draw2dDocument*, DrawingFeatureBase*, RecordId,
                                        const Feature2dBase*, int) {
    return 1;
}

void Feature2dBase::OnAfterAddRecord(Draw2dDocument*, DrawingFeatureBase*, RecordId) {}

void Feature2dBase::OnAfterUpdateRecord(Draw2dDocument*, DrawingFeatureBase*, RecordId) {}

void Feature2dBase::OnBeforeDeleteRecord(Draw2dDocument*, DrawingFeatureBase*, RecordId) {}

void Feature2dBase::OnRestoreRecord(Draw2dDocument*, DrawingFeatureBase*, RecordId) {}

// The nearest foot of the perpendiculars, or an end or vertex when the point
// lies beyond them (a bounded curve has no foot past its ends).
double Feature2dBase::HitTest(const TqGePnt2d& point, double tolerance) const {
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(this);
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone() || !(tolerance >= 0.0)) {
        return -1.0;
    }
    double distance = TqProjectPointOnCurve2d(point, *curve).LowerDistance();
    const auto consider = [&](const TqGePnt2d& candidate) {
        const double d = point.Distance(candidate);
        distance = distance < 0.0 ? d : std::min(distance, d);
    };
    // A ray is unbounded at one end only.
    if (std::abs(curve->FirstParameter()) < TqGe::kInfinite) {
        consider(curve->StartPoint());
    }
    if (std::abs(curve->LastParameter()) < TqGe::kInfinite) {
        consider(curve->EndPoint());
    }
    if (const auto* polyline = dynamic_cast<const TqGePolyline2d*>(curve)) {
        for (const TqGePnt2d& vertex : polyline->GetPoints()) {
            consider(vertex);
        }
    }
    return distance >= 0.0 && distance <= tolerance ? distance : -1.0;
}
