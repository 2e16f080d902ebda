#include "commands/framework/CommandInfo.h"

#include "commands/annotation/AngularDimension2dCommand.h"
#include "commands/annotation/ArcDimension2dCommand.h"
#include "commands/annotation/Balloon2dCommand.h"
#include "commands/annotation/ContinueAngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/Hatch2dCommand.h"
#include "commands/annotation/HatchPattern2dCommand.h"
#include "commands/annotation/Lead2dCommand.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/annotation/RadiusDimension2dCommand.h"
#include "commands/annotation/Text2dCommand.h"
#include "commands/annotation/Tolerance2dCommand.h"
#include "commands/modify/AddInManagerCommand.h"
#include "commands/modify/Adjust2dCommand.h"
#include "commands/modify/AroundCatcher2dCommand.h"
#include "commands/modify/Attribute2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/ChangeFeatureSetting2dCommand.h"
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"
#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"
#include "commands/modify/ClipboardCopy2dCommand.h"
#include "commands/modify/ClipboardPaste2dCommand.h"
#include "commands/modify/ColorSettingCommand.h"
#include "commands/modify/CopyFeatureSetting2dCommand.h"
#include "commands/modify/Delete2dCommand.h"
#include "commands/modify/Divide2dCommand.h"
#include "commands/modify/DrawSettingCommand.h"
#include "commands/modify/Drawing2dCommand.h"
#include "commands/modify/FeatureSettingCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "commands/modify/GridSettingCommand.h"
#include "commands/modify/HatchPatternSettingCommand.h"
#include "commands/modify/LineTypeSettingCommand.h"
#include "commands/modify/LineWidthSettingCommand.h"
#include "commands/modify/MeasureAngle2dCommand.h"
#include "commands/modify/MeasureArea2dCommand.h"
#include "commands/modify/MeasureCoordinates2dCommand.h"
#include "commands/modify/MeasureLength2dCommand.h"
#include "commands/modify/Move2dCommand.h"
#include "commands/modify/MoveCut2dCommand.h"
#include "commands/modify/MoveMirror2dCommand.h"
#include "commands/modify/Offset2dCommand.h"
#include "commands/modify/OptionsCommand.h"
#include "commands/modify/PartLayout2dCommand.h"
#include "commands/modify/PrintRangeSettingCommand.h"
#include "commands/modify/PropertyEdit2dCommand.h"
#include "commands/modify/RectangleArrangeCopy2dCommand.h"
#include "commands/modify/Resolve2dCommand.h"
#include "commands/modify/ResolvePolyline2dCommand.h"
#include "commands/modify/RotateArrangeCopy2dCommand.h"
#include "commands/modify/SaveFeatureSetting2dCommand.h"
#include "commands/modify/SelectionFilterCommand.h"
#include "commands/modify/Stretch2dCommand.h"
#include "commands/modify/TextEdit2dCommand.h"
#include "commands/modify/Trim2dCommand.h"
#include "commands/modify/UndoCommand.h"
#include "commands/modify/UserOrigin2dCommand.h"
#include "commands/shape/AngledLine2dCommand.h"
#include "commands/shape/Arc2dCommand.h"
#include "commands/shape/ArcOf2Point2dCommand.h"
#include "commands/shape/ArcOf2Tangent2dCommand.h"
#include "commands/shape/ArcOf3Point2dCommand.h"
#include "commands/shape/ArcOf3Tangent2dCommand.h"
#include "commands/shape/ArcOfTangent2dCommand.h"
#include "commands/shape/BSplineCurve2dCommand.h"
#include "commands/shape/Circle2dCommand.h"
#include "commands/shape/CircleOf2Point2dCommand.h"
#include "commands/shape/CircleOf2Tangent2dCommand.h"
#include "commands/shape/CircleOf3Point2dCommand.h"
#include "commands/shape/CircleOf3Tangent2dCommand.h"
#include "commands/shape/CircleOfTangent2dCommand.h"
#include "commands/shape/DivisionPointMarker2dCommand.h"
#include "commands/shape/DrawComponent2dCommand.h"
#include "commands/shape/DrawComponentRegisterCommand.h"
#include "commands/shape/DrawGroup2dCommand.h"
#include "commands/shape/Ellipse2dCommand.h"
#include "commands/shape/EllipseArc2dCommand.h"
#include "commands/shape/HorizontalVerticalLine2dCommand.h"
#include "commands/shape/Image2dCommand.h"
#include "commands/shape/InfiniteLine2dCommand.h"
#include "commands/shape/IntersectionPointMarker2dCommand.h"
#include "commands/shape/Line2dCommand.h"
#include "commands/shape/MultiLine2dCommand.h"
#include "commands/shape/OleObject2dCommand.h"
#include "commands/shape/ParallelLine2dCommand.h"
#include "commands/shape/PerpendicularLine2dCommand.h"
#include "commands/shape/PointMarker2dCommand.h"
#include "commands/shape/Polygon2dCommand.h"
#include "commands/shape/Polyline2dCommand.h"
#include "commands/shape/PolylineIndividual2dCommand.h"
#include "commands/shape/Rectangle2dCommand.h"
#include "commands/shape/RelativePointMarker2dCommand.h"
#include "commands/shape/Tangent2Line2dCommand.h"
#include "commands/shape/TangentLine2dCommand.h"

