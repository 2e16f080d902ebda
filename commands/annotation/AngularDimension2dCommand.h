#pragma once

#include "commands/framework/CommandBase.h"

#include <cstdint>

namespace QK2Command {

// Places an angular dimension: between two picked straight features, over a
// picked arc, or at a typed vertex between two points. The distance from
// the vertex to the dimension position is the radius of the dimension arc.
// Repeats, except after a dimension of the features selected at its start.
class AngularDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kVertex = 0,
        kFirstPoint = 1,
        kFirstLine = 2,
        kSecondLine = 3,
        kArc = 4,
        kSecondPoint = 5,
        kValueList = 6,
        kTypedText = 7,
        kTextPositionList = 8,
        kTextPoint = 9,
        kPosition = 10,
    };

    AngularDimension2dCommand();

    // 1 when one single point pick selected an arc, or two single point picks
    // each selected a line, polyline, infinite or semi-infinite line; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Such a selection becomes the arc or the two lines.
    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    struct AngleInput;

    // The vertex and ray points (for two lines, the lines) the current way
    // of parameter 0 gives; live for the preview. An execute result.
    int ReadAngle(bool live, AngleInput& angle);
    // The parameters after parameter 0 change from those the way of item id
    // from asks for to those of item id to.
    void RebuildWay(int from, int to);
    // Builds one dimension in a mode of AnnotationBuilder; the value text of
    // a dimension made comes back in text. False when none was made, and in
    // measuring mode.
    bool CreateDimension(const TqGePnt2d& vertex, const TqGePnt2d& first, const TqGePnt2d& second,
                         int valueChoice, QString& text, const TqGePnt2d& position,
                         std::uint8_t freeMode, const TqGePnt2d& textPoint, int mode);
};

}  // namespace QK2Command
