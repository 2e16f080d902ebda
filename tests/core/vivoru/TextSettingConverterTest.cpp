/*
 * Checks two halves of the feature code: moving settings between features and setting objects, and
 * breaking features into plainer parts. Small builders create text, lead, balloon and line
 * features with fixed geometry that the tests share. The converter tests read a setting, change or
 * keep it, write it back and look at the feature's numbers and layout. The resolver tests pass a
 * callback that clones what it is handed into a record, then compare that record with the parts or
 * the extent the feature itself reports.
 */
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Both font name and height are fixed, so texts built through here differ in layout only by the
// height asked for.
TextSetting FontOfHeight(double height = 3.0) {
    TextSetting font;
    font.SetFontName(QStringLiteral("DejaVu Sans"));
    font.SetTextHeight(height);
    return font;
}

std::unique_ptr<Text2dFeature> MakeText(double height = 3.0) {
    const TextSetting font = FontOfHeight(height);
    return FeatureCreator::CreateTextFeature(QStringLiteral("Ab"), TqGePnt2d(1, 2), 0.0, &font);
}

// The path ends at (10, 5) and the underline is on, so the resolver test can expect a separate
// line part between the path and the text.
std::unique_ptr<Lead2dFeature> MakeLead() {
    LeadSetting setting;
    setting.SetTextFont(FontOfHeight());
    setting.SetWithUnderLine(1);
    return FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("ABC"),
                                             {{0, 0}, {10, 0}, {10, 5}}, 0, TqGePnt2d(), &setting);
}

// The last leader point is the origin, so the expected centre after a resize is simply the new
// radius on the x axis.
std::unique_ptr<Balloon2dFeature> MakeBalloon() {
    BalloonSetting setting;
    setting.SetTextFont(FontOfHeight());
    setting.SetSize(10.0);
    return FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("A\\|B"),
                                                {{-10, -7}, {0, 0}}, &setting);
}

// One feature of each kind the pairs are about, and a plain line.
std::vector<std::unique_ptr<Feature2dBase>> MakeKinds() {
    std::vector<std::unique_ptr<Feature2dBase>> kinds;
    kinds.push_back(MakeText());
    kinds.push_back(MakeLead());
    kinds.push_back(MakeBalloon());
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(TqGePnt2d(0, 0), TqGePnt2d(5, 0));
    kinds.push_back(std::move(line));
    for (const auto& feature : kinds) {
        EXPECT_NE(feature, nullptr);
        // Four different numbers, so a value written into the wrong field does not pass for the
        // right one when the feature is compared with its clone.
        feature->SetColorNo(5);
        feature->SetLineTypeNo(2);
        feature->SetLineWidthNo(3);
        feature->SetLayerID(9);
    }
    return kinds;
}

// Reads the setting of its pair and writes it back.
struct Pair {
    const char* name;
    // The feature type the pair accepts, or 0 for a pair that accepts every kind.
    int kind;
    // Both pointers take only the feature. The setting class stays inside the functions behind
    // them, which lets pairs for different setting classes share one vector.
    int (*get)(const Feature2dBase*);
    int (*setBack)(Feature2dBase*);
};

// Get and Set are template arguments rather than parameters, so the lambdas capture nothing and
// can convert to the plain function pointers in Pair. A capture would break that conversion.
template <typename Setting, int (*Get)(const Feature2dBase*, Setting&),
          int (*Set)(Feature2dBase*, const Setting&)>
Pair MakePair(const char* name, int kind) {
    return {name, kind,
            [](const Feature2dBase* feature) {
                Setting out;
                return Get(feature, out);
            },
            [](Feature2dBase* feature) {
                // With a null feature the setting stays as constructed and Set still gets called,
                // so it is Set's own answer to null that the caller sees.
                Setting setting;
                if (feature != nullptr) {
                    // A setting of the right class even for other kinds.
                    Get(feature, setting);
                }
                // The result of Get is ignored above. For a feature of another kind it is Set that
                // has to refuse, and its return value is what gets checked.
                return Set(feature, setting);
            }};
}

