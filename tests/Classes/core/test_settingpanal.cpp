// The status panel as the player meets it: layout state, the ten buttons,
// the popup guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GameFixture.h"
#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/GameSettings.h"
#include "core/SettingPanal.h"
#include "core/SoundSetting.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "minigames/shell/MiniGameLavelScreen.h"
#include "shop/MainShopScreen.h"
#include "town/LavelScreen.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findFirst;

namespace {

// Adds to the game fixture the few helpers the panel tests share: writing a stored need, finding
// the panel, pressing one of its buttons, and searching the recorded sounds and host calls.
class Panel : public GameFixture {
protected:
    // Needs are numbered from 1 to 4 and kept in UserDefault. The test that uses this writes them
    // before it builds the room, so that the panel starts out from these values.
    void setNeed(int n, int v) {
        UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel" + std::to_string(n), v);
        UserDefault::getInstance().flush();
    }

    // Searches anew at each call, because every new scene brings its own panel. A pointer from
    // before a scene change must not be used for the new one.
    SettingPanal* panel() { return findFirst<SettingPanal>(); }

    // Taps the running panel's button `tag` where the player sees it: need
    // button 1 lies mostly left of the screen, so at its visible edge.
    void press(int tag) {
        // A failed ASSERT in this helper leaves only the helper. The calling test runs on, so a
        // missing panel shows up as this failure followed by those of the checks after the press.
        SettingPanal* p = panel();
        ASSERT_NE(p, nullptr);
        Vec2 at = testing_support::worldCentre(p->buttons[tag]);
        // A centre at x = -20 would be off the screen, so the tap goes to x = 1 instead; a centre
        // at x = 50 stays where it is.
        at.x = std::max(at.x, 1.0f);
        tap(at.x, at.y);
        step(1);  // scene requests apply at the next frame start
    }

