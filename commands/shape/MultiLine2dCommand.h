#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Feature2dBase;
class Feature2dList;

namespace QK2Command {

// Draws parallel lines along a path, a sequence of points or a picked
// curve: a number of lines on each side of it (0 to 256), at one spacing for
// both sides or one per side. A side without lines needs no spacing mode:
// its rows come and go with the counts. Repeats until the user ends it.
class MultiLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kPathLine = 0,
        kFirstCount = 1,
        kSecondCount = 2,
        kSpacingMode = 3,
        kSpacing = 4,
        kFirstSpacing = 5,
        kSecondSpacing = 6,
        kPathPoints = 7,
        kPathFeature = 8,
    };
    // The path-line options: shown adds the path drawn by points as a line
    // between both sides.
    enum PathLineOption : int {
        kPathHidden = 0,
        kPathShown = 1,
    };
    enum SpacingMode : int {
        kSameSpacing = 0,
        kSpacingPerSide = 1,
    };

protected:
    void CreateParameters() override;
    bool CanChangeItem(int parameterIndex, int alternative) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The inputs of one multi-line; kExecuteDone, or the answer Execute
    // gives for them.
    struct Inputs {
        int hidePath = 0;
        int counts[2] = {1, 1};
        double spacings[2] = {0.0, 0.0};
    };
    int ReadInputs(bool live, Inputs& inputs) const;
    // Rebuilds the spacing rows after a count or the spacing mode changed;
    // kExecuteDone when nothing more is to be asked.
    int UpdateSpacingRows(int parameterIndex, const Inputs& inputs);
    void InsertLengthRow(int index, int itemId, unsigned nameId);
    void RemoveRowOf(int itemId);
    int PathParameter() const { return GetParameterCount() - 1; }
    // The lines along the path feature; null when the creator gives none.
    std::unique_ptr<Feature2dList> CreateLines(const Feature2dBase& path, const Inputs& inputs,
                                               int hidePath) const;
};

}  // namespace QK2Command
