#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Mirrors picked features about the line through two points: "MoveMirror"
// replaces each feature by its mirror image (a new record), "CopyMirror"
// adds the image beside it. Texts stay readable and annotations are laid
// out again in their mirrored places.
class MoveMirror2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kFirstPoint = 1,
        kSecondPoint = 2,
    };

    // What one step did, as the move family counts it.
    struct Outcome {
        int done = 0;
        int refused = 0;
    };

    MoveMirror2dCommand();

    // The mirror line's points are world points, turned into the
    // coordinates of the layout each feature was picked through. One undo
    // operation each.
    Outcome MirrorFeatures(const std::vector<FeatureLayout>& features, const TqGePnt2d& first,
                           const TqGePnt2d& second);
    Outcome MirrorCopyFeatures(const std::vector<FeatureLayout>& features, const TqGePnt2d& first,
                               const TqGePnt2d& second);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsCopy() const;
    Outcome Mirror(const std::vector<FeatureLayout>& features, const TqGePnt2d& first,
                   const TqGePnt2d& second, bool copy);
};

}  // namespace QK2Command
