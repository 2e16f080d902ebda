#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"

#include <memory>

class Ellipse2dFeature;

namespace QK2Command {

class CommandBase;

// The rows an ellipse is given by, shared by the ellipse and the elliptic
// arc: the centre, two radii (each a point whose distance from the centre
// is the radius, or a length) and the rotation (a point the first axis
// points to, or an angle).
namespace EllipseInput {

enum ItemId : int {
    kCentre = 0,
    kFirstRadiusPoint = 1,
    kFirstRadius = 2,
    kSecondRadiusPoint = 3,
    kSecondRadius = 4,
    kRotationPoint = 5,
    kRotationAngle = 6,
};

enum ParameterIndex : int {
    kCentreParameter = 0,
    kFirstRadiusParameter = 1,
    kSecondRadiusParameter = 2,
    kRotationParameter = 3,
};

// Appends the four rows to command.
void AddParameters(CommandBase& command);

// The value parameter index gives by its current alternative: a point
// (kEllipseValuePoint) or a number (kEllipseValueNumber); an empty point
// gives the cursor. False while it holds none.
bool ReadValue(const CommandBase& command, int index, int& kind,
               FeatureCreator::EllipseValue& value);

// The ellipse's centre and the kinds and values of its radii and rotation.
struct Values {
    TqGePnt2d centre;
    int kinds[3] = {};
    FeatureCreator::EllipseValue values[3];

    // Radius or rotation i (0 to 2) as a number: a radius point's distance,
    // a rotation point's direction in degrees (0 on the centre).
    double Number(int i) const;
    bool RotationOnCentre() const;
    std::unique_ptr<Ellipse2dFeature> Create() const;
};

// The four rows' values as ReadValue reads them.
bool ReadValues(const CommandBase& command, Values& ellipse);

// Turns a preview's rotation into a number: while the second radius is a
// point that follows the cursor, the first axis turns square to the cursor,
// so that the outline passes through it. False for a rotation point on the
// centre.
bool SetPreviewRotation(const CommandBase& command, Values& ellipse);

}  // namespace EllipseInput

}  // namespace QK2Command
