#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Extends or shortens picked lines, polylines, arcs and elliptic arcs at
// the end nearest to where each was picked (one click, or where a fence
// line crosses it): up to a boundary curve, onto a point, by a length or to
// a length. The core's adjustment service computes each; the command
// stores them in place in one undo step. Repeats, and ends after one step
// when the features came preselected.
class Adjust2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kMethod = 2,
        kTarget = 3,
        kLength = 4,
        kBoundary = 5,
    };
    enum Method : int {
        kToBoundary = 0,
        kToPoint = 1,
        kByLength = 2,
        kToLength = 3,
    };

    Adjust2dCommand();

    // 1 when there are selection groups, every one picked by point, line or
    // polyline, and all their features are lines, polylines, arcs or elliptic
    // arcs; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;

private:
    int GetMethod() const;
    // Row 2 made for the method unless it already is.
    void FitMethodInput(int method);
};

}  // namespace QK2Command
