/*
 * Presses the share button on the menu screens and checks what reaches the desktop's Java bridge.
 * One test pins the exact sequence of Java calls that a single press records, together with the
 * desktop's own clipboard and notice. The other presses the button on three screens and checks
 * that the link is shared each time and that no coins are paid.
 */
#include "ScreenFixture.h"
#include "platform/android/DesktopJavaBridge.h"
#include "platform/os/LinkSettings.h"

using namespace cb;
using namespace cb::test;

namespace {
using Share = ScreenFixture;
}

TEST_F(Share, SendsTheStoreLinkThroughTheChooser) {
    LinkSettings::of(world).storePage = "https://citybus.example/get";
    ModeSelection& ms = modeSelection();
    call(ms, "shareGameButton");
    auto* bridge = world.module<DesktopJavaBridge>();
    ASSERT_NE(bridge, nullptr);
    std::vector<std::string> calls;
    // Calls are compared as text, so their order, their arguments and the #n object numbers all
    // count: the intent is #1, the activity #2 and the intent returned by createChooser #3.
    for (const auto& c : bridge->calls) calls.push_back(c.toString());
    EXPECT_EQ(
        calls,
        (std::vector<std::string>{
            "class android.content.Intent",
            "class org.engine.player.GamePlayer",
            "new android.content.Intent#1()",
            "getStatic android.content.Intent.ACTION_SEND",
            "call android.content.Intent#1.setAction(\"android.intent.action.SEND\")",
            "getStatic android.content.Intent.EXTRA_TEXT",
            "call android.content.Intent#1.putExtra(\"android.intent.extra.TEXT\", "
            "\"https://citybus.example/get\")",
            "call android.content.Intent#1.setType(\"text/plain\")",
            "getStatic org.engine.player.GamePlayer.currentActivity",
            "callStatic android.content.Intent.createChooser(android.content.Intent#1, \"Share\")",
            "call android.app.Activity#2.startActivity(android.content.Intent#3)",
        }));
    // The desktop's share: the link on the clipboard and a notice saying so.
    EXPECT_EQ(bridge->sharedTexts, std::vector<std::string>{"https://citybus.example/get"});
    EXPECT_EQ(bridge->clipboard.lastText(), "https://citybus.example/get");
    ASSERT_EQ(bridge->notices.size(), 1u);
    EXPECT_EQ(bridge->notices[0].text, "Link copied to the clipboard");
}

TEST_F(Share, EveryScreensShareButtonSharesAndPaysNothing) {
    MainMenuManager& mm = mainMenu();
    ModeSelection& ms = modeSelection();
    BusSelection& bs = garage();
    for (Component* s : std::initializer_list<Component*>{&mm, &ms, &bs})
        call(*s, "shareGameButton");
    auto& bridge = static_cast<DesktopJavaBridge&>(JavaBridge::of(world));
    // One entry per press, in the round brackets' meaning of a vector: three copies of the same
    // link, not a list of two values.
    EXPECT_EQ(bridge.sharedTexts, std::vector<std::string>(3, LinkSettings::of(world).storePage));
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 0);
    EXPECT_EQ(prefs.getInt(keys::CoinsGivenOnShareClick), 0);
}
