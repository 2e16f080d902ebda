#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <initializer_list>
#include <memory>
#include <vector>

class Feature2dBase;
class FeatureConstrainedCircle;

namespace QK2Command {

class FeatureParameterItem;

// What the commands drawing a circle or an arc tangent to picked curves
// share. Each command reads its picked features (converted into the view's
// layout) and the points or radius of its mode and hands them to the
// constraint solver; of several candidates the one nearest to a selection
// point is drawn. The preview shows the candidate nearest to the cursor,
// or the smallest one where it names none.
class TangentCircleCommandBase : public CommandBase {
public:
    // Every curve kind, with the filter's group and component bits (a pick
    // into a group takes its member).
    static constexpr std::uint32_t kTangentFeatureMask = 0x1800DFE;

protected:
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

    // Runs the find call of the current mode on solver, reading the inputs
    // as held (a step) or live (a preview: the feature under the cursor for
    // a feature being picked, the cursor for an empty point). kExecuteDone
    // with what the find call answered in found, or the answer Execute
    // gives: kExecuteMoreInput while an input is missing, kExecuteRejected
    // for input that cannot be solved.
    virtual int Solve(FeatureConstrainedCircle& solver, bool live, int& found) const = 0;
    virtual int GetSelectionItemId() const = 0;
    // Holding Shift previews every candidate, the others in a colour and
    // line type of their own.
    virtual bool PreviewsAllCandidatesWithShift() const { return false; }

    // A picked curve of item id: kExecuteDone with the pick and the feature
    // converted into the view's layout; kExecuteMoreInput when none is
    // picked or it is gone from the document; kExecuteRejected when it does
    // not convert.
    int ReadFeature(int itemId, bool live, FeatureLayout& picked,
                    std::unique_ptr<Feature2dBase>& feature) const;
    bool ReadPoint(int itemId, bool live, TqGePnt2d& point) const;
    bool ReadRadius(int itemId, bool live, double& radius) const;
    // Whether item id holds a value (previews read live values instead).
    bool HasValue(int itemId, bool live) const;

    // The features of item ids, as ReadFeature reads each.
    int ReadFeatures(std::initializer_list<int> itemIds, bool live,
                     std::vector<FeatureLayout>& picked,
                     std::vector<std::unique_ptr<Feature2dBase>>& features) const;

    // The item every tangent curve is picked with.
    static FeatureParameterItem TangentFeatureItem();
};

// The circle and the arc tangent to two curves: the curves, then a point on
// the circle or a radius, then the selection point.
class TwoTangentCircleCommandBase : public TangentCircleCommandBase {
public:
    enum ItemId : int {
        kFirstFeature = 0,
        kSecondFeature = 1,
        kRadius = 2,
        kThroughPoint = 3,
        kSelectionPoint = 4,
    };

protected:
    void CreateParameters() override;
    int Solve(FeatureConstrainedCircle& solver, bool live, int& found) const override;
    int GetSelectionItemId() const override { return kSelectionPoint; }

    // Whether the command draws arcs: they need two different features.
    virtual bool DrawsArcs() const = 0;
};

// The circle and the arc tangent to three curves, then the selection point.
class ThreeTangentCircleCommandBase : public TangentCircleCommandBase {
public:
    enum ItemId : int {
        kFirstFeature = 0,
        kSecondFeature = 1,
        kThirdFeature = 2,
        kSelectionPoint = 3,
    };

protected:
    void CreateParameters() override;
    int Solve(FeatureConstrainedCircle& solver, bool live, int& found) const override;
    int GetSelectionItemId() const override { return kSelectionPoint; }

    virtual bool DrawsArcs() const = 0;
};

}  // namespace QK2Command
