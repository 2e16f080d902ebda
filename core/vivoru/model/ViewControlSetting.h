#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <span>

class DocumentReader;
class DocumentWriter;

// A registered view: where a drawing (through one of its part layouts, or -1)
// was shown and at what scale, so the overview panel can restore it. A slot
// is in use ("enabled") when its scale is not 0 and its drawing id is not -1.
class VIVORU_API ViewControlSetting {
public:
    ViewControlSetting() = default;
    ViewControlSetting(int index, const TqGePnt2d& centre, double scale, int drawingId,
                       int layoutId);
    ViewControlSetting(const ViewControlSetting& other) { Copy(other); }
    ViewControlSetting& operator=(const ViewControlSetting& other);
    virtual ~ViewControlSetting();

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // World coordinates.
    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    void SetCenterPoint(const TqGePnt2d& centre);
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    int GetDrawingID() const { return m_drawingId; }
    void SetDrawingID(int drawingId) { m_drawingId = drawingId; }
    int GetLayoutID() const { return m_layoutId; }
    void SetLayoutID(int layoutId) { m_layoutId = layoutId; }

    int IsEnableSetting() const { return m_scale != 0.0 && m_drawingId != -1 ? 1 : 0; }

    virtual void Copy(const ViewControlSetting& other);
    // The slot in the document stream. Read refuses an index outside the
    // slots and a negative scale, and keeps this slot unless it succeeds. The
    // ids are references: the document clears a slot whose drawing or layout
    // it does not have, whatever the stored value.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);
    bool operator==(const ViewControlSetting& other) const;

private:
    int m_index = 0;
    TqGePnt2d m_centre;
    double m_scale = 0.0;
    int m_drawingId = -1;
    int m_layoutId = -1;
};

// The document keeps this many slots: the program registers slots 0-7, but
// the overview panel's restore commands address 0-9.
constexpr int kViewControlSettingCount = 10;

// The enabled slot after index (previous 0) or before it (previous 1),
// wrapping round; the slot at index itself comes last, so a lone enabled
// slot answers itself. An index outside the slots starts before the first
// (or after the last, going back). -1 when no slot is enabled.
VIVORU_API int FindViewControlSettingNextIndex(std::span<const ViewControlSetting> slots, int index,
                                               int previous);