const std::vector<Pair>& Pairs() {
    using C = FeatureSettingConverter;
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const std::vector<Pair> pairs = {
        MakePair<TextSetting, &C::GetTextSettingFromFeature, &C::SetTextSettingToFeature>(
            "text", kFeatureText),
        MakePair<LeadSetting, &C::GetLeadSettingFromFeature, &C::SetLeadSettingToFeature>(
            "lead", kFeatureLead),
        MakePair<BalloonSetting, &C::GetBalloonSettingFromFeature, &C::SetBalloonSettingToFeature>(
            "balloon", kFeatureBalloon),
        // The general pair applies to every kind.
        MakePair<GeneralFeatureSetting, &C::GetFeatureBaseSettingFromFeature,
                 &C::SetFeatureBaseSettingToFeature>("general", 0),
    };
    return pairs;
}

}  // namespace

// Runs four pairs over four kinds. Text, lead and balloon each accept one kind and the general
// pair accepts all four, so 7 of the 16 combinations must answer 1 and the other 9 must answer 0.
TEST(TextSettingConverter, EachPairTakesItsOwnKindAndWritingBackChangesNothing) {
    for (const Pair& pair : Pairs()) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(pair.get(nullptr), 0);
        EXPECT_EQ(pair.setBack(nullptr), 0);
        // The features are built anew for each pair, so nothing one pair writes can reach the
        // next.
        for (const auto& feature : MakeKinds()) {
            SCOPED_TRACE(feature->GetFeatureType());
            const bool applies = pair.kind == 0 || pair.kind == feature->GetFeatureType();
            // Cloned before the read as well as the write, so the comparison also catches a getter
            // that alters its feature or a refused write that still changes something.
            const std::unique_ptr<Feature2dBase> before = feature->Clone();
            EXPECT_EQ(pair.get(feature.get()), applies ? 1 : 0);
            EXPECT_EQ(pair.setBack(feature.get()), applies ? 1 : 0);
            // The change command writes a setting equal to the one it read
            // and must see no change.
            EXPECT_TRUE(feature->IsEqual(*before, 0.0));
        }
    }
}

