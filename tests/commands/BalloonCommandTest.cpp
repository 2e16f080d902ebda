// Balloons as the user places them: one text or an upper and a lower text
// shown divided, at the end of a leader or alone at one point; Japanese
// texts as typed; the next balloon asked for after each.

#include "commands/annotation/Balloon2dCommand.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

using Balloon = Balloon2dCommand;
const char* const kBalloon = "Talwick.Shape.Balloon";

class BalloonCommand : public PaperCommandTest {
protected:
    std::vector<const Balloon2dFeature*> Balloons() const { return All<Balloon2dFeature>(); }
    // The alternative of a row switched, as the command bar does.
    void Switch(int index, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
    }
    std::vector<int> Rows() const {
        std::vector<int> ids;
        for (int i = 0; i < Active().GetParameterCount(); ++i) {
            ids.push_back(Active().GetCurrentItemId(i));
        }
        return ids;
    }
};

// One Japanese text at the end of a leader ended by Enter, then one alone
// at a clicked point; each balloon is one undo step on the current layer.
TEST_F(BalloonCommand, OneTextOnALeaderOrAloneAtAPoint) {
    Start(kBalloon);
    ASSERT_NE(dynamic_cast<Balloon*>(&Active()), nullptr);
    ASSERT_EQ(TypeText(Balloon::kText, "部品１"), 1);
    Click(10, 10);
    Click(40, 30);
    Move(60, 30);
    EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "the balloon follows the cursor";
    EXPECT_TRUE(Balloons().empty());
    manager.OnEnterKey();
    ASSERT_EQ(Balloons().size(), 1u);
    const Balloon2dFeature& lead = *Balloons()[0];
    EXPECT_EQ(lead.GetText(), QStringLiteral("部品１"));
    ASSERT_EQ(lead.GetLeadPointSize(), 2);
    EXPECT_NEAR(lead.GetLeadPoint(1).Distance(TqGePnt2d(40, 30)), 0.0, 0.25) << "a pixel";
    EXPECT_EQ(lead.GetLayerID(), layer);
    EXPECT_EQ(manager.GetActiveCommand(), &Active()) << "asks for the next balloon";

    ASSERT_EQ(TypeText(Balloon::kText, "12"), 1);
    Switch(1, 1);
    Click(70, 70);
    ASSERT_EQ(Balloons().size(), 2u);
    EXPECT_EQ(Balloons()[1]->GetText(), QStringLiteral("12"));
    EXPECT_EQ(Balloons()[1]->GetLeadPointSize(), 1);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Balloons().size(), 1u) << "one undo step a balloon";
}

// The upper text brings the lower text's row, the single text takes it
// away again with what it held; the two texts are joined by the divider
// when either is given, and no balloon is made from two empty texts.
TEST_F(BalloonCommand, AnUpperAndALowerTextAreShownDivided) {
    Start(kBalloon);
    EXPECT_EQ(Rows(), (std::vector<int>{Balloon::kText, Balloon::kLeadPoints}));
    Switch(0, 1);
    EXPECT_EQ(Rows(),
              (std::vector<int>{Balloon::kUpperText, Balloon::kLowerText, Balloon::kLeadPoints}));
    Switch(1 + 1, 1);
    const struct {
        const char* upper;
        const char* lower;
        const char* text;
    } cases[] = {
        {"Ａ１", "ボルト", "Ａ１\\|ボルト"},
        {"A", "", "A\\|"},
        {"", "7", "\\|7"},
    };
    double x = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t before = Balloons().size();
        ASSERT_EQ(TypeText(Balloon::kUpperText, c.upper), 1);
        ASSERT_EQ(TypeText(Balloon::kLowerText, c.lower), 1);
        Click(x += 20, 50);
        ASSERT_EQ(Balloons().size(), before + 1);
        EXPECT_EQ(Balloons().back()->GetText(), QString::fromUtf8(c.text));
    }
    ASSERT_EQ(TypeText(Balloon::kUpperText, ""), 1);
    ASSERT_EQ(TypeText(Balloon::kLowerText, ""), 1);
    Click(90, 90);
    EXPECT_EQ(Balloons().size(), std::size(cases)) << "no text, no balloon";

    ASSERT_EQ(TypeText(Balloon::kLowerText, "残る?"), 1);
    Switch(0, 0);
    EXPECT_EQ(Rows(), (std::vector<int>{Balloon::kText, Balloon::kPoint}));
    Switch(0, 1);
    EXPECT_EQ(Rows(),
              (std::vector<int>{Balloon::kUpperText, Balloon::kLowerText, Balloon::kPoint}));
    EXPECT_TRUE(Active().FindItemById(Balloon::kLowerText)->IsEmpty()) << "the lower row is new";
}

}  // namespace
}  // namespace managertest
