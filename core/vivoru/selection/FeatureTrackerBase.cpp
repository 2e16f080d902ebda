/*
 * Supplies do-nothing defaults for the optional tracker steps, so a concrete tracker overrides
 * only what it supports. A 0 or false tells the caller that nothing was done or found.
 */
#include "core/vivoru/selection/FeatureTrackerBase.h"

FeatureTrackerBase::~FeatureTrackerBase() = default;

int FeatureTrackerBase::OnTrackCompleted(std::vector<std::uint32_t>&) {
    return 0;
}

void FeatureTrackerBase::CancelTrack(Draw2dView&) {
    // Drops tracking, dragging and moved together.
    m_state = 0;
}

int FeatureTrackerBase::SetCursor(Draw2dView&, double, int) {
    return 0;
}

int FeatureTrackerBase::Nudge(Draw2dView&, int, int, int, double) {
    return 0;
}

int FeatureTrackerBase::GetBasePoint(Draw2dView&, TqGePnt2d&, double&) {
    return 0;
}

bool FeatureTrackerBase::GetHandleClientRect(const Draw2dView&, int, QRectF&) const {
    return false;
}

void FeatureTrackerBase::PaintHandles(const Draw2dView&, QPainter&) const {}