    // Counts the lines that contain the text anywhere, over the whole log of the test and not just
    // since the last press. Short texts match more: "effect stop 7" would also count a line with
    // "effect stop 70".
    int countSound(const std::string& line) {
        auto s = sounds();
        return static_cast<int>(std::count_if(s.begin(), s.end(), [&](const std::string& t) {
            return t.find(line) != std::string::npos;
        }));
    }
    bool called(const std::string& fragment) {
        auto c = calls();
        return std::any_of(c.begin(), c.end(), [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
    }
};

// Runs one screen after another through the same checks. Each row's level is the number the screen
// puts in WhichLavel, and also the tag of the one button that must be disabled there.
TEST_F(Panel, OwnScreenMarksItsNeedAndDisablesItsButton) {
    struct Case {
        const char* name;
        Scene* (*make)();
        int level;
    };
    const Case cases[] = {
        {"bathroom", &BathRoom::createScene, 1},   {"kitchen", &KitchenRoom::createScene, 2},
        {"living room", &LivingroomView::createScene, 3}, {"bedroom", &BedRoomView::createScene, 4},
        {"town map", &LavelScreen::createScene, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScene(c.make());
        SettingPanal* p = panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(WhichLavel, c.level);
        EXPECT_EQ(p->getLocalZOrder(), 1000);
        // Only needs 1 to 4 have markers. In the bathroom marker 1 has scale 1 and the others 0;
        // on the town map, level 6, no n matches, so all four must be at 0.
        for (int n = 1; n <= 4; ++n) EXPECT_FLOAT_EQ(p->markers[n]->getScale(), n == c.level ? 1.0f : 0.0f);
        for (int tag = 1; tag <= 10; ++tag) EXPECT_EQ(p->buttons[tag]->isEnabled(), tag != c.level) << tag;
    }
    // The town map is the last row, so it is still the running scene here.
    EXPECT_NE(testing_support::findByName("lavelScreen"), nullptr);

    // The disabled button ignores the press altogether.
    runScene(LivingroomView::createScene());
    Scene* before = Director::getInstance()->getRunningScene();
    size_t soundsBefore = sounds().size();
    // Button 3 belongs to the living room, the screen now showing. The press also runs frames, so
    // the equal sound count further down means that nothing else sounded in them either.
    press(3);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), before);
    EXPECT_EQ(sounds().size(), soundsBefore);
}

// Tries both sides of the limit: 29 shows the warning and 30 does not, with 0 and 100 as the ends.
// Warnings are indexed from 0 while needs and bars count from 1, so need n has warnings[n - 1].
TEST_F(Panel, WarningShowsBelowThirty) {
    setNeed(1, 29);
    setNeed(2, 30);
    setNeed(3, 0);
    setNeed(4, 100);
    runScene(LivingroomView::createScene());
    SettingPanal* p = panel();
    EXPECT_TRUE(p->warnings[0]->isVisible());
    EXPECT_FALSE(p->warnings[1]->isVisible());
    EXPECT_TRUE(p->warnings[2]->isVisible());
    EXPECT_FALSE(p->warnings[3]->isVisible());
    // The per-frame step follows the bar.
    p->bars[2]->setPercentage(29.5f);
    // Bar 2 now stands at 29.5, just under 30, while the test leaves the stored need at 30. The
    // warning at index 1 must therefore come from the bar, within one frame.
    step(1);
    EXPECT_TRUE(p->warnings[1]->isVisible());
}

// Turns a room type into a plain function, so that a table row can hold its address and the
// parameterised test can ask for a room without knowing its type.
template <class Room>
bool shows(Node* scene) {
    return findFirst<Room>(scene) != nullptr;
}

// One row per need button. The tag is both the button to press and the WhichLavel expected
// afterwards; countTv is put in CountTv before the press; bathroomMusic false means that the press
// may not log a music line of any kind.
struct NeedButtonCase {
    const char* name;
    int tag;
    int countTv;
    bool bathroomMusic;
    bool (*showsRoom)(Node* scene);
};

class NeedButton : public Panel, public testing::WithParamInterface<NeedButtonCase> {};

TEST_P(NeedButton, ReplacesTheSceneWithItsRoom) {
    const NeedButtonCase& c = GetParam();
    CountTv = c.countTv;
    runScene(LavelScreen::createScene());
    // Set by hand once the map is running, so that the false expected later can only come from the
    // press or the frame after it. The 7 is an arbitrary sound id that is easy to find in the log.
    InLevelScreen = true;
    FountainSound = 7;
    // The button's own sounds, before the map's next frame (whose idle step
    // stops the off-screen fountain loop as well).
    const size_t before = sounds().size();
    SettingPanal* p = panel();
    p->buttonAction(p->buttons[c.tag]);
    const std::vector<std::string> all = sounds();
    // Keeps only what the press added: with 5 lines logged before it, the slice starts at index 5.
    // The map's own music is thus left out of the counts.
    const std::vector<std::string> pressed(all.begin() + long(before), all.end());
    auto count = [&](const std::string& line) {
        return std::count_if(pressed.begin(), pressed.end(),
                             [&](const std::string& t) { return t.find(line) != std::string::npos; });
    };
    step(1);  // scene requests apply at the next frame start
    Node* scene = Director::getInstance()->getRunningScene();
    EXPECT_TRUE(c.showsRoom(scene));
    EXPECT_EQ(findFirst<LavelScreen>(scene), nullptr);
    // A depth of 1 shows that the map was replaced. A push would have left it underneath, with a
    // depth of 2.
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_EQ(WhichLavel, c.tag);
    EXPECT_FALSE(InLevelScreen);
    EXPECT_EQ(count("effect stop 7"), 1);
    EXPECT_EQ(count("btn.mp3"), 1);
    EXPECT_EQ(count("music play bathroom_bg.mp3 loop=1"), c.bathroomMusic ? 1 : 0);
    // Stricter than the line before it: when no bathroom music is due, a "music stop" or another
    // track would fail here too.
    EXPECT_EQ(count("music") > 0, c.bathroomMusic);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, NeedButton,
    testing::Values(NeedButtonCase{"bathroom", 1, 0, true, &shows<BathRoom>},
                    NeedButtonCase{"kitchen with the TV off", 2, 10, true, &shows<KitchenRoom>},
                    NeedButtonCase{"living room with the TV on", 3, 3, false, &shows<LivingroomView>},
                    NeedButtonCase{"bedroom", 4, 0, true, &shows<BedRoomView>}),
    testing_support::CaseName());

TEST_F(Panel, MapButtonReplacesTheSceneWithoutTouchingTheMusic) {
    runScene(KitchenRoom::createScene());
    FountainSound = 7;
    tapOn(panel()->buttons[6]);
    // Pressed and the map built; it runs from the next frame on.
    EXPECT_EQ(countSound("effect stop 7"), 1);
    step(1);
    EXPECT_NE(findFirst<LavelScreen>(), nullptr);
    EXPECT_EQ(findFirst<KitchenRoom>(), nullptr);
    EXPECT_EQ(WhichLavel, 6);
    EXPECT_TRUE(InLevelScreen);
    // The only music is the map's own start, by day with the TV off.
    std::vector<std::string> music;
    // The zero makes rfind a test for lines that begin with "music". The log is not cut at the
    // press, so music started by the kitchen would appear in the list as well.
    for (const std::string& t : sounds())
        if (t.rfind("music", 0) == 0) music.push_back(t);
    // Compares the whole list, so order and number count: one stop, then the two tracks.
    EXPECT_EQ(music, (std::vector<std::string>{"music stop", "music play morning_bg.mp3 loop=1",
                                               "music play morning_birds.mp3 loop=1"}));
}

TEST_F(Panel, GameButtonPushesTheMenuAndItsHomePopsBack) {
    runScene(BathRoom::createScene());
    // The menu is pushed on top and the room stays on the stack below it, so this pointer can be
    // compared again after the pop.
    Scene* room = Director::getInstance()->getRunningScene();
    SettingPanal* p = panel();
    // Starts as true so that the false expected after the press proves a change.
    InLevelScreen = true;
    FountainSound = 7;
    press(5);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_EQ(countSound("effect stop 7"), 1);
    auto* menu = findFirst<MiniGameLavelScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getName(), "minigameLavelScreen");
    EXPECT_TRUE(isFountanSoundOn);
    EXPECT_FALSE(InLevelScreen);
    EXPECT_TRUE(IsFromLevelScreen);
    EXPECT_TRUE(FlagMiniGame);
    EXPECT_EQ(countSound("music play minigame_bg.mp3 loop=1"), 1);
    EXPECT_TRUE(called("ads showBanner"));
    // The room's marker was hidden by the press and stays so on return.
    EXPECT_FLOAT_EQ(p->markers[1]->getScale(), 0.0f);