TEST(TextSettingConverter, ReadsTheBaseNumbersAndWritesOnlyDefinedValues) {
    // A text: the colour is the base colour; a setting gathered from two
    // texts of different heights keeps each height and takes the new font.
    auto small = MakeText(3.0);
    auto large = MakeText(6.0);
    small->SetColorNo(4);
    TextSetting read;
    ASSERT_EQ(FeatureSettingConverter::GetTextSettingFromFeature(small.get(), read), 1);
    EXPECT_EQ(read.GetColorNo(), 4);
    TextSetting other;
    ASSERT_EQ(FeatureSettingConverter::GetTextSettingFromFeature(large.get(), other), 1);
    // Merging heights 3 and 6 leaves the height unset, and an unset value is skipped on writing.
    // That is how one setting can give both texts a new font and colour while they keep 3 and 6.
    ASSERT_EQ(read.SettingAndSetting(&other), 1);
    ASSERT_EQ(read.GetTextHeight(), kUnsetSettingDouble);
    read.SetFontName(QStringLiteral("DejaVu Serif"));
    read.SetColorNo(7);
    // Measured before the font is written; the later comparison with the new width shows that a
    // font change alone lays the text out again.
    const double smallWidth = small->GetLayoutWidth();
    for (Text2dFeature* text : {small.get(), large.get()}) {
        ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(text, read), 1);
        EXPECT_EQ(text->GetColorNo(), 7);
        EXPECT_EQ(text->GetTextSetting().GetFontName(), QStringLiteral("DejaVu Serif"));
    }
    EXPECT_EQ(small->GetTextSetting().GetTextHeight(), 3.0);
    EXPECT_EQ(large->GetTextSetting().GetTextHeight(), 6.0);

    // The rectangle follows a new height, unless it was set by hand.
    TextSetting taller;
    // Clears every value first, so that the height is the only thing this setting writes.
    taller.SetUndefined();
    taller.SetTextHeight(9.0);
    const double serifWidth = small->GetLayoutWidth();
    EXPECT_NE(serifWidth, smallWidth);
    ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(small.get(), taller), 1);
    EXPECT_NEAR(small->GetLayoutHeight(), 9.0, 1e-9);
    // Going from height 3 to 9 scales the same string in the same font by 3, so the width must
    // triple too.
    EXPECT_NEAR(small->GetLayoutWidth() / serifWidth, 3.0, 1e-6);
    // With automatic layout off, the 20 by 8 rectangle has to survive the same height change that
    // resized the other text.
    large->SetAutoLayout(0);
    ASSERT_EQ(large->SetLayoutRect(20, 8), 1);
    ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(large.get(), taller), 1);
    EXPECT_EQ(large->GetLayoutWidth(), 20.0);
    EXPECT_EQ(large->GetLayoutHeight(), 8.0);

    // A lead: its numbers are the base's, and a written setting lays it out
    // again.
    auto lead = MakeLead();
    lead->SetLineTypeNo(3);
    LeadSetting leadRead;
    ASSERT_EQ(FeatureSettingConverter::GetLeadSettingFromFeature(lead.get(), leadRead), 1);
    EXPECT_EQ(leadRead.GetLineTypeNo(), 3);
    // Held by value, because the write below moves the text and the old position is needed for the
    // comparison.
    const TqGePnt2d textPoint = lead->GetTextFeature()->GetPoint();
    LeadSetting leadChange;
    leadChange.SetUndefined();
    leadChange.SetLineWidthNo(4);
    // Adding 2 to the vertical distance must raise the text by exactly 2 in y. The line type is
    // left unset here and so has to stay 3.
    leadChange.SetVerticalDistance(leadRead.GetVerticalDistance() + 2.0);
    ASSERT_EQ(FeatureSettingConverter::SetLeadSettingToFeature(lead.get(), leadChange), 1);
    EXPECT_EQ(lead->GetLineWidthNo(), 4);
    EXPECT_EQ(lead->GetLineTypeNo(), 3);
    EXPECT_NEAR(lead->GetTextFeature()->GetPoint().Y(), textPoint.Y() + 2.0, 1e-9);

    // A balloon: a new size moves the centre, which sits one radius beside
    // the last point.
    auto balloon = MakeBalloon();
    BalloonSetting balloonChange;
    balloonChange.SetUndefined();
    balloonChange.SetSize(16.0);
    balloonChange.SetColorNo(2);
    ASSERT_EQ(FeatureSettingConverter::SetBalloonSettingToFeature(balloon.get(), balloonChange), 1);
    // The size acts as a diameter: 16 gives a radius of 8, and the last point is at x = 0, so the
    // centre lands on (8, 0).
    EXPECT_TRUE(balloon->GetCenterPoint().IsEqual(TqGePnt2d(8, 0), 1e-9));
    EXPECT_EQ(balloon->GetColorNo(), 2);
    BalloonSetting balloonRead;
    ASSERT_EQ(FeatureSettingConverter::GetBalloonSettingFromFeature(balloon.get(), balloonRead), 1);
    EXPECT_EQ(balloonRead.GetColorNo(), 2);
    EXPECT_EQ(balloonRead.GetSize(), 16.0);

    // The general pair: unset numbers keep the feature's, and a lead's own
    // setting sees what it wrote.
    GeneralFeatureSetting general;
    general.SetUndefined();
    // A colour of -1 is a real value and must be written; it is not the mark for an unset number.
    general.SetColorNo(-1);
    ASSERT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(lead.get(), general), 1);
    EXPECT_EQ(lead->GetColorNo(), -1);
    EXPECT_EQ(lead->GetLineTypeNo(), 3);
    EXPECT_EQ(lead->GetLeadSetting().GetColorNo(), -1);
    GeneralFeatureSetting generalRead;
    ASSERT_EQ(FeatureSettingConverter::GetFeatureBaseSettingFromFeature(lead.get(), generalRead),
              1);
    EXPECT_EQ(generalRead.GetColorNo(), -1);
    EXPECT_EQ(generalRead.GetLineTypeNo(), 3);
    // The width of 4 comes from the lead change earlier in this test, so the general block depends
    // on running after it.
    EXPECT_EQ(generalRead.GetLineWidthNo(), 4);
}

