#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

class TqGePnt2d;

namespace QK2Command {

// Places a geometric tolerance frame: the frame text is composed in the
// tolerance dialog when the command starts (no text, no command), then the
// frame follows the cursor until a point places it with the current
// dimension setting on the current layer, one undo step a frame.
class Tolerance2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kText = 0,
        kPosition = 3,
    };

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // Adds the frame or draws it (an AnnotationBuilder mode).
    bool CreateTolerance(const QString& text, const TqGePnt2d& point, int mode);
};

}  // namespace QK2Command