    // Calls the menu's handler directly with its home button as the sender. The pop is only
    // requested here and takes effect in the frame that follows.
    menu->buttonCoinCallback(testing_support::findByTag(MiniGameLavelScreen::kHomeTag, menu));
    step(1);
    // The same pointer as before the press: the old room comes back and is not built again, which
    // is also why its marker is still hidden.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), room);
    EXPECT_FALSE(isFountanSoundOn);
    EXPECT_FALSE(FlagMiniGame);
    // Counted over the whole test, so entering the room and coming back to it may start this track
    // only once between them.
    EXPECT_EQ(countSound("music play bathroom_bg.mp3 loop=1"), 1);
    EXPECT_FLOAT_EQ(p->markers[1]->getScale(), 0.0f);
}

TEST_F(Panel, SettingsButtonPushesTheSoundSettings) {
    runScene(LivingroomView::createScene());
    SettingPanal* p = panel();
    FountainSound = 7;
    // Unlike the need buttons this one pushes, so the living room and its panel stay alive below
    // and p may still be read after the press.
    press(7);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_EQ(countSound("effect stop 7"), 1);
    EXPECT_EQ(countSound("effect play btn.mp3"), 1);
    // The room's marker goes with the press and the pop does not rebuild it.
    EXPECT_FLOAT_EQ(p->markers[3]->getScale(), 0.0f);
    EXPECT_NE(findFirst<SoundSetting>(), nullptr);
    EXPECT_TRUE(isFountanSoundOn);
}

TEST_F(Panel, ShopButtonOpensTheWardrobeFrameOnThePanel) {
    runScene(BathRoom::createScene());
    SettingPanal* p = panel();
    FountainSound = 7;
    press(8);
    EXPECT_EQ(countSound("effect stop 7"), 1);
    // The shop is a child of the panel and not a scene of its own. The cast gives null if the node
    // with this tag is something else, and the assertion then ends the test.
    auto* shop = dynamic_cast<MainShopScreen*>(p->getChildByTag(5000));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 1000);
    EXPECT_EQ(shop->cameFrom, -1);
    EXPECT_TRUE(PlayExpressionSound);
    EXPECT_TRUE(isFountanSoundOn);
    // Tag 5000 is used at two levels: on the panel it is the shop, and on the shop it is the page
    // that slides in from the left.
    Node* page = shop->getChildByTag(5000);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getLocalZOrder(), 5000);
    EXPECT_LT(page->getPositionX(), 0.0f);
    // At 60 frames a second this is about 0.67 s, by which time the page must have come to rest at
    // x = 0.
    step(40);
    EXPECT_FLOAT_EQ(page->getPositionX(), 0.0f);

    // Any panel button is dead while the frame is open (the frame's food tab
    // covers button 6, so that one is pressed directly; the room's cat goes
    // on with its own sounds).
    const int clicksBefore = countSound("btn.mp3");
    p->buttonAction(p->buttons[6]);
    step(1);
    press(10);
    EXPECT_EQ(countSound("btn.mp3"), clicksBefore);
    EXPECT_NE(findFirst<BathRoom>(), nullptr);
    EXPECT_FALSE(called("rating show"));

    // Closing gives the input back and restores the room's music.
    shop->buttonAction(testing_support::findByTag(0, shop));
    step(1);
    EXPECT_EQ(p->getChildByTag(5000), nullptr);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(countSound("music play bathroom_bg.mp3 loop=1"), 1);
    // The same press that did nothing while the frame was open. Now it must reach the rating call,
    // which proves that the earlier silence came from the guard.
    press(10);
    EXPECT_TRUE(called("rating show true"));
}

