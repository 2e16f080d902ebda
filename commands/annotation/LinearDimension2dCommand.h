#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

class TqGeDir2d;

namespace QK2Command {

struct DimensionValueText;
struct PickedFeature;

// Places linear dimensions: the distance between two points, measured
// horizontally, vertically, along the two points (parallel), or in the
// direction the dimension position chooses. The points come from two picked
// points, from one picked line, polyline segment or circle, or from two
// parallel straight features. One class serves the automatic, horizontal,
// vertical and parallel commands and branches on its identifier.
class LinearDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstPoint = 0,
        kFeature = 1,
        kSecondPoint = 2,
        kValueList = 3,
        kTypedText = 4,
        kPositionList = 5,
        kTextPoint = 6,
        kPosition = 7,
        kFirstFeature = 8,
        kSecondFeature = 9,
    };

    LinearDimension2dCommand();

    // 1 when one single point pick selected a line, polyline or circle; else 0.
    // Serves the linear, horizontal, vertical and parallel dimensions.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // One single-picked line, polyline or circle becomes the measured feature.
    bool TakePreselection(Draw2dDocument* document) override;

    // The automatic kind's choice for two points and a dimension position:
    // true for a vertical dimension, false for a horizontal one.
    static bool IsVerticalForPosition(const TqGePnt2d& p1, const TqGePnt2d& p2,
                                      const TqGePnt2d& position);

    // Where the lines through a along da and through b along db cross;
    // false for parallel lines.
    static bool CrossLines(const TqGePnt2d& a, const TqGeDir2d& da, const TqGePnt2d& b,
                           const TqGeDir2d& db, TqGePnt2d& out);

    // A straight feature as its kind and two points: a segment's ends, or a
    // point and a second one along an endless or half line.
    struct Straight {
        int kind = 0;
        TqGePnt2d start;
        TqGePnt2d end;
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // What the roads give: the two measured points and, for two features,
    // their straight pieces.
    struct Measured {
        TqGePnt2d p1;
        TqGePnt2d p2;
        bool twoFeatures = false;
        Straight a;
        Straight b;
    };

    bool IsIdentifier(const char* identifier) const;
    // The identifier or the kind the two picked features chose.
    bool IsKind(const char* identifier) const;

    // The measured points by the road of the first parameter; position is
    // the dimension position when known (it turns a circle's diameter).
    int ReadMeasured(bool live, const TqGePnt2d* position, Measured& measured);
    int ReadOneFeature(bool live, const TqGePnt2d* position, Measured& measured);
    int ReadStraight(int itemId, bool live, Straight& straight);

    bool GetPointsOnTwoFeatures(const Straight& a, const Straight& b, const TqGePnt2d& position,
                                TqGePnt2d& qa, TqGePnt2d& qb, double& da, double& db) const;
    // Mode 0 adds the dimension, 1 draws it as rubber band, 2 only measures;
    // the value text comes back in value.text whenever one was made.
    bool CreateDimension(const TqGePnt2d& p1, const TqGePnt2d& p2, const TqGePnt2d& position,
                         DimensionValueText& value, int mode, int creationFlag, double da,
                         double db);

    QString m_resolvedIdentifier;
};

}  // namespace QK2Command