namespace {

struct Received {
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    // Addresses as handed over, kept for identity checks only. The clones in parts are what the
    // tests read after the walk.
    std::vector<const Feature2dBase*> seen;
    // Number of parts after which Receive answers 0. The default of -1 never equals a count, so
    // the walk runs to its end.
    int stopAfter = -1;
};

// The count is taken after the push, so with stopAfter at 2 the first part answers 1 and the
// second, already recorded, answers 0.
int Receive(const DrawingFeatureBase* /*drawing*/, const Feature2dBase* part, void* userData) {
    auto* received = static_cast<Received*>(userData);
    received->seen.push_back(part);
    received->parts.push_back(part->Clone());
    return static_cast<int>(received->parts.size()) == received->stopAfter ? 0 : 1;
}

// Reduces the parts to their types, so order and number can be checked in one comparison.
std::vector<int> Kinds(const std::vector<std::unique_ptr<Feature2dBase>>& parts) {
    std::vector<int> kinds;
    for (const auto& part : parts) {
        kinds.push_back(part->GetFeatureType());
    }
    return kinds;
}

}  // namespace

TEST(TextFamilyResolver, LeadsAndBalloonsHandOutTheirPartsInOrder) {
    auto lead = MakeLead();
    auto balloon = MakeBalloon();
    for (const Feature2dBase* owner : {static_cast<const Feature2dBase*>(lead.get()),
                                       static_cast<const Feature2dBase*>(balloon.get())}) {
        SCOPED_TRACE(owner->GetFeatureType());
        const auto expected =
            owner->GetFeatureType() == kFeatureLead ? lead->GetParts() : balloon->GetParts();
        Received received;
        ASSERT_EQ(FeatureResolver::ResolveFeature(nullptr, owner, &Receive, &received), 1);
        // Must stop the test on a mismatch: equal lists mean equal lengths, which keeps the
        // indexing below in range.
        ASSERT_EQ(Kinds(received.parts), Kinds(expected));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(received.parts[i]->IsEqual(*expected[i], 0.0)) << i;
        }

        // A receiver answering 0 stops the walk.
        Received stopping;
        stopping.stopAfter = 2;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, owner, &Receive, &stopping), 0);
        // Exactly two parts show that nothing more was handed out after the receiver answered 0.
        EXPECT_EQ(stopping.parts.size(), 2u);
    }
    // The lead in full: arrow, line, underline, text, then the snap markers.
    Received parts;
    FeatureResolver::ResolveFeature(nullptr, lead.get(), &Receive, &parts);
    EXPECT_EQ(Kinds(parts.parts),
              (std::vector<int>{kFeatureArrow, kFeaturePolyline, kFeatureLine, kFeatureText,
                                kFeaturePointMarker, kFeaturePointMarker, kFeaturePointMarker}));

    // An arrow comes whole; a text has nothing plainer to give.
    Arrow2dFeature arrow;
    Received whole;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &arrow, &Receive, &whole), 1);
    ASSERT_EQ(whole.seen.size(), 1u);
    // Compares addresses, so a copy of the arrow would fail; it is the caller's own object that
    // must arrive.
    EXPECT_EQ(whole.seen[0], &arrow);
    auto text = MakeText();
    Received none;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, text.get(), &Receive, &none), 0);
    EXPECT_TRUE(none.parts.empty());
    // Without a receiver the answer is 0, even for a lead that has parts to give.
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, lead.get(), nullptr, &none), 0);
}