TEST_F(Panel, PopupOnTheScreenBelowBlocksThePanel) {
    runScene(KitchenRoom::createScene());
    auto* room = findFirst<KitchenRoom>();
    // An empty layer is enough to stand for a popup, since what counts is the tag 5000 on the room
    // itself. Here the node hangs on the room, whereas the shop hangs on the panel.
    room->addChild(Layer::create(), 5000, 5000);
    // The kitchen's cat goes on with its voices; the panel's buttons stay silent.
    const int clicksBefore = countSound("effect play btn.mp3");
    // Of the two presses, 6 would replace the kitchen and 9 would open a link, so each has its own
    // check below.
    press(6);
    press(9);
    EXPECT_EQ(countSound("effect play btn.mp3"), clicksBefore);
    EXPECT_NE(findFirst<KitchenRoom>(), nullptr);
    EXPECT_FALSE(called("OpenURL"));
}

TEST_F(Panel, StoreAndRatingButtons) {
    GameSettings::setStoreSearchLink("market://search?q=pub:Elsewhere");
    runScene(LivingroomView::createScene());
    press(9);
    EXPECT_TRUE(called("host call OpenURL (Ljava/lang/String;)V market://search?q=pub:Elsewhere"));
    EXPECT_TRUE(isFountanSoundOn);
    // Each of these presses logs the click twice: 2 after the first, and 6 after the three presses
    // of this test.
    EXPECT_EQ(countSound("effect play btn.mp3"), 2);
    EXPECT_EQ(countSound("effect stopAll"), 2);

    // The living room is not rebuilt after the reset, so the next press passes only if the button
    // looks the link up when it is pressed.
    GameSettings::reset();
    press(9);
    EXPECT_TRUE(called(std::string("OpenURL (Ljava/lang/String;)V ") + GameSettings::kDefaultStoreSearchLink));

    press(10);
    EXPECT_TRUE(called("rating show true"));
    EXPECT_EQ(countSound("effect play btn.mp3"), 6);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(Panel, CoinLabelFollowsTheBalance) {
    UserDefault::getInstance().setIntegerForKey("TotaleCoins", 100);
    runScene(LavelScreen::createScene());
    SettingPanal* p = panel();
    EXPECT_EQ(p->coinLabel->getString(), "100");
    UserDefault::getInstance().setIntegerForKey("TotaleCoins", -25);  // no floor
    // The label catches up in the panel's frame step, so the new balance shows only after a frame
    // has run.
    step(1);
    EXPECT_EQ(p->coinLabel->getString(), "-25");
    EXPECT_EQ(p->coinLabel->getParent(), p->coinBox);
}

}  // namespace
