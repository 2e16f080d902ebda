/*
 * Copies, compares and streams one registered view, and searches a row of such slots for the next
 * one in use. Write and Read handle the same five fields in the same order, so a change to one
 * must be matched in the other.
 */
#include "core/vivoru/model/ViewControlSetting.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

ViewControlSetting::ViewControlSetting(int index, const TqGePnt2d& centre, double scale,
                                       int drawingId, int layoutId)
    : m_index(index),
      m_centre(centre),
      m_scale(scale),
      m_drawingId(drawingId),
      m_layoutId(layoutId) {}

ViewControlSetting::~ViewControlSetting() = default;

ViewControlSetting& ViewControlSetting::operator=(const ViewControlSetting& other) {
    if (this != &other) {
        Copy(other);
    }
    return *this;
}

void ViewControlSetting::SetCenterPoint(const TqGePnt2d& centre) {
    // GetCenterPoint hands out a reference to m_centre, so the argument can be the member itself.
    if (&centre != &m_centre) {
        m_centre = centre;
    }
}

void ViewControlSetting::Copy(const ViewControlSetting& other) {
    m_index = other.m_index;
    m_centre = other.m_centre;
    m_scale = other.m_scale;
    m_drawingId = other.m_drawingId;
    m_layoutId = other.m_layoutId;
}

bool ViewControlSetting::operator==(const ViewControlSetting& other) const {
    return m_index == other.m_index && m_centre == other.m_centre && m_scale == other.m_scale &&
           m_drawingId == other.m_drawingId && m_layoutId == other.m_layoutId;
}

int FindViewControlSettingNextIndex(std::span<const ViewControlSetting> slots, int index,
                                    int previous) {
    const int count = static_cast<int>(slots.size());
    const int step = previous != 0 ? -1 : 1;
    int start = index;
    if (index < 0 || index >= count) {
        start = previous != 0 ? count : -1;
    }
    for (int k = 1; k <= count; ++k) {
        // A C++ remainder can be negative: going back from index 0 of 10 slots, -1 % 10 is -1, and
        // adding count and reducing again gives 9. With no slots the loop never runs, so count is
        // not 0 here.
        const int candidate = ((start + step * k) % count + count) % count;
        if (slots[candidate].IsEnableSetting() != 0) {
            return candidate;
        }
    }
    return -1;
}

void ViewControlSetting::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_index);
    writer.WritePoint(m_centre);
    writer.WriteDouble(m_scale);
    writer.WriteInt32(m_drawingId);
    writer.WriteInt32(m_layoutId);
}

void ViewControlSetting::Read(DocumentReader& reader) {
    // Values wait in locals until the last check has passed, which is how a failed read leaves the
    // slot as it was.
    const int index = reader.ReadInt32In(0, kViewControlSettingCount - 1);
    const TqGePnt2d centre = reader.ReadPoint();
    const double scale = reader.ReadDouble();
    const int drawingId = reader.ReadInt32();
    const int layoutId = reader.ReadInt32();
    // A NaN scale fails this test as well.
    reader.Require(scale >= 0.0);
    m_index = index;
    m_centre = centre;
    m_scale = scale;
    m_drawingId = drawingId;
    m_layoutId = layoutId;
}
