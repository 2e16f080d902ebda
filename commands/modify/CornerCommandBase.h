#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstdint>
#include <memory>

class Feature2dBase;

namespace QK2Command {

class FeatureGroupParameterItem;
class FeatureParameterItem;
class PointParameterItem;

// What the fillet and chamfer commands share: the rows of the three ways to
// name a corner (two picked curves, whole polylines, a corner point) and of
// the trim mode, the choice among those ways when run, the trial run
// that keeps a refused pair from changing anything, the polyline turned into
// its segment lines, the walk over a polyline's corners, and the placing of
// the new arc or line with the properties both curves agree on. The derived
// command runs its core service on one pair of picks.
class CornerCommandBase : public CommandBase {
public:
    // Two groups picked singly fill the first- and second-curve items with
    // their first features and pick points, when both items accept them.
    bool TakePreselection(Draw2dDocument* document) override;

protected:
    // The ids of the alternatives of parameter 0, of the second curve and of
    // the trim mode.
    struct CornerItems {
        int firstCurve = 0;
        int secondCurve = 1;
        int trimMode = 2;
        int polylines = 0;
        int cornerPoint = 0;
    };
    // The help texts of those rows; their names are the same for both
    // commands.
    struct CornerHelps {
        unsigned firstCurve = 0;
        unsigned secondCurve = 0;
        unsigned trimMode = 0;
        unsigned polylines = 0;
        unsigned cornerPoint = 0;
    };

    // The status-bar texts of the refusals whose wording differs between the
    // two commands: a value below 0, and a radius or distance that reaches
    // beyond a curve.
    struct CornerRefusalTexts {
        unsigned negative = 0;
        unsigned tooLarge = 0;
    };

    // What a service made of one pair of world copies: the new feature (null
    // for a bare corner) and the trimmed forms (null: untouched, or deleted
    // when its flag is set), owned by the service; when it refused, why (a
    // FeatureFilletting::Refusal).
    struct CornerOutcome {
        const Feature2dBase* joint = nullptr;
        const Feature2dBase* trimmed1 = nullptr;
        const Feature2dBase* trimmed2 = nullptr;
        bool delete1 = false;
        bool delete2 = false;
        int refusal = 0;
    };

    // One pick: the record, the layout it was picked through and the world
    // point of the pick.
    struct CornerPick {
        RecordId layoutId = kNoRecord;
        RecordId id = kNoRecord;
        TqGePnt2d point;
    };

    // curveMask: the feature kinds either picked curve may be.
    CornerCommandBase(const CornerItems& items, const CornerHelps& helps,
                      const CornerRefusalTexts& refusals, std::uint32_t curveMask);

    // Runs the service on world copies of the two curves; false when it
    // refuses them. The outcome stays valid until the next call.
    virtual bool RunService(const Feature2dBase& first, const TqGePnt2d& pick1,
                            const Feature2dBase& second, const TqGePnt2d& pick2,
                            CornerOutcome& outcome) = 0;
    // Whether the corner-point path answers done for a pick that hit
    // something but made no corner.
    virtual bool IsHitEnoughAtCorner() const = 0;

    bool CanChangeItem(int parameterIndex, int alternative) override;

    // The rows both commands start with: the corner by two curves, whole
    // polylines or a corner point; the second curve; the trim mode, trimming
    // both at first and kept from step to step.
    void AddCornerParameters();
    // The corner the first row names, from the picks of the rows; more input
    // while a pick is missing, rejected (the status bar says why) when the
    // corner cannot be made.
    int ExecuteCorner();

    // One corner between two picks in one undo operation of its own
    // (ownUndo) or of the caller's; trial stops after the service call. 1
    // done, 0 refused (nothing changed).
    int JoinFeatures(const CornerPick& first, const CornerPick& second, bool ownUndo, bool trial);
    // The two picked curves: a trial first, then in one undo operation each
    // picked polyline becomes its segment lines and the corner joins the
    // picked segments.
    int JoinTwoFeatures(const FeatureParameterItem& first, const FeatureParameterItem& second);
    // The segment lines of a picked polyline in place of it; the record id of
    // the segment at the pick, or -1 (nothing changed) for another kind.
    RecordId ExplodePolylineAtPick(RecordId layoutId, RecordId id, const TqGePnt2d& worldPick);
    // Every corner of every picked polyline, each polyline one undo
    // operation; 0 at the first failure or without picks.
    int JoinPolylines(const FeatureGroupParameterItem& polylines);
    // corner -1: every corner; k in 2..n-1 the corner at vertex k-1; n the
    // closing corner. The polyline becomes its segment lines; 0 when the
    // record is no polyline.
    int JoinPolylineCorners(RecordId id, RecordId layoutId, int corner);
    // The two lines ending at the point (local coordinates of the active
    // layout), or the corner of the polyline at it.
    int JoinAtCorner(const PointParameterItem& corner);
    // The corner of a polyline at a vertex equal to point (the polyline's
    // own coordinates); 1 also at its open end, where there is no corner, 0
    // when no vertex is there.
    int JoinPolylineVertex(const TqGePnt2d& point, RecordId id, RecordId layoutId);

    // The radius or the lengths typed: local lengths of the active drawing
    // and layout, in world lengths.
    double ConvertLengthToWorld(double length) const;

private:
    std::unique_ptr<CommandParameter> MakeSecondCurveParameter() const;
    // The text telling why the last corner was refused.
    unsigned RefusalStringId() const;

    CornerItems m_items;
    CornerHelps m_helps;
    CornerRefusalTexts m_refusals;
    std::uint32_t m_curveMask = 0;
    // Why the service refused the last pair (a FeatureFilletting::Refusal).
    int m_refusal = 0;
};

}  // namespace QK2Command