#include <memory>

namespace QK2Command {

namespace {

template <class Command>
std::unique_ptr<CommandBase> CreateCommand() {
    return std::make_unique<Command>();
}

// One class record per command class, its name spelt once; entries of one
// class share it.
#define KESTRAD_COMMAND_CLASS(Name) \
    constexpr CommandClass k##Name##Class{#Name, &CreateCommand<Name>};

KESTRAD_COMMAND_CLASS(PointMarker2dCommand)
KESTRAD_COMMAND_CLASS(RelativePointMarker2dCommand)
KESTRAD_COMMAND_CLASS(IntersectionPointMarker2dCommand)
KESTRAD_COMMAND_CLASS(DivisionPointMarker2dCommand)
KESTRAD_COMMAND_CLASS(Line2dCommand)
KESTRAD_COMMAND_CLASS(HorizontalVerticalLine2dCommand)
KESTRAD_COMMAND_CLASS(ParallelLine2dCommand)
KESTRAD_COMMAND_CLASS(PerpendicularLine2dCommand)
KESTRAD_COMMAND_CLASS(TangentLine2dCommand)
KESTRAD_COMMAND_CLASS(Tangent2Line2dCommand)
KESTRAD_COMMAND_CLASS(AngledLine2dCommand)
KESTRAD_COMMAND_CLASS(PolylineIndividual2dCommand)
KESTRAD_COMMAND_CLASS(Polyline2dCommand)
KESTRAD_COMMAND_CLASS(Rectangle2dCommand)
KESTRAD_COMMAND_CLASS(Polygon2dCommand)
KESTRAD_COMMAND_CLASS(MultiLine2dCommand)
KESTRAD_COMMAND_CLASS(Circle2dCommand)
KESTRAD_COMMAND_CLASS(CircleOf2Point2dCommand)
KESTRAD_COMMAND_CLASS(CircleOf3Point2dCommand)
KESTRAD_COMMAND_CLASS(CircleOfTangent2dCommand)
KESTRAD_COMMAND_CLASS(CircleOf2Tangent2dCommand)
KESTRAD_COMMAND_CLASS(CircleOf3Tangent2dCommand)
KESTRAD_COMMAND_CLASS(Arc2dCommand)
KESTRAD_COMMAND_CLASS(ArcOf2Point2dCommand)
KESTRAD_COMMAND_CLASS(ArcOf3Point2dCommand)
KESTRAD_COMMAND_CLASS(ArcOfTangent2dCommand)
KESTRAD_COMMAND_CLASS(ArcOf2Tangent2dCommand)
KESTRAD_COMMAND_CLASS(ArcOf3Tangent2dCommand)
KESTRAD_COMMAND_CLASS(Ellipse2dCommand)
KESTRAD_COMMAND_CLASS(EllipseArc2dCommand)
KESTRAD_COMMAND_CLASS(BSplineCurve2dCommand)
KESTRAD_COMMAND_CLASS(Text2dCommand)
KESTRAD_COMMAND_CLASS(InfiniteLine2dCommand)
KESTRAD_COMMAND_CLASS(Lead2dCommand)
KESTRAD_COMMAND_CLASS(Balloon2dCommand)
KESTRAD_COMMAND_CLASS(Tolerance2dCommand)
KESTRAD_COMMAND_CLASS(LinearDimension2dCommand)
KESTRAD_COMMAND_CLASS(RadiusDimension2dCommand)
KESTRAD_COMMAND_CLASS(DiameterDimension2dCommand)
KESTRAD_COMMAND_CLASS(AngularDimension2dCommand)
KESTRAD_COMMAND_CLASS(ArcDimension2dCommand)
KESTRAD_COMMAND_CLASS(ContinueLinearDimension2dCommand)
KESTRAD_COMMAND_CLASS(ContinueAngularDimension2dCommand)
KESTRAD_COMMAND_CLASS(Hatch2dCommand)
KESTRAD_COMMAND_CLASS(HatchPattern2dCommand)
KESTRAD_COMMAND_CLASS(DrawGroup2dCommand)
KESTRAD_COMMAND_CLASS(DrawComponent2dCommand)
KESTRAD_COMMAND_CLASS(DrawComponentRegisterCommand)
KESTRAD_COMMAND_CLASS(Image2dCommand)
KESTRAD_COMMAND_CLASS(OleObject2dCommand)
KESTRAD_COMMAND_CLASS(Move2dCommand)
KESTRAD_COMMAND_CLASS(MoveCut2dCommand)
KESTRAD_COMMAND_CLASS(MoveMirror2dCommand)
KESTRAD_COMMAND_CLASS(RectangleArrangeCopy2dCommand)
KESTRAD_COMMAND_CLASS(RotateArrangeCopy2dCommand)
KESTRAD_COMMAND_CLASS(Delete2dCommand)
KESTRAD_COMMAND_CLASS(Trim2dCommand)
KESTRAD_COMMAND_CLASS(Fillet2dCommand)
KESTRAD_COMMAND_CLASS(Chamfer2dCommand)
KESTRAD_COMMAND_CLASS(Divide2dCommand)
KESTRAD_COMMAND_CLASS(Stretch2dCommand)
KESTRAD_COMMAND_CLASS(Offset2dCommand)
KESTRAD_COMMAND_CLASS(AroundCatcher2dCommand)
KESTRAD_COMMAND_CLASS(Adjust2dCommand)
KESTRAD_COMMAND_CLASS(TextEdit2dCommand)
KESTRAD_COMMAND_CLASS(Resolve2dCommand)
KESTRAD_COMMAND_CLASS(ResolvePolyline2dCommand)
KESTRAD_COMMAND_CLASS(UndoCommand)
KESTRAD_COMMAND_CLASS(ClipboardCopy2dCommand)
KESTRAD_COMMAND_CLASS(ClipboardPaste2dCommand)
KESTRAD_COMMAND_CLASS(ChangeFeatureSetting2dCommand)
KESTRAD_COMMAND_CLASS(ChangeImageFeatureSetting2dCommand)
KESTRAD_COMMAND_CLASS(ChangeOleObjectFeatureSetting2dCommand)
KESTRAD_COMMAND_CLASS(SaveFeatureSetting2dCommand)
KESTRAD_COMMAND_CLASS(CopyFeatureSetting2dCommand)
KESTRAD_COMMAND_CLASS(FeatureSettingCommand)
KESTRAD_COMMAND_CLASS(GridSettingCommand)
KESTRAD_COMMAND_CLASS(SelectionFilterCommand)
KESTRAD_COMMAND_CLASS(ColorSettingCommand)
KESTRAD_COMMAND_CLASS(LineTypeSettingCommand)
KESTRAD_COMMAND_CLASS(LineWidthSettingCommand)
KESTRAD_COMMAND_CLASS(HatchPatternSettingCommand)
KESTRAD_COMMAND_CLASS(DrawSettingCommand)
KESTRAD_COMMAND_CLASS(OptionsCommand)
KESTRAD_COMMAND_CLASS(Drawing2dCommand)
KESTRAD_COMMAND_CLASS(PartLayout2dCommand)
KESTRAD_COMMAND_CLASS(MeasureCoordinates2dCommand)
KESTRAD_COMMAND_CLASS(MeasureLength2dCommand)
KESTRAD_COMMAND_CLASS(MeasureAngle2dCommand)
KESTRAD_COMMAND_CLASS(MeasureArea2dCommand)
KESTRAD_COMMAND_CLASS(UserOrigin2dCommand)
KESTRAD_COMMAND_CLASS(Attribute2dCommand)
KESTRAD_COMMAND_CLASS(PropertyEdit2dCommand)
KESTRAD_COMMAND_CLASS(PrintRangeSettingCommand)
KESTRAD_COMMAND_CLASS(AddInManagerCommand)
#undef KESTRAD_COMMAND_CLASS

constexpr CommandInfo kCommandInfoTable[kCommandInfoCount + 1] = {
    {33402, "Talwick.Shape.PointMarker", 10511, &kPointMarker2dCommandClass},
    {33403, "Talwick.Shape.RelativePointMarker", 10512, &kRelativePointMarker2dCommandClass},
    {33404, "Talwick.Shape.IntersectionPointMarker", 10513,
     &kIntersectionPointMarker2dCommandClass},
    {33405, "Talwick.Shape.DivisionPointMarker", 10514, &kDivisionPointMarker2dCommandClass},
    {33412, "Talwick.Shape.Line", 10515, &kLine2dCommandClass},
    {33413, "Talwick.Shape.VerticalLine", 10516, &kHorizontalVerticalLine2dCommandClass},
    {33414, "Talwick.Shape.HorizontalLine", 10517, &kHorizontalVerticalLine2dCommandClass},
    {33415, "Talwick.Shape.HorizontalVerticalLine", 10518, &kHorizontalVerticalLine2dCommandClass},
    {33416, "Talwick.Shape.ParallelLine", 10519, &kParallelLine2dCommandClass},
    {33417, "Talwick.Shape.PerpendicularLine", 10520, &kPerpendicularLine2dCommandClass},
    {33418, "Talwick.Shape.TangentLine", 10521, &kTangentLine2dCommandClass},
    {33419, "Talwick.Shape.Tangent2Line", 10522, &kTangent2Line2dCommandClass},
    {33420, "Talwick.Shape.AngledLine", 10523, &kAngledLine2dCommandClass},
    {33431, "Talwick.Shape.PolylineIndividual", 10524, &kPolylineIndividual2dCommandClass},
    {33432, "Talwick.Shape.Polyline", 10525, &kPolyline2dCommandClass},
    {33433, "Talwick.Shape.Rectangle", 10526, &kRectangle2dCommandClass},
    {33434, "Talwick.Shape.Polygon", 10527, &kPolygon2dCommandClass},
    {33435, "Talwick.Shape.MultiLine", 10528, &kMultiLine2dCommandClass},
    {33442, "Talwick.Shape.Circle", 10529, &kCircle2dCommandClass},
    {33443, "Talwick.Shape.CircleOf2Point", 10530, &kCircleOf2Point2dCommandClass},
    {33444, "Talwick.Shape.CircleOf3Point", 10531, &kCircleOf3Point2dCommandClass},
    {33445, "Talwick.Shape.CircleOfTangent", 10532, &kCircleOfTangent2dCommandClass},
    {33446, "Talwick.Shape.CircleOf2Tangent", 10533, &kCircleOf2Tangent2dCommandClass},
    {33447, "Talwick.Shape.CircleOf3Tangent", 10534, &kCircleOf3Tangent2dCommandClass},
    {33462, "Talwick.Shape.Arc", 10535, &kArc2dCommandClass},
    {33463, "Talwick.Shape.ArcOf2Point", 10536, &kArcOf2Point2dCommandClass},
    {33464, "Talwick.Shape.ArcOf3Point", 10537, &kArcOf3Point2dCommandClass},
    {33465, "Talwick.Shape.ArcOfTangent", 10538, &kArcOfTangent2dCommandClass},
    {33466, "Talwick.Shape.ArcOf2Tangent", 10539, &kArcOf2Tangent2dCommandClass},
    {33467, "Talwick.Shape.ArcOf3Tangent", 10540, &kArcOf3Tangent2dCommandClass},
    {33482, "Talwick.Shape.Ellipse", 10541, &kEllipse2dCommandClass},
    {33492, "Talwick.Shape.EllipseArc", 10542, &kEllipseArc2dCommandClass},
    {33502, "Talwick.Shape.BSplineCurve", 10543, &kBSplineCurve2dCommandClass},
    {33503, "Talwick.Shape.BSplineCurveOfInterpolatePoints", 10544, &kBSplineCurve2dCommandClass},
    {33512, "Talwick.Shape.Text", 10545, &kText2dCommandClass},
    {33513, "Talwick.Shape.TextParagraph", 10546, &kText2dCommandClass},
    {33522, "Talwick.Shape.InfiniteLine", 10547, &kInfiniteLine2dCommandClass},
    {33523, "Talwick.Shape.SemiInfiniteLine", 10548, &kInfiniteLine2dCommandClass},
    {33532, "Talwick.Shape.Lead", 10549, &kLead2dCommandClass},
    {33533, "Talwick.Shape.CChamferLead", 10550, &kLead2dCommandClass},
    {33542, "Talwick.Shape.Balloon", 10551, &kBalloon2dCommandClass},
    {33547, "Talwick.Shape.Tolerance", 10552, &kTolerance2dCommandClass},
    {33552, "Talwick.Shape.LinearDimension", 10554, &kLinearDimension2dCommandClass},
    {33553, "Talwick.Shape.HorizontalLinearDimension", 10555, &kLinearDimension2dCommandClass},
    {33554, "Talwick.Shape.VerticalLinearDimension", 10556, &kLinearDimension2dCommandClass},
    {33555, "Talwick.Shape.ParallelDimension", 10557, &kLinearDimension2dCommandClass},
    {33556, "Talwick.Shape.RadiusDimension", 10558, &kRadiusDimension2dCommandClass},
    {33557, "Talwick.Shape.DiameterDimension", 10559, &kDiameterDimension2dCommandClass},
    {33558, "Talwick.Shape.AngularDimension", 10560, &kAngularDimension2dCommandClass},
    {33559, "Talwick.Shape.ArcDimension", 10561, &kArcDimension2dCommandClass},
    {33560, "Talwick.Shape.ContinueLinearDimension", 10562,
     &kContinueLinearDimension2dCommandClass},
    {33561, "Talwick.Shape.ContinueHorizontalLinearDimension", 10563,
     &kContinueLinearDimension2dCommandClass},
    {33562, "Talwick.Shape.ContinueVerticalLinearDimension", 10564,
     &kContinueLinearDimension2dCommandClass},
    {33563, "Talwick.Shape.ContinueParallelDimension", 10565,
     &kContinueLinearDimension2dCommandClass},
    {33564, "Talwick.Shape.ContinueAngularDimension", 10566,
     &kContinueAngularDimension2dCommandClass},
    {33565, "Talwick.Shape.ContinueArcDimension", 10567, &kContinueAngularDimension2dCommandClass},
    {33566, "Talwick.Shape.BaselineLinearDimension", 10568,
     &kContinueLinearDimension2dCommandClass},
    {33567, "Talwick.Shape.BaselineHorizontalLinearDimension", 10569,
     &kContinueLinearDimension2dCommandClass},
    {33568, "Talwick.Shape.BaselineVerticalLinearDimension", 10570,
     &kContinueLinearDimension2dCommandClass},
    {33569, "Talwick.Shape.BaselineParallelDimension", 10571,
     &kContinueLinearDimension2dCommandClass},
    {33570, "Talwick.Shape.BaselineAngularDimension", 10572,
     &kContinueAngularDimension2dCommandClass},
    {33571, "Talwick.Shape.BaselineArcDimension", 10573, &kContinueAngularDimension2dCommandClass},
    {33580, "Talwick.Shape.ProgressiveLinearDimension", 10574,
     &kContinueLinearDimension2dCommandClass},
    {33581, "Talwick.Shape.ProgressiveHorizontalLinearDimension", 10575,
     &kContinueLinearDimension2dCommandClass},
    {33582, "Talwick.Shape.ProgressiveVerticalLinearDimension", 10576,
     &kContinueLinearDimension2dCommandClass},
    {33583, "Talwick.Shape.ProgressiveParallelDimension", 10577,
     &kContinueLinearDimension2dCommandClass},
    {33584, "Talwick.Shape.ProgressiveAngularDimension", 10578,
     &kContinueAngularDimension2dCommandClass},
    {33585, "Talwick.Shape.ProgressiveArcDimension", 10579,
     &kContinueAngularDimension2dCommandClass},
    {33572, "Talwick.Shape.Hatch", 10580, &kHatch2dCommandClass},
    {33573, "Talwick.Shape.HollowHatch", 10581, &kHatch2dCommandClass},
    {33574, "Talwick.Shape.AddShapeCustomHatch", 10582, &kHatchPattern2dCommandClass},
    {33602, "Talwick.Edit.Group", 10583, &kDrawGroup2dCommandClass},
    {33603, "Talwick.Edit.UnGroup", 10584, &kDrawGroup2dCommandClass},
    {33612, "Talwick.Shape.AddDrawComponent", 10585, &kDrawComponent2dCommandClass},
    {33613, "Talwick.Shape.RegisterDrawComponent", 10586, &kDrawComponentRegisterCommandClass},
    {33622, "Talwick.Shape.AddImage", 10587, &kImage2dCommandClass},
    {57856, "Talwick.Shape.InsertOleObject", 10588, &kOleObject2dCommandClass},
    {33723, "Talwick.Edit.Move", 10589, &kMove2dCommandClass},
    {33724, "Talwick.Edit.Copy", 10590, &kMove2dCommandClass},
    {33725, "Talwick.Edit.Rotate", 10591, &kMove2dCommandClass},
    {33726, "Talwick.Edit.Scale", 10592, &kMove2dCommandClass},
    {33727, "Talwick.Edit.MoveRotate", 10593, &kMove2dCommandClass},
    {33728, "Talwick.Edit.MoveScale", 10594, &kMove2dCommandClass},
    {33729, "Talwick.Edit.MoveScaleRotate", 10595, &kMove2dCommandClass},
    {33730, "Talwick.Edit.MoveCut", 10596, &kMoveCut2dCommandClass},
    {33731, "Talwick.Edit.MoveMirror", 10597, &kMoveMirror2dCommandClass},
    {33739, "Talwick.Edit.MoveToLayer", 10598, &kMove2dCommandClass},
    {33732, "Talwick.Edit.CopyRotate", 10599, &kMove2dCommandClass},
    {33733, "Talwick.Edit.CopyScale", 10600, &kMove2dCommandClass},
    {33734, "Talwick.Edit.CopyScaleRotate", 10601, &kMove2dCommandClass},
    {33735, "Talwick.Edit.CopyCut", 10602, &kMoveCut2dCommandClass},
    {33736, "Talwick.Edit.CopyMirror", 10603, &kMoveMirror2dCommandClass},
    {33737, "Talwick.Edit.CopyRectangleArrange", 10604, &kRectangleArrangeCopy2dCommandClass},
    {33738, "Talwick.Edit.CopyRotateArrange", 10605, &kRotateArrangeCopy2dCommandClass},
    {33740, "Talwick.Edit.CopyToLayer", 10606, &kMove2dCommandClass},
    {57632, "Talwick.Edit.Delete", 10607, &kDelete2dCommandClass},
    {33753, "Talwick.Edit.Trim", 10608, &kTrim2dCommandClass},
    {33754, "Talwick.Edit.TrimRect", 10609, &kTrim2dCommandClass},
    {33763, "Talwick.Edit.Fillet", 10611, &kFillet2dCommandClass},
    {33764, "Talwick.Edit.Chamfer", 10612, &kChamfer2dCommandClass},
    {33765, "Talwick.Edit.Divide", 10613, &kDivide2dCommandClass},
    {33773, "Talwick.Edit.Stretch", 10614, &kStretch2dCommandClass},
    {33774, "Talwick.Edit.Offset", 10615, &kOffset2dCommandClass},
    {33775, "Talwick.Edit.AroundCatcher", 10616, &kAroundCatcher2dCommandClass},
    {33776, "Talwick.Edit.Adjust", 10617, &kAdjust2dCommandClass},
    {33783, "Talwick.Edit.ChangeText", 10618, &kTextEdit2dCommandClass},
    {33793, "Talwick.Edit.Resolve", 10619, &kResolve2dCommandClass},
    {33794, "Talwick.Edit.ResolvePolyline", 10620, &kResolvePolyline2dCommandClass},
    {57643, "Talwick.Edit.Undo", 10621, &kUndoCommandClass},
    {57644, "Talwick.Edit.Redo", 10622, &kUndoCommandClass},
    {57635, "Talwick.Edit.ClipboardCut", 10623, &kClipboardCopy2dCommandClass},
    {57634, "Talwick.Edit.ClipboardCopy", 10624, &kClipboardCopy2dCommandClass},
    {57637, "Talwick.Edit.ClipboardPaste", 10625, &kClipboardPaste2dCommandClass},
    {57639, "Talwick.Edit.ClipboardPasteSpecial", 10626, &kClipboardPaste2dCommandClass},
    {33823, "Talwick.Edit.ChangeShapeSetting", 10627, &kChangeFeatureSetting2dCommandClass},
    {33824, "Talwick.Edit.ChangeBasicShapeSetting", 10628, &kChangeFeatureSetting2dCommandClass},
    {33825, "Talwick.Edit.ChangePointMarkerSetting", 10629, &kChangeFeatureSetting2dCommandClass},
    {33826, "Talwick.Edit.ChangeTextSetting", 10630, &kChangeFeatureSetting2dCommandClass},
    {33827, "Talwick.Edit.ChangeLeadSetting", 10631, &kChangeFeatureSetting2dCommandClass},
    {33828, "Talwick.Edit.ChangeBalloonSetting", 10632, &kChangeFeatureSetting2dCommandClass},
    {33829, "Talwick.Edit.ChangeDimensionSetting", 10633, &kChangeFeatureSetting2dCommandClass},
    {33830, "Talwick.Edit.ChangeHatchSetting", 10634, &kChangeFeatureSetting2dCommandClass},
    {33831, "Talwick.Edit.ChangeImageSetting", 10635, &kChangeImageFeatureSetting2dCommandClass},
    {33832, "Talwick.Edit.ChangeOleObjectSetting", 10636,
     &kChangeOleObjectFeatureSetting2dCommandClass},
    {33843, "Talwick.Edit.SaveShapeSetting", 10637, &kSaveFeatureSetting2dCommandClass},
    {33844, "Talwick.Edit.CopyShapeSetting", 10638, &kCopyFeatureSetting2dCommandClass},
    {34631, "Talwick.Settings.BasicShapeSetting", 10639, &kFeatureSettingCommandClass},
    {34632, "Talwick.Settings.PointMarkerSetting", 10640, &kFeatureSettingCommandClass},
    {34633, "Talwick.Settings.TextSetting", 10640, &kFeatureSettingCommandClass},
    {34634, "Talwick.Settings.LeadSetting", 10641, &kFeatureSettingCommandClass},
    {34635, "Talwick.Settings.BalloonSetting", 10642, &kFeatureSettingCommandClass},
    {34636, "Talwick.Settings.DimensionSetting", 10643, &kFeatureSettingCommandClass},
    {34637, "Talwick.Settings.HatchSetting", 10644, &kFeatureSettingCommandClass},
    {34638, "Talwick.Settings.GridSetting", 10645, &kGridSettingCommandClass},
    {34639, "Talwick.Settings.ShowGrid", 10646, &kGridSettingCommandClass},
    {34669, "Talwick.Settings.GridOrigin", 10647, &kGridSettingCommandClass},
    {34670, "Talwick.Settings.GridRange", 10648, &kGridSettingCommandClass},
    {34132, "Talwick.Settings.SelectFilter", 10649, &kSelectionFilterCommandClass},
    {34131, "Talwick.Settings.SelectFilterMode", 10650, &kSelectionFilterCommandClass},
    {34640, "Talwick.Settings.ColorTable", 10651, &kColorSettingCommandClass},
    {34641, "Talwick.Settings.LinetypeTable", 10652, &kLineTypeSettingCommandClass},
    {34642, "Talwick.Settings.LinewidthTable", 10653, &kLineWidthSettingCommandClass},
    {34665, "Talwick.Settings.CustomHatch", 10654, &kHatchPatternSettingCommandClass},
    {34643, "Talwick.Settings.DrawingSetting", 10655, &kDrawSettingCommandClass},
    {34644, "Talwick.Settings.Options", 10656, &kOptionsCommandClass},
    {34645, "Talwick.Settings.Snap", 10657, &kOptionsCommandClass},
    {34342, "Talwick.Settings.AddPaper", 10658, &kDrawing2dCommandClass},
    {34328, "Talwick.Settings.AddDrawing", 10659, &kDrawing2dCommandClass},
    {34343, "Talwick.Settings.DeleteActiveDrawing", 10660, &kDrawing2dCommandClass},
    {34344, "Talwick.Settings.AddLayout", 10661, &kPartLayout2dCommandClass},
    {34347, "Talwick.Settings.ChangeLayout", 10662, &kPartLayout2dCommandClass},
    {34732, "Talwick.Tools.MeasureCoordinates", 10663, &kMeasureCoordinates2dCommandClass},
    {34733, "Talwick.Tools.MeasureLength", 10664, &kMeasureLength2dCommandClass},
    {34734, "Talwick.Tools.MeasureAngle", 10665, &kMeasureAngle2dCommandClass},
    {34735, "Talwick.Tools.MeasureArea", 10666, &kMeasureArea2dCommandClass},
    {34345, "Talwick.Settings.UserOrigin", 10667, &kUserOrigin2dCommandClass},
    {33632, "Talwick.Settings.Attributes", 10668, &kAttribute2dCommandClass},
    {39552, "Talwick.Property.EditPoint", 10669, &kPropertyEdit2dCommandClass},
    {39553, "Talwick.Property.EditLength", 10670, &kPropertyEdit2dCommandClass},
    {39554, "Talwick.Property.EditAngle", 10671, &kPropertyEdit2dCommandClass},
    {39562, "Talwick.Print.SetRange", 10672, &kPrintRangeSettingCommandClass},
    {34998, "Talwick.AddIn.AddInManager", 10673, &kAddInManagerCommandClass},
    {0, "", 0, nullptr},
};

}  // namespace

const CommandInfo* GetCommandInfoTable() {
    return kCommandInfoTable;
}

}  // namespace QK2Command