TEST(TextFamilyResolver, ArrowHeadsBecomeTheirPlainOutlines) {
    struct Case {
        int type;
        bool mirrored;
        std::vector<int> kinds;
    };
    // Stands for a single polyline. The test checks that it is closed and what it covers, not how
    // many corners it has.
    const std::vector<int> triangle = {kFeaturePolyline};
    // Types 8 and 10 appear mirrored as well. The kinds are the same either way, so a difference
    // in placement is left to the box comparison.
    const std::vector<Case> cases = {
        {0, false, {}},
        {1, false, triangle},
        {2, false, triangle},
        {3, false, {kFeatureCircle}},
        {4, false, {kFeatureCircle}},
        {5, false, triangle},
        {6, false, triangle},
        {7, false, {kFeatureCircle}},
        {8, false, {kFeatureArc, kFeatureArc}},
        {8, true, {kFeatureArc, kFeatureArc}},
        {9, false, {kFeatureLine, kFeatureLine}},
        {10, false, {kFeatureLine}},
        {10, true, {kFeatureLine}},
        {11, false, triangle},
        {12, false, triangle},
        {13, false, triangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.mirrored ? " mirrored" : ""));
        Arrow2dFeature arrow;
        // A point off the origin and a slanted direction, so a part that ignores the arrow's
        // position or rotation is likely to miss the expected box.
        ASSERT_EQ(arrow.SetPoint(TqGePnt2d(3, 4)), 1);
        ASSERT_EQ(arrow.SetDirection(1, 2), 1);
        ASSERT_EQ(arrow.SetArrowType(c.type), 1);
        ASSERT_EQ(arrow.SetSize(4.0), 1);
        arrow.SetMirrored(c.mirrored);
        arrow.SetColorNo(6);
        arrow.SetLayerID(9);
        Received received;
        EXPECT_EQ(FeatureResolver::ResolveArrowFeature(nullptr, &arrow, &Receive, &received),
                  c.kinds.empty() ? 0 : 1);
        EXPECT_EQ(Kinds(received.parts), c.kinds);
        // Type 0 hands out nothing and answers 0, so there is no extent to compare.
        if (c.kinds.empty()) {
            continue;
        }
        // The parts cover the head exactly, and carry the arrow's values.
        TqGeBndBox2d head;
        ASSERT_TRUE(arrow.GetBox(head));
        TqGeBndBox2d box;
        // Starts empty, so after the loop the box holds the extent of the parts alone.
        box.SetVoid();
        for (const auto& part : received.parts) {
            EXPECT_EQ(part->GetColorNo(), 6);
            EXPECT_EQ(part->GetLayerID(), 9);
            TqGeBndBox2d piece;
            ASSERT_TRUE(part->GetBox(piece));
            box.Add(piece);
            if (part->GetFeatureType() == kFeaturePolyline) {
                // Needs its own check, since leaving out the closing edge between two existing
                // corners would not change the box.
                EXPECT_TRUE(static_cast<const Polyline2dFeature&>(*part).IsClosed());
            }
        }
        // Both corners must match, so a missing part that shaped the extent fails as surely as one
        // that sticks out.
        EXPECT_TRUE(box.GetMinPoint().IsEqual(head.GetMinPoint(), 1e-9));
        EXPECT_TRUE(box.GetMaxPoint().IsEqual(head.GetMaxPoint(), 1e-9));
    }
    Received none;
    EXPECT_EQ(FeatureResolver::ResolveArrowFeature(nullptr, nullptr, &Receive, &none), 0);
}
