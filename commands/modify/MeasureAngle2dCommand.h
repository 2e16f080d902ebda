#pragma once

#include "commands/modify/MeasureCommandBase.h"

#include <memory>

namespace QK2Command {

// Measures an angle in degrees and shows it in the measure result dialog,
// in one of four modes chosen by the first row: the direction of two
// points, the angle at a vertex between two arms, the angle of one feature,
// or the angle between two features. Each mode has its own rows, rebuilt as
// the mode changes. Started on features picked singly it measures them at
// once and ends. It never changes the document.
class MeasureAngle2dCommand : public MeasureCommandBase {
public:
    enum ItemId : int {
        // Two points: the first (the base of the direction) and the second;
        // vertex mode: the second arm point is item 1 too.
        kFirstPoint = 0,
        kSecondPoint = 1,
        kVertex = 2,
        kFirstArmPoint = 3,
        kFeature = 4,
        kFirstFeature = 5,
        kSecondFeature = 6,
    };

    MeasureAngle2dCommand();

    // 1 for one single point pick of a line, polyline, arc, text, infinite
    // or semi-infinite line, or for two such picks; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // One such feature goes into the one-feature mode, two into the
    // two-feature mode.
    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The rows after the first that the mode (the item id of the first
    // row) asks for, appended in order.
    void AddModeParameters(int mode, bool throughManager);
    void RemoveModeParameters(bool throughManager);
    static std::unique_ptr<CommandParameter> MakeSecondFeatureParameter();

    struct PickedFeature;
    // The picked feature of item id with the polyline segment nearest to
    // its pick; answers as ReadPickedFeature.
    int ReadPickedSegment(int id, PickedFeature& picked) const;

    int MeasureTwoPoints(double& angle) const;
    int MeasureVertex(double& angle) const;
    int MeasureFeature(double& angle) const;
    int MeasureTwoFeatures(double& angle) const;
};

}  // namespace QK2Command
