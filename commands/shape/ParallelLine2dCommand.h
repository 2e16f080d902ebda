#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Feature2dBase;

namespace QK2Command {

class FeatureParameterItem;

// Draws a feature parallel to a picked base: a line along a line, a
// polyline segment or an endless line, a concentric arc or circle to a
// circle or an arc. The offset is a distance with a point for the side, or
// a point the new feature passes through; each end is a point, an angle
// (circular bases), a length (the end of a straight base) or a feature.
// Repeats, and ends after one feature when the base came preselected.
class ParallelLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kBase = 0,
        kDistance = 1,
        kThroughPoint = 2,
        kSidePoint = 3,
        kStartPoint = 4,
        kStartAngle = 5,
        kStartFeature = 6,
        kEndPoint = 7,
        kEndAngle = 8,
        kLength = 9,
        kEndFeature = 10,
    };

    ParallelLine2dCommand();

    // 1 when one single point pick selected a line, polyline, circle, arc,
    // infinite or semi-infinite line; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The rows of the start and the end for a circular or a straight base,
    // with the item of selectId current when the row has it (the point
    // otherwise); each stores its form.
    std::unique_ptr<CommandParameter> BuildStartParameter(bool circular, int selectId);
    std::unique_ptr<CommandParameter> BuildEndParameter(bool circular, int selectId);
    // Rebuilds the start and end rows when their form does not fit a base
    // of that circularity; the values they held are dropped.
    void FitBoundsTo(bool circular);
    // The row index of the start; the end follows it.
    int StartParameterIndex() const;
    // The document's feature an item holds, or null.
    const Feature2dBase* StoredFeature(const FeatureParameterItem& item) const;
    // A picked feature in the active layout's coordinates with its pick point
    // converted to them; kExecuteDone, or 3 when either is lost.
    int ReadPicked(const FeatureParameterItem& item, std::unique_ptr<Feature2dBase>& local,
                   TqGePnt2d& pick) const;
    // The feature Execute would add (live: the cursor stands in for empty
    // items), or null with the answer in result.
    std::unique_ptr<Feature2dBase> BuildFeature(bool live, int& result) const;
    void DrawGuide(const Feature2dBase& base, const TqGePnt2d& basePick);
    // Draws a guide or preview; an endless line as two half lines.
    void DrawFeature(Feature2dBase& feature);

    // 1 while the start row offers a start angle (circular base).
    int m_startForm = 0;
    // 1 while the end row offers an end angle instead of a length.
    int m_endForm = 0;
};

}  // namespace QK2Command
