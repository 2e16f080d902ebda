#pragma once

#include "commands/framework/CommandBase.h"

class TqArrayOfGePnt2d;

namespace QK2Command {

// Places a balloon with one text, or an upper and a lower text shown
// divided, at the end of a leader or alone at one point.
class Balloon2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kText = 0,
        kLeadPoints = 1,
        kPoint = 2,
        kUpperText = 3,
        kLowerText = 4,
    };

protected:
    void CreateParameters() override;
    bool CanChangeItem(int parameterIndex, int alternative) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The balloon's text: the one text, or the upper and lower text joined
    // by the divider when either is given; empty when none is.
    QString ReadText() const;
    // The index of the parameter with the leader points or the one point.
    int PositionParameter() const;
    // Mode 0 adds the balloon in one undo step, 1 draws it as rubber band.
    bool CreateBalloon(const QString& text, const TqArrayOfGePnt2d& points, int mode);
};

}  // namespace QK2Command
