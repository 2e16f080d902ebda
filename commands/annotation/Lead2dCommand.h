#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Feature2dBase;

namespace QK2Command {

class FeatureParameterItem;

// Draws a lead or a chamfer lead; branches on its identifier. The lead's
// text is typed, or made from a picked point (its coordinates) or a picked
// feature (its length, angle, radius or diameter); the chamfer lead writes
// "C" and the chamfer size of a picked line or polyline segment. A point or
// feature picked for the text also gives the lead's first point (the
// anchor), so the next click finishes a two-point lead there.
class Lead2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kChoice = 0,
        kPoint = 1,
        kFeature = 2,
        kText = 3,
        kPlacement = 4,
        kTextPoint = 5,
        kTwoPointLead = 6,
        kThreePointLead = 7,
        kFreeLead = 8,
        kNumberFormat = 9,
    };
    // What the text is: the options of the choice list; the chamfer lead,
    // which has no list, makes its chamfer text.
    enum TextChoice : int {
        kChamferText = -1,
        kTypedText = 0,
        kCoordinates = 1,
        kXCoordinate = 2,
        kYCoordinate = 3,
        kLength = 4,
        kAngle = 5,
        kRadius = 6,
        kDiameter = 7,
        kNoText = 8,
    };

    Lead2dCommand();

protected:
    void CreateParameters() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsChamferLead() const;
    // The choice of the list, or kChamferText; false when the list has none.
    bool ReadChoice(int& choice) const;
    // The rows the choice asks for.
    void FollowChoice(int choice);
    // The row of the point or feature the text is made from, and of the
    // number format.
    std::unique_ptr<CommandParameter> SourceParameter(int choice) const;
    std::unique_ptr<CommandParameter> NumberFormatParameter() const;
    std::unique_ptr<CommandParameter> TextParameter() const;
    std::unique_ptr<CommandParameter> PlacementParameter() const;

    // The text and the anchor of a newly picked feature; false when the
    // feature gives neither.
    bool MakePickedFeatureText(const FeatureParameterItem& picked, int choice, int numberFlag,
                               TqGePnt2d& anchor, QString& text) const;
    // The feature of item and its pick point, in the coordinates of the
    // view's layout; false when there is none.
    bool ReadPickedFeature(const FeatureParameterItem& item, std::unique_ptr<Feature2dBase>& local,
                           TqGePnt2d& pick) const;
    void SetTextItem(const QString& text);
    // Empties the lead points, so that a new lead starts at the anchor.
    void ClearLeadPoints();
    void RefreshRow(int itemId);

    // Adds the lead or draws it (an AnnotationBuilder mode).
    bool CreateLead(const QString& text, const TqArrayOfGePnt2d& points, const TqGePnt2d& textPoint,
                    int placement, int mode);

    // Where a lead made from a pick starts, in local coordinates.
    TqGePnt2d m_anchor;
    bool m_anchorValid = false;
};

}  // namespace QK2Command
