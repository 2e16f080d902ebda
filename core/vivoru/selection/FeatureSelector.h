#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <cstdint>
#include <functional>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class Feature2dBase;
class Polyline2dFeature;
class TqArrayOfGePnt2d;
class SelectionFilter;

// Which features an area pick takes: part 1 those wholly inside, 2 those
// crossing it too; side 1 inside the area, 2 outside it.
enum FeatureSelectPartMode : int {
    kSelectPartInside = 1,
    kSelectPartCrossing = 2,
};
enum FeatureSelectSideMode : int {
    kSelectSideInside = 1,
    kSelectSideOutside = 2,
};

// A stand-alone picker: the pick settings, and the objects (feature and the
// part layout it was found through) its last pick found, in pick order.
// Without a document it only tests given features.
class VIVORU_API FeatureSelector {
public:
    // Boundary mode 0 makes the exact test; 1 tests boxes only (candidates
    // for snapping).
    enum SelectBoundary : int {
        kSelectBoundaryExact = 0,
        kSelectBoundaryBox = 1,
    };

    explicit FeatureSelector(Draw2dDocument* document = nullptr) : m_document(document) {}

    Draw2dDocument* GetDocument() const { return m_document; }

    void SetSelectSide(int side) { m_side = side; }
    int GetSelectSide() const { return m_side; }
    void SetSelectPart(int part) { m_part = part; }
    int GetSelectPart() const { return m_part; }
    void SetSelectBoundary(int boundary) { m_boundary = boundary; }
    int GetSelectBoundary() const { return m_boundary; }
    void SetMaxSelectCount(std::int32_t count) { m_maxCount = count; }
    std::int32_t GetMaxSelectCount() const { return m_maxCount; }
    // The kind mask (see FeatureType.h); every bit set takes every kind.
    void SetFeatureFilter(std::uint32_t mask) { m_kindMask = mask; }
    std::uint32_t GetFeatureFilter() const { return m_kindMask; }
    // Kept, not owned; null for none.
    void SetSelectionFilter(const SelectionFilter* filter) { m_selectionFilter = filter; }
    const SelectionFilter* GetSelectionFilter() const { return m_selectionFilter; }
    // 0: only features on editable drawings and layers; 1: every shown one.
    void SetDisplayStateSelectable(int displayState) { m_displayState = displayState; }
    int GetDisplayStateSelectable() const { return m_displayState; }
    void SetSelectInGroup(int inGroup) { m_inGroup = inGroup; }
    int GetSelectInGroup() const { return m_inGroup; }

    // Limits a pick to these objects.
    void SetSourceRecordList(const std::vector<FeatureLayout>& records) { m_source = records; }
    const std::vector<FeatureLayout>& GetSourceRecordList() const { return m_source; }

    int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }
    // Indexed access throws std::out_of_range outside [0, GetSelectedCount()).
    RecordId GetSelectedRecordID(int index) const {
        return GetSelectedFeatureLayout(index).GetRecordID();
    }
    RecordId GetSelectedLayoutID(int index) const {
        return GetSelectedFeatureLayout(index).GetLayoutID();
    }
    const FeatureLayout& GetSelectedFeatureLayout(int index) const;
    const std::vector<FeatureLayout>& GetAllSelectedObjects() const { return m_selected; }
    void GetAllSelectedObjects(std::vector<FeatureLayout>& objects) const { objects = m_selected; }
    void ClearSelectedObject() { std::vector<FeatureLayout>().swap(m_selected); }

    // Where a feature lies against a closed polygon in its own coordinates:
    // 0 wholly inside (its border counts as inside), 1 crossing the border, 2
    // wholly outside. Markers test their point, hatches and regions the
    // curves of their boundaries; the other kinds without a curve are placed
    // by the area they cover: a text's block, else their box. (The view's
    // picks place what resolves into members by those.)
    static int PickByPolygon(const Feature2dBase& feature, const TqArrayOfGePnt2d& polygon);

    // The picks below need a document. They look at what the view shows,
    // through each part layout, and keep what passes the kind mask, the
    // source list, the display state and the selection filter, up to the
    // maximum count. Each answers the number found.
    //
    // Features within aperture (world length) of the point, topmost first
    // (last in display order). continueCallback, when given, is asked every
    // 256 candidates and stops the pick (keeping what was found) on 0.
    int PickByPoint(const Draw2dView& view, const TqGePnt2d& world, double aperture,
                    const std::function<int()>& continueCallback = nullptr);
    // Every feature the view shows that passes the rules, in display order.
    int PickAll(const Draw2dView& view);
    // Area picks by part and side mode, in display order.
    int PickByRectangle(const Draw2dView& view, const TqGePnt2d& corner1, const TqGePnt2d& corner2);
    int PickByPolygon(const Draw2dView& view, const TqArrayOfGePnt2d& worldPolygon);
    // Features the line or the open chain crosses or touches, in display order.
    int PickByLine(const Draw2dView& view, const TqGePnt2d& start, const TqGePnt2d& end);
    // Candidates near a world box, in display order: the features whose box
    // meets it (through each layout, so rotated layouts may give a few more)
    // and every feature without a finite box. The caller makes the exact test.
    int PickByBox(const Draw2dView& view, const TqGeBndBox2d& worldBox);
    int PickByPolyline(const Draw2dView& view, const TqArrayOfGePnt2d& worldPoints);

    // The segment of polyline within tolerance of point, counted by its end
    // vertex (1 for the segment from vertex 0 to vertex 1); the nearest wins,
    // the first on a tie. -1 when none is.
    static int PolylineSelectIndex(const Polyline2dFeature& polyline, const TqGePnt2d& point,
                                   double tolerance);

protected:
    // For the picks: appends one found object.
    void AddSelectedObject(const FeatureLayout& object) { m_selected.push_back(object); }

private:
    struct Candidate;
    // test(feature, the pick geometry in the shown drawing's coordinates, the
    // aperture there) decides a candidate. everyRecord asks the index for
    // every record (outside-side picks).
    using Test = std::function<bool(const Feature2dBase&, const TqArrayOfGePnt2d& local,
                                    double localAperture)>;
    int Pick(const Draw2dView& view, const TqArrayOfGePnt2d& world, double aperture,
             const Test& test, bool everyRecord, bool topmostFirst,
             const std::function<int()>& continueCallback);
    // The layer rule's answer for the layer of the features before: they
    // mostly come in runs on one layer.
    struct LayerCheck {
        bool known = false;
        RecordId layerId = kNoRecord;
        bool passes = false;
    };
    bool Accepts(const Feature2dBase& feature, RecordId drawingId, RecordId layoutId,
                 LayerCheck& layer) const;

    Draw2dDocument* m_document;
    int m_side = kSelectSideInside;
    int m_part = kSelectPartInside;
    int m_boundary = kSelectBoundaryExact;
    std::uint32_t m_kindMask = 0xFFFFFFFFu;
    const SelectionFilter* m_selectionFilter = nullptr;
    int m_displayState = 0;
    std::int32_t m_maxCount = 2147483647;
    int m_inGroup = 0;
    std::vector<FeatureLayout> m_source;
    std::vector<FeatureLayout> m_selected;
};
