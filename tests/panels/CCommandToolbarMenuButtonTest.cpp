#include "panels/CCommandToolbarMenuButton.h"

#include "commands/framework/CommandManager.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QMenu>
#include <QToolBar>

#include <map>

namespace {

class ToolGroupButtonTest : public EnglishLanguageSuite {};

}  // namespace

TEST_F(ToolGroupButtonTest, ShowsTheCommandItsGroupUsedLast) {
    CommandManager manager;
    QMenu menu;
    std::map<unsigned, int> recorded = {{33924, 33412}};
    const auto provider = [&recorded](unsigned group) {
        const auto found = recorded.find(group);
        return found != recorded.end() ? found->second : -1;
    };

    // Put on a toolbar, the button asks the frame for its group's command.
    QToolBar toolbar;
    auto* lines = new CCommandToolbarMenuButton(33924, &manager, &menu);
    lines->SetGroupCommandProvider(provider);
    toolbar.addWidget(lines);
    EXPECT_EQ(lines->GetCommand(), 33412);
    EXPECT_EQ(lines->text(), QStringLiteral("Line"));
    EXPECT_FALSE(lines->icon().isNull());
    EXPECT_EQ(lines->toolTip(), QStringLiteral("Line"));
    EXPECT_EQ(lines->menu(), &menu);

    // A group with no recorded command shows nothing.
    auto* circles = new CCommandToolbarMenuButton(33927, &manager, &menu);
    circles->SetGroupCommandProvider(provider);
    toolbar.addWidget(circles);
    EXPECT_EQ(circles->GetCommand(), -1);
    EXPECT_EQ(circles->text(), QString());
    EXPECT_TRUE(circles->icon().isNull());

    // The group's command changes when one of its commands ran.
    lines->SetCommand(99999);
    EXPECT_EQ(lines->text(), QString()) << "not registered";
    EXPECT_TRUE(lines->icon().isNull());
}
