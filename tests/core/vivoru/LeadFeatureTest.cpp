/*
 * Tests leads, a line with an optional arrow head and text, from layout through editing and
 * archiving to picking, snapping and drawing. MakeLead builds them from a point list and a
 * LeadSettingOf setting, so expected coordinates can be worked out by hand from gaps of 0.5. A
 * lead lays itself out into parts, which the tests read directly or reach through a document.
 * Scene puts one turned text and one lead into such a document with a view, and the picking and
 * snapping tests find them by record id. The last test renders a lead and compares it with a
 * reference image.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "tests/core/vivoru/FeatureArchive.h"
#include "tests/core/vivoru/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using testsupport::kNaN;
using testsupport::kTol;

// Builds the setting the expected numbers rest on. In the cases below, orient 0 puts the text
// above the line, 1 centres it and 2 puts it below; angle type 0 keeps it horizontal, 1 uses the
// given angle and 2 follows the last segment. Size, lead type and colour stay at the setting's
// defaults, so a changed default shows up in the tests that depend on them.
LeadSetting LeadSettingOf(int orient = 0, int angleType = 0, double angle = 0.0) {
    LeadSetting setting;
    TextSetting font;
    font.SetFontName(QStringLiteral("DejaVu Sans"));
    font.SetTextHeight(3.0);
    setting.SetTextFont(font);
    setting.SetTextVerticalOrient(orient);
    setting.SetTextAngleType(angleType);
    setting.SetTextPosAngle(angle);
    // Gap across the text direction. It drops out for centred text, whose base stays at y = 0 in
    // the layout cases.
    setting.SetVerticalDistance(0.5);
    // Gap along the lead's way: a lead that ends at (10, 0) running right gets its text at x =
    // 10.5.
    setting.SetDistanceFromLastPoint(0.5);
    return setting;
}

// Hands back what the creator returns, which is null for refused input, so callers check it before
// use. The defaults give placement 0, where the text goes to the last point and textPoint has no
// say.
std::unique_ptr<Lead2dFeature> MakeLead(const TqArrayOfGePnt2d& points, const LeadSetting& setting,
                                        const QString& text = QStringLiteral("ABC"),
                                        int placement = 0,
                                        const TqGePnt2d& textPoint = TqGePnt2d()) {
    return FeatureCreator::CreateLeadFeature(nullptr, text, points, placement, textPoint, &setting);
}

// Reduces the parts to their type numbers in part order, so one comparison checks kinds, count and
// order together.
std::vector<int> PartKinds(const Lead2dFeature& lead) {
    std::vector<int> kinds;
    for (const auto& part : lead.GetParts()) {
        kinds.push_back(part->GetFeatureType());
    }
    return kinds;
}

}  // namespace

TEST(LeadLayout, TextSitsByOrientAngleTypeAndSide) {
    // Component of a unit vector at 45 degrees. For the lead ending at (10, 5) the step along is
    // (0.5c, 0.5c) and the step up is (-0.5c, 0.5c), so x stays 10 and y becomes 5 + c, about
    // 5.707. The loop variable further down hides this name.
    const double c = std::sqrt(0.5);
    struct Case {
        const char* name;
        TqArrayOfGePnt2d points;
        LeadSetting setting;
        int alignment;
        double angle;
        TqGePnt2d base;
    };
    // The given angle of 90 makes the text's own up direction point to -x, hence (-0.5, 10.5). The
    // last case runs at 135 degrees, which would put the text upside down; it is turned by 180 to
    // 315, and the alignment becomes 2 so that the text still extends away from the lead.
    const std::vector<Case> cases = {
        {"above, running right", {{0, 0}, {10, 0}}, LeadSettingOf(0), 0, 0, {10.5, 0.5}},
        {"centred", {{0, 0}, {10, 0}}, LeadSettingOf(1), 3, 0, {10.5, 0}},
        {"below", {{0, 0}, {10, 0}}, LeadSettingOf(2), 6, 0, {10.5, -0.5}},
        {"above, running left", {{0, 0}, {-10, 0}}, LeadSettingOf(0), 2, 0, {-10.5, 0.5}},
        {"below, running left", {{0, 0}, {-10, 0}}, LeadSettingOf(2), 8, 0, {-10.5, -0.5}},
        {"given angle", {{0, 0}, {0, 10}}, LeadSettingOf(0, 1, 90), 0, 90, {-0.5, 10.5}},
        {"along the last segment",
         {{0, 0}, {5, 0}, {10, 5}},
         LeadSettingOf(0, 2),
         0,
         45,
         {10 + 0.5 * c - 0.5 * c, 5 + 0.5 * c + 0.5 * c}},
        {"along, kept readable",
         {{0, 0}, {-10, 10}},
         LeadSettingOf(0, 2),
         2,
         315,
         {-10 - 0.5 * c + 0.5 * c, 10 + 0.5 * c + 0.5 * c}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lead = MakeLead(c.points, c.setting);
        // A null lead ends the whole test here, so later cases are not run; the trace name tells
        // which one stopped it.
        ASSERT_NE(lead, nullptr);
        const Text2dFeature* text = lead->GetTextFeature();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetAlignment(), c.alignment);
        EXPECT_NEAR(text->GetAngle(), c.angle, 1e-9);
        EXPECT_TRUE(text->GetPoint().IsEqual(c.base, 1e-9))
            << text->GetPoint().X() << ", " << text->GetPoint().Y();
        EXPECT_NEAR(text->GetTextSetting().GetTextHeight(), 3.0, kTol);
    }
}

// The expected part order is arrow, line, underline, text, then one point marker per
// characteristic point. Parts that do not apply are left out and the rest move up, so indices into
// the list depend on the setting.
TEST(LeadLayout, UnderlinePlacementEmptyTextAndParts) {
    LeadSetting underlined = LeadSettingOf();
    underlined.SetWithUnderLine(1);
    underlined.SetUnderLineExtension(1.0);
    const auto lead = MakeLead({{0, 0}, {10, 0}}, underlined);
    ASSERT_NE(lead, nullptr);
    ASSERT_TRUE(lead->HasUnderLine());
    TqGePnt2d start;
    TqGePnt2d end;
    lead->GetUnderLine(start, end);
    EXPECT_TRUE(start.IsEqual(TqGePnt2d(10, 0), kTol));
    // The last point, the 0.5 gap, the text width and the extension of 1.0 add up to the end. The
    // width depends on the font, so it is asked from the layout, and this line checks the sum
    // rather than the width itself.
    EXPECT_NEAR(end.X(), 10 + 0.5 + lead->GetTextFeature()->GetLayoutWidth() + 1.0, 1e-9);
    EXPECT_NEAR(end.Y(), 0, kTol);
    EXPECT_EQ(PartKinds(*lead),
              (std::vector<int>{kFeatureArrow, kFeatureLine, kFeatureLine, kFeatureText,
                                kFeaturePointMarker, kFeaturePointMarker}));
    // The line starts behind the arrow head (type 1: L back).
    const auto parts = lead->GetParts();
    // The cast relies on index 1 being a line, as the list above expects. The reference points
    // into an element held by parts, which has to stay in scope with it.
    const auto& line = static_cast<const Line2dFeature&>(*parts[1]);
    // LeadSettingOf sets no size, so the 2.5 comes from the setting's default.
    EXPECT_TRUE(line.GetStartPoint().IsEqual(TqGePnt2d(2.5, 0), kTol));

    // Placement 1: the text at its own point, along the way from the last
    // point to it; the text point is one more characteristic point.
    const auto placed = MakeLead({{0, 0}, {10, 0}, {10, 5}}, LeadSettingOf(), QStringLiteral("R10"),
                                 1, TqGePnt2d(20, 5));
    ASSERT_NE(placed, nullptr);
    // The way from (10, 5) to (20, 5) runs right, so both gaps are added to the text point: 20 +
    // 0.5 and 5 + 0.5.
    EXPECT_TRUE(placed->GetTextFeature()->GetPoint().IsEqual(TqGePnt2d(20.5, 5.5), kTol));
    TqArrayOfGePnt2d points;
    placed->GetFeaturePoints(points);
    // Three lead points plus the text point. The count is asserted because the next line reads
    // index 3.
    ASSERT_EQ(points.Length(), 4);
    EXPECT_TRUE(points[3].IsEqual(TqGePnt2d(20, 5), 0.0));
    EXPECT_EQ(PartKinds(*placed),
              (std::vector<int>{kFeatureArrow, kFeaturePolyline, kFeatureText, kFeaturePointMarker,
                                kFeaturePointMarker, kFeaturePointMarker, kFeaturePointMarker}));

    // No text: no text part and no underline.
    LeadSetting plain = underlined;
    // Type 0 has no arrow head, so the line becomes the first part. The underline flag copied from
    // above stays set, which shows that the missing text decides and not the flag.
    plain.SetType(0);
    const auto bare = MakeLead({{0, 0}, {10, 0}}, plain, QString());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetTextFeature(), nullptr);
    EXPECT_EQ(PartKinds(*bare),
              (std::vector<int>{kFeatureLine, kFeaturePointMarker, kFeaturePointMarker}));
    TqGeBndBox2d box;
    ASSERT_TRUE(bare->GetBox(box));
    EXPECT_NEAR(box.GetMaxPoint().X(), 10, kTol);
    // A hit gives the distance to the lead, here 0.2 within a tolerance of 0.5. A point 2 away is
    // out of reach and gives -1, which cannot be mistaken for a distance.
    EXPECT_NEAR(bare->HitTest(TqGePnt2d(5, 0.2), 0.5), 0.2, 1e-9);
    EXPECT_EQ(bare->HitTest(TqGePnt2d(5, 2), 0.5), -1.0);
}

// Repeated neighbours are merged: four points become two here, while two equal points leave one,
// too few for a lead. Refused input comes back as null, not as an exception.
TEST(LeadFeature, CreateMergesPointsAndRefusesWhatIsNoLead) {
    const LeadSetting setting = LeadSettingOf();
    const auto merged = MakeLead({{0, 0}, {0, 0}, {10, 0}, {10, 0}}, setting);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetPointSize(), 2);
    // With placement 0 the text point is the last merged point, not the default point MakeLead
    // passes in.
    EXPECT_TRUE(merged->GetTextPoint().IsEqual(TqGePnt2d(10, 0), 0.0));
    // After merging, the valid indices are 0 and 1. Reading past them throws, whereas SetPoint
    // answers a bad index with 0.
    EXPECT_THROW(merged->GetPoint(2), std::out_of_range);
    LeadSetting gathered = setting;
    // With its size left unset the setting is not complete enough to build a lead from, so the
    // last refusal below expects null.
    gathered.SetSize(kUnsetSettingDouble);
    EXPECT_EQ(MakeLead({{1, 1}, {1, 1}}, setting), nullptr);
    EXPECT_EQ(MakeLead({{0, 0}, {kNaN, 0}}, setting), nullptr);
    EXPECT_EQ(MakeLead({{0, 0}, {1, 0}}, setting, QStringLiteral("A"), 2), nullptr);
    EXPECT_EQ(MakeLead({{0, 0}, {1, 0}}, gathered), nullptr);
    // A lead's numbers are its setting's.
    LeadSetting red = setting;
    red.SetColorNo(2);
    red.SetLineWidthNo(4);
    const auto colored = MakeLead({{0, 0}, {1, 0}}, red);
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(colored->GetColorNo(), 2);
    EXPECT_EQ(colored->GetLineWidthNo(), 4);
    EXPECT_EQ(colored->GetLeadSetting().GetColorNo(), 2);
}

// Checks that edits of the geometry or the sizes carry the text along. Each block works on its own
// copy of the original, so the blocks do not influence one another.
TEST(LeadFeature, TransformsAndPointEditsLayOutAgain) {
    const LeadSetting setting = LeadSettingOf(0, 1, 30);
    const auto original = MakeLead({{0, 0}, {10, 0}, {10, 5}}, setting);
    ASSERT_NE(original, nullptr);

    // Moved and turned, then updated: as if made at the mapped points.
    TqGeGTrsf2d map;
    map.SetRotation(TqGePnt2d(0, 0), 90 * TqGe::kDegToRad);
    Lead2dFeature turned = *original;
    // The map and the size factor act separately: the rotation takes (10, 0) to (0, 10) and (10,
    // 5) to (-5, 10), while the 2.0 scales sizes such as the text height, from 3 to 6.
    ASSERT_TRUE(turned.Transform(map, 2.0));
    // A null setting is accepted here and leaves the lead with the one it holds, already scaled
    // and turned by the transform.
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(&turned, nullptr), 1);
    LeadSetting scaled = setting;
    scaled.ScaleSize(2.0);
    // The fixed text angle turns with the map: 30 + 90 = 120.
    scaled.SetTextPosAngle(120);
    const auto expected = MakeLead({{0, 0}, {0, 10}, {-5, 10}}, scaled);
    ASSERT_NE(expected, nullptr);
    // The tolerance covers rounding in the rotation. The text is compared on its own as well, so
    // the check does not rest on what the lead's comparison takes in.
    EXPECT_TRUE(turned.IsEqual(*expected, 1e-9));
    EXPECT_TRUE(turned.GetTextFeature()->IsEqual(*expected->GetTextFeature(), 1e-9));

    // Paper-size copies scale sizes only, there and back.
    Lead2dFeature sized = *original;
    TqGeGTrsf2d identity;
    ASSERT_TRUE(sized.Transform(identity, 3.0));
    EXPECT_NEAR(sized.GetLeadSetting().GetTextFont().GetTextHeight(), 9.0, kTol);
    EXPECT_TRUE(sized.GetPointArray().IsEqual(original->GetPointArray(), 0.0));
    ASSERT_TRUE(sized.Transform(identity, 1.0 / 3.0));
    EXPECT_TRUE(sized.IsEqual(*original));

    // Moving the last point takes the text along.
    Lead2dFeature edited = *original;
    ASSERT_EQ(edited.SetPoint(2, TqGePnt2d(20, 5)), 1);
    // Angle type 1 holds the text at 30 degrees although the last segment turns, so its offset
    // from the last point stays the same and it moves by the full 20 - 10 = 10.
    EXPECT_NEAR(
        edited.GetTextFeature()->GetPoint().X() - original->GetTextFeature()->GetPoint().X(), 10.0,
        1e-9);
    EXPECT_EQ(edited.SetPoint(2, TqGePnt2d(10, 0)), 0) << "onto its neighbour";
    // The lead has three points, so index 3 is past the end.
    EXPECT_EQ(edited.SetPoint(3, TqGePnt2d(1, 1)), 0);
    EXPECT_EQ(FeatureCreator::UpdateLeadFeature(nullptr, nullptr), 0);
    EXPECT_EQ(FeatureCreator::UpdateLeadFeature(&edited, &setting), 1);
}

// The lead carries values a plain one lacks: its own text point, an underline, a separate text
// colour flag, a layer, and a text with a line break and repeated spaces. Tolerance 0 on the text
// means the lead read back has to lay out to the very same numbers.
TEST(LeadFeature, ArchiveRoundTrip) {
    LeadSetting setting = LeadSettingOf(2, 2);
    setting.SetWithUnderLine(1);
    setting.SetTextColorDifferentLead(1);
    const auto lead = MakeLead({{0, 0}, {10, 3}, {14, 3}}, setting,
                               QStringLiteral("X =  10\r\nY =  20"), 1, TqGePnt2d(16, 8));
    ASSERT_NE(lead, nullptr);
    lead->SetLayerID(4);
    const std::unique_ptr<Feature2dBase> back = featurearchive::ExpectRoundTrip(*lead);
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<const Lead2dFeature*>(back.get());
    ASSERT_NE(read->GetTextFeature(), nullptr);
    EXPECT_TRUE(read->GetTextFeature()->IsEqual(*lead->GetTextFeature(), 0.0));
}

// ---- annotations in the document: picked and snapped through their parts

namespace {

// Holds a text and a lead at known places, and a view on the document's active drawing. The
// document is declared before the view, so it is built first and destroyed last, and the view,
// which is handed its address, does not outlive it.
struct Scene {
    Draw2dDocument document;
    Draw2dView view;
    RecordId text = kNoRecord;
    RecordId lead = kNoRecord;

    Scene() {
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.GetActiveDrawingFeature());
        TextSetting font;
        font.SetFontName(QStringLiteral("DejaVu Sans"));
        font.SetTextHeight(4);
        // Alignment 4 sets the block around its base point, so the text turned by 45 degrees lies
        // about (20, 20). The window edge at x = 19 and the fence at x = 20 depend on that.
        font.SetAlignment(4);
        const auto made =
            FeatureCreator::CreateTextFeature(QStringLiteral("PART"), TqGePnt2d(20, 20), 45, &font);
        made->SetLayerID(document.GetCurrentLayerID());
        // The smart pointers end with this constructor, so the tests reach the features through
        // the document, with the ids kept here.
        text = document.AddFeature(made.get());
        const auto leader = MakeLead({{50, 10}, {60, 20}, {70, 20}}, LeadSettingOf());
        leader->SetLayerID(document.GetCurrentLayerID());
        lead = document.AddFeature(leader.get());
    }

    // Collects the ids in selection order. The tests compare whole vectors, so order counts as
    // well as membership.
    std::vector<RecordId> Picked(FeatureSelector& selector) {
        std::vector<RecordId> ids;
        for (const FeatureLayout& object : selector.GetAllSelectedObjects()) {
            ids.push_back(object.GetRecordID());
        }
        return ids;
    }
};

}  // namespace

// One selector serves every pick, and the expected lists show that a new pick replaces the earlier
// selection. Inside takes features that lie wholly in the window, crossing also those it cuts.
TEST(AnnotationPicking, WindowsAndFencesSeeTextsAndLeads) {
    Scene scene;
    FeatureSelector selector(&scene.document);
    const auto rectangle = [&](int part, double x0, double y0, double x1, double y1) {
        selector.SetSelectPart(part);
        selector.PickByRectangle(scene.view, TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
        return scene.Picked(selector);
    };
    using Ids = std::vector<RecordId>;
    const Ids both{scene.text, scene.lead};
    EXPECT_EQ(rectangle(kSelectPartInside, 0, 0, 100, 40), both);
    // Through the middle of the turned text and of the lead's line only.
    EXPECT_EQ(rectangle(kSelectPartInside, 19, 0, 100, 40), Ids{scene.lead});
    // The left edge at 19 cuts the text and the right edge at 56 cuts the lead between its points
    // at x = 50 and 60. Crossing takes both where inside would take neither.
    EXPECT_EQ(rectangle(kSelectPartCrossing, 19, 0, 56, 40), both);
    // Clear of the turned block, though inside its box.
    const Text2dFeature* text =
        static_cast<const Text2dFeature*>(scene.document.GetFeature(scene.text));
    TqGeBndBox2d box;
    text->GetBox(box);
    // A block turned by 45 degrees leaves the corners of its box empty. This window overlaps the
    // box by 0.5 at its lowest corner, so a pick that tested the box alone would return the text.
    EXPECT_EQ(rectangle(kSelectPartCrossing, box.GetMinPoint().X() - 1, box.GetMinPoint().Y() - 1,
                        box.GetMinPoint().X() + 0.5, box.GetMinPoint().Y() + 0.5),
              Ids{});
    // A fence across the text and across the lead's line.
    selector.PickByLine(scene.view, TqGePnt2d(20, 0), TqGePnt2d(20, 40));
    EXPECT_EQ(scene.Picked(selector), Ids{scene.text});
    // x = 65 meets the last segment, which runs from 60 to 70, and stays short of the lead's text
    // at 70.5.
    selector.PickByLine(scene.view, TqGePnt2d(65, 0), TqGePnt2d(65, 40));
    EXPECT_EQ(scene.Picked(selector), Ids{scene.lead});
    // A point on the text's block.
    selector.PickByPoint(scene.view, TqGePnt2d(20.5, 20.5), 0.1);
    EXPECT_EQ(scene.Picked(selector), Ids{scene.text});
}

// Snapping works on the parts a lead is resolved into: the document's resolve data lists them,
// with the lead's type recorded as their parent type, and Snap is given them one by one.
TEST(AnnotationSnapping, LeadPartsOfferEndsAndTheirTextsBasePoint) {
    Scene scene;
    const FeatureRecordInfo* resolved = scene.document.GetResolveData(scene.lead);
    ASSERT_NE(resolved, nullptr);
    const ResolvedFeature2dList& members = *resolved->GetResolveFeatureList();
    ASSERT_GT(members.GetFeatureSize(), 0);
    EXPECT_EQ(members.GetParentFeatureType(0), kFeatureLead);
    Snap snap;
    for (int i = 0; i < members.GetFeatureSize(); ++i) {
        snap.AddFeature(*members.GetFeature(i));
    }
    snap.SetTypeMask(0xFFFF);
    // The query is about 0.22 from the lead's end at (70, 20) and about 0.67 from the text's base
    // at (70.5, 20.5). Both are within the reach of 1.0, so the nearer one has to win.
    ASSERT_EQ(snap.UpdateSnapPoint(TqGePnt2d(70.2, 19.9), 1.0), 1);
    EXPECT_TRUE(snap.GetSnapPoint().IsEqual(TqGePnt2d(70, 20), 1e-9));
    const auto& lead = static_cast<const Lead2dFeature&>(*scene.document.GetFeature(scene.lead));
    const TqGePnt2d base = lead.GetTextFeature()->GetPoint();
    // With the reach cut to 0.3, the base at about 0.14 is found, while the lead's end at about
    // 0.85 is too far away.
    ASSERT_EQ(snap.UpdateSnapPoint(TqGePnt2d(base.X() + 0.1, base.Y() + 0.1), 0.3), 1);
    EXPECT_TRUE(snap.GetSnapPoint().IsEqual(base, 1e-9));
}

TEST(LeadPictures, APlainLeadWithItsText) {
    LeadSetting setting = LeadSettingOf();
    setting.SetSize(4);
    setting.SetWithUnderLine(1);
    // The font is a copy, so the new height and colour take effect once SetTextFont writes it
    // back.
    TextSetting font = setting.GetTextFont();
    font.SetTextHeight(6);
    font.SetColorNo(3);
    setting.SetTextFont(font);
    setting.SetTextColorDifferentLead(1);
    const auto lead = MakeLead({{5, 5}, {30, 20}, {40, 20}}, setting);
    ASSERT_NE(lead, nullptr);
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw2dDocument document;
    FeatureRenderer::Settings settings;
    settings.antialias = false;
    {
        // The transform doubles lengths and flips y, since image rows grow downwards: (5, 5) lands
        // at pixel (10, 50), and the 80 by 30 drawing fills the 160 by 60 image. The inner scope
        // ends the renderer before its painter is closed.
        FeatureRenderer renderer(document, painter, QTransform(2, 0, 0, -2, 0, 60), 2,
                                 TqGeBndBox2d(0, 0, 80, 30), settings);
        renderer.Draw(*lead);
    }
    // Painting has to be finished before the image is converted and compared.
    painter.end();
    reference::ExpectMatchesReference(image.convertToFormat(QImage::Format_RGB32),
                                      QStringLiteral("text_lead"));
}
