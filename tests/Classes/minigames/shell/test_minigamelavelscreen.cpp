// The mini-game menu: its layout, the game entries with the car race moved
// out, the sleep rule of a launch, the top buttons and the per-frame coin
// label; and its hospital entries, whose tap opens the reception for a
// pending visit or the paid doctor visit, on the next frame, once, and never
// over another popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "hospital/DrinkPostionScreen.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"
#include "minigames/shell/KeepSleepScreen.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameLavelScreen.h"
#include "minigames/shell/MiniGameLayer.h"

using namespace eng;
using testing_support::GameFixture;
using testing_support::findAllByType;
using testing_support::findFirst;

namespace {

// Shared fixture. The aliases below name this same class, so the suites differ only in the prefix
// their tests run under, and a change to its set-up reaches them all, including the two
// parameterised classes derived from it.
class MenuTest : public GameFixture {
protected:
    // The base set-up runs first. The asset folder is added before the picture sizes are reloaded,
    // so that a lookup made by the reload can already reach it.
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        PictureSizes::getInstance().reload();
    }
    // Runs the menu scene, finds its layer and scrolls down. The list is 1536 high in a 768 high
    // view, so at the bottom an icon at y 180 or 415 is in reach of a tap while the first row at y
    // 1355 is not.
    MiniGameLavelScreen* openMenu() {
        runScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
        auto* menu = findFirst<MiniGameLavelScreen>();
        menu->scrollView()->jumpToBottom();
        return menu;
    }
    // Looks only among the menu's direct children and gives null when no popup is open, which the
    // tests use as a check in itself.
    Node* popup(MiniGameLavelScreen* menu) { return menu->getChildByTag(kPopupTag); }
    // Writes the stored progress that the sleep rule reads. The tests call it before opening the
    // menu.
    static void setSleep(int value) {
        UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel4", value);
    }
    // The calls recorded from `from` on.
    static std::vector<std::string> since(const std::vector<std::string>& all, size_t from) {
        // The start is clamped to the size, so a mark beyond the end gives an empty list and not
        // an iterator past the end.
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

using MenuHospital = MenuTest;
using MenuLayout = MenuTest;
using MenuLaunch = MenuTest;
using MenuButtons = MenuTest;

TEST_F(MenuLayout, OpeningSetsTheBaseFlagsMusicBannerAndTopBar) {
    // The three flags start at the opposite of what is expected below, so the checks pass only if
    // opening the menu really sets them.
    InLevelScreen = true;
    IsFromLevelScreen = false;
    FlagMiniGame = false;
    // Adds the difference to reach a known balance whatever was stored: from 100 it adds 150, from
    // 0 it adds 250.
    NativeInterface::AddCoins(250 - NativeInterface::GetCoins());
    MiniGameLavelScreen* menu = openMenu();
    EXPECT_FALSE(InLevelScreen);
    EXPECT_TRUE(IsFromLevelScreen);
    EXPECT_TRUE(FlagMiniGame);
    EXPECT_TRUE(contains(sounds(), "music play minigame_bg.mp3 loop=1"));
    EXPECT_TRUE(contains(calls(), "ads showBanner AdMob home"));

    EXPECT_EQ(menu->getName(), kMiniGameMenuName);
    EXPECT_EQ(menu->getScaleX(), 0.85f);
    EXPECT_EQ(menu->background()->getScaleX(), 1.25f);
    EXPECT_EQ(menu->background()->getPosition(), Vec2(512, 384));
    // The layer is narrowed to 0.85 about x 512, which puts the screen's left edge at 512 - 512 /
    // 0.85, about -90, in layer space. Shifting the bar's items outwards by 88 therefore keeps
    // them near the real edges.
    EXPECT_EQ(menu->titleSprite()->getPosition(), Vec2(320 - 88, 728));
    EXPECT_EQ(menu->titleSprite()->getLocalZOrder(), 101);
    EXPECT_NEAR(menu->coinBox()->getPositionX(), 938.335f + 88, 0.001f);
    EXPECT_EQ(menu->coinBox()->getLocalZOrder(), 101);
    EXPECT_EQ(menu->coinLabel()->getString(), "250");
    EXPECT_EQ(menu->coinLabel()->getPosition(), Vec2(950 + 88, 728));
    EXPECT_EQ(menu->coinLabel()->getLocalZOrder(), 101);

    // The three share one menu at (0, 0); the achievements button lies far
    // outside the screen.
    struct Top {
        int tag;
        Vec2 at;
    };
    // In layer space the home button stands at -28, which shows on screen at 512 - 540 * 0.85 =
    // 53. The leaderboard button at 898 shows at about 840.
    const Top tops[] = {{101, Vec2(60 - 88, 723)}, {102, Vec2(11730 + 88, 728)}, {103, Vec2(810 + 88, 728)}};
    Node* shared = menu->topButton(101)->getParent();
    EXPECT_EQ(shared->getPosition(), Vec2::ZERO);
    EXPECT_EQ(shared->getLocalZOrder(), 100);
    for (const Top& t : tops) {
        MenuItemImage* item = menu->topButton(t.tag);
        ASSERT_NE(item, nullptr) << t.tag;
        EXPECT_EQ(item->getParent(), shared);
        EXPECT_EQ(item->getPosition(), t.at) << t.tag;
    }

    // The label follows the balance every frame.
    NativeInterface::AddCoins(5);
    // The label is refreshed by the frame and not by AddCoins, so one step is needed before 255
    // can be read.
    step(1);
    EXPECT_EQ(menu->coinLabel()->getString(), "255");
}

TEST_F(MenuLayout, GameEntriesCarryTheirTitlesAndTheCarRaceLeavesTheMenu) {
    MiniGameLavelScreen* menu = openMenu();
    Node* container = menu->scrollView()->getInnerContainer();
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        Button* icon = menu->icon(n);
        Label* title = menu->title(n);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(icon->getTag(), n);
        EXPECT_EQ(title->getTag(), n);
        EXPECT_EQ(icon->getParent(), container);
        EXPECT_EQ(icon->getChildrenCount(), 0u) << "badges are the hospital's";
        EXPECT_EQ(title->getString(), MiniGameCatalog::menuTitle(n));
        EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::CENTER);
        // Entries 29 and 30 do not follow the grid; their positions are checked one by one after
        // the loop.
        if (n >= 29) continue;
        // Six entries to a row, and the division must stay an integer one before the cast. Entry
        // 23 gives row 22 / 6 = 3 and column 22 % 6 = 4, so its icon is at x 749.168 and y 650.24,
        // with the title 99.73 lower.
        const float row = float((n - 1) / 6), column = float((n - 1) % 6);
        EXPECT_NEAR(icon->getPositionX(), 109.168f + 160 * column, 0.001f);
        EXPECT_NEAR(icon->getPositionY(), 1355.24f - 235 * row, 0.001f);
        EXPECT_NEAR(title->getPositionX(), 109.168f + 160 * column, 0.001f);
        EXPECT_NEAR(title->getPositionY(), 1255.51f - 235 * row, 0.001f);
    }
    // The spaces around the line break are part of the stored title, so the comparison fails if
    // they are trimmed.
    EXPECT_EQ(menu->title(23)->getString(), "  Save \n The Sophie");
    // By the grid, entry 29 would be at about (749, 415). It is sent far beyond the 1024 wide
    // container instead, and entry 30 takes that place rather than its own column at x 909.
    EXPECT_EQ(menu->icon(29)->getPosition(), Vec2(111750, 415));
    EXPECT_EQ(menu->title(29)->getPosition(), Vec2(111750, 415));
    EXPECT_EQ(menu->icon(30)->getPosition(), Vec2(750, 415));
    EXPECT_EQ(menu->title(30)->getPosition(), Vec2(750, 315));
}

TEST_F(MenuLayout, TouchesOutsideTheButtonsAreLoggedInTheLayersSpace) {
    MiniGameLavelScreen* menu = openMenu();
    // Left of the scroll view, which takes the touches over it; through the
    // layer's 0.85 scale about the centre.
    tap(20, 40);
    // The touch is 492 left of the centre, and 492 / 0.85 = 578.82, so x becomes -66.82, logged as
    // -67. The height stays 40 because the layer is scaled in x only.
    EXPECT_NEAR(menu->lastTouch().x, 512 - 492 / 0.85f, 0.01f);
    EXPECT_EQ(menu->lastTouch().y, 40);
    EXPECT_TRUE(logged("Vec2(-67,40)"));
}

// A game entry through the sleep rule: a tired cat gets the skip-sleep popup
// with the game chosen; a rested one goes straight into the game.
struct SleepCase {
    const char* name;
    // Stored sleep progress. The cases at 24 and 25 stand on the two sides of the limit: 24 still
    // gets the popup, 25 already starts the game.
    int sleep;
    // Tag of the tapped icon, which is also the number of the game that must start.
    int entry;
    bool skipSleep;
};

// Joins the menu fixture with a case parameter, so the same steps run once per SleepCase on a menu
// opened anew.
class MenuSleepRule : public MenuTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(MenuSleepRule, LaunchesOnTheNextFrameOrOffersToSkipSleep) {
    const SleepCase& c = GetParam();
    setSleep(c.sleep);
    isMiniGamePlay = false;
    WhichGameMiniGame = 0;
    MiniGameLavelScreen* menu = openMenu();
    // Back to the first rows. The callback is called directly below, so entry 30 works too,
    // although its icon is out of view after this jump.
    menu->scrollView()->jumpToTop();
    Scene* menuScene = Director::getInstance()->getRunningScene();
    // Leftovers of an earlier run. The tap itself must zero them, while the game number is only
    // set on the following frame.
    SCORE = 9;
    CoinCount = 4;
    // Marks the end of the call log, so that only a banner hidden by this launch counts.
    const size_t before = calls().size();
    menu->buttonCallback(menu->icon(c.entry));
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(CoinCount, 0);
    EXPECT_EQ(WhichGameMiniGame, 0) << "nothing before the next frame";
    step(1);
    EXPECT_EQ(WhichGameMiniGame, c.entry);
    // The pending flag is cleared in both outcomes, so a launch that ended in the sleep popup is
    // not tried again on later frames.
    EXPECT_FALSE(menu->isLaunchPending());
    const bool bannerDown = contains(since(calls(), before), "ads hideBanner AdMob home");
    if (c.skipSleep) {
        Node* skip = popup(menu);
        // The cast gives null both for a missing popup and for one of another type, so this one
        // check covers both.
        ASSERT_NE(dynamic_cast<KeepSleepScreen*>(skip), nullptr);
        EXPECT_EQ(skip->getLocalZOrder(), kPopupZOrder);
        EXPECT_FALSE(isMiniGamePlay);
        EXPECT_FALSE(bannerDown);
        // A pushed scene takes over a frame after the push, so one more frame is run before
        // concluding that the menu stayed in place.
        step(1);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), menuScene);
    } else {
        EXPECT_EQ(popup(menu), nullptr);
        EXPECT_TRUE(isMiniGamePlay);
        // Of the entries tried here only 14 hides the banner, and only when the game really
        // starts; the tired case with the same entry leaves it up.
        EXPECT_EQ(bannerDown, c.entry == 14);
        step(1);
        // The game is pushed over the menu and does not replace it, so the stack holds two scenes
        // and home can pop back.
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
        auto* game = findFirst<MiniGameLayer>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->gameNumber(), c.entry);
    }
}

// The case names become part of the test names, where GoogleTest does not accept spaces, hence the
// joined words.
INSTANTIATE_TEST_SUITE_P(Entries, MenuSleepRule,
                         ::testing::Values(SleepCase{"TiredAt24", 24, 5, true}, SleepCase{"RestedAt25", 25, 5, false},
                                           SleepCase{"TiredTileJumper", 10, 14, true},
                                           SleepCase{"TileJumperTakesTheBannerDown", 80, 14, false},
                                           SleepCase{"LastGame", 25, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the cases above, this goes through a real touch, so it also proves that entry 30 can be
// reached in the scrolled list where entry 29 would have been.
TEST_F(MenuLaunch, TheLastGameLaunchesFromTheCarRacesSlot) {
    setSleep(50);
    MiniGameLavelScreen* menu = openMenu();  // scrolled to the last rows
    step(1);
    tapOn(menu->icon(30));
    // One frame carries out the pending launch and the next one brings up the pushed scene.
    step(2);
    auto* game = findFirst<MiniGameLayer>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameNumber(), 30);
}

struct TopCase {
    const char* name;
    int tag;
    // This value, countTv and night together decide which music the home button has to bring back.
    int whichLavel;
    int countTv;
    bool night;
    std::vector<std::string> calls;  // games-service calls
    std::vector<std::string> music;  // from the press on
    // True for the home button only; the two service buttons leave the menu on top.
    bool pops;
};

// Runs one press per TopCase on a menu pushed over the map, since home needs a scene below to
// return to.
class MenuTopButtons : public MenuTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(MenuTopButtons, ClearTheMenuBaseAndOpenTheServiceOrGoHome) {
    const TopCase& c = GetParam();
    WhichLavel = c.whichLavel;
    CountTv = c.countTv;
    IsNightView = c.night;
    // The map must be running before the menu is pushed. This gives a stack of two, so a pop shows
    // as one.
    runScene(Screens::createScene(ScreenKind::LavelScreen));
    Director::getInstance()->pushScene(MiniGameLavelScreen::createScene());
    step(1);
    WhichLavel = c.whichLavel;  // the map below set its own
    // Set to true so that the reset by the home button can be seen; the service buttons must leave
    // it alone.
    isFountanSoundOn = true;
    auto* menu = findFirst<MiniGameLavelScreen>();
    ASSERT_NE(menu, nullptr);
    // Both logs already hold the calls made while the scenes were opened, so the marks separate
    // them from those of the press.
    const size_t callsBefore = calls().size(), soundsBefore = sounds().size();
    // The achievements button lies off the screen, out of a finger's reach.
    if (c.tag == MiniGameLavelScreen::kAchievementsTag) menu->buttonCoinCallback(menu->topButton(c.tag));
    else tapOn(menu->topButton(c.tag));
    step(1);
    EXPECT_FALSE(FlagMiniGame);
    std::vector<std::string> games;
    // rfind with position 0 is a starts-with test, so only the games-service calls are kept and ad
    // calls do not disturb the exact comparison.
    for (const std::string& line : since(calls(), callsBefore))
        if (line.rfind("games ", 0) == 0) games.push_back(line);
    EXPECT_EQ(games, c.calls);
    const std::vector<std::string> played = since(sounds(), soundsBefore);
    std::vector<std::string> music;
    for (const std::string& line : played)
        if (line.rfind("music ", 0) == 0) music.push_back(line);
    // The whole list is compared in order, so an empty expectation means that the press made no
    // music call at all.
    EXPECT_EQ(music, c.music);
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const std::string& s) { return s.rfind("effect play btn.mp3", 0) == 0; }));
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), c.pops ? 1u : 2u);
    EXPECT_EQ(isFountanSoundOn, !c.pops);
}

// With the TV on, CountTv 2 gives dance2.mp3 with no stop before it, while 10 counts as off and
// the room's own track follows a stop. Place 0 matches none of these, and the music simply goes
// on.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuTopButtons,
    ::testing::Values(
        TopCase{"Leaderboard", 103, 6, 0, false, {"games showAllLeaderboards"}, {}, false},
        TopCase{"Achievements", 102, 6, 0, false, {"games showAchievements"}, {}, false},
        TopCase{"HomeToTheMapAtNight", 101, 6, 0, true, {}, {"music stop", "music play night_bg.mp3 loop=1"}, true},
        TopCase{"HomeToARoomWithTheTvOn", 101, 3, 2, false, {}, {"music play dance2.mp3 loop=1"}, true},
        TopCase{"HomeToARoomWithTheTvOff", 101, 1, 10, false, {}, {"music stop", "music play bathroom_bg.mp3 loop=1"},
                true},
        TopCase{"HomeOverAnythingElseKeepsTheMusic", 101, 0, 0, false, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuHospital, EntriesStandInTheLastRowWithTitleAndBadge) {
    // Visit numbers are the entry tags less 30, so this makes entry 32 pending before the menu
    // builds its badges.
    InjuryKind::setVisitPending(2, true);
    MiniGameLavelScreen* menu = openMenu();
    EXPECT_EQ(menu->getScaleX(), 0.85f);
    ScrollView* scroll = menu->scrollView();
    EXPECT_EQ(scroll->getTag(), MiniGameLavelScreen::kScrollTag);
    EXPECT_EQ(scroll->getLocalZOrder(), 10);
    EXPECT_EQ(scroll->getContentSize(), Size(1024, 768));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1024, 1536));
    const char* titles[] = {"Dentist", "Tail Care", "X-ray", "Fever"};
    for (int n = 31; n <= 34; ++n) {
        Button* icon = menu->icon(n);
        ASSERT_NE(icon, nullptr) << n;
        EXPECT_EQ(icon->getTag(), n);
        EXPECT_EQ(icon->getParent(), scroll->getInnerContainer());
        // The hospital row continues the game grid as row 5: 1355.24 - 235 * 5 = 180.24. Entry 34
        // is the fourth column, at x 589.168.
        EXPECT_NEAR(icon->getPositionX(), 109.168f + 160 * float(n - 31), 0.001f);
        EXPECT_NEAR(icon->getPositionY(), 180.24f, 0.001f);
        EXPECT_EQ(menu->title(n)->getString(), titles[n - 31]);
        // The badge offers the paid visit; a pending one has none.
        EXPECT_EQ(icon->getChildrenCount(), n == 32 ? 0u : 1u) << n;
    }
    // A visit that becomes pending while the menu is open does not remove the badge. The next
    // frame scales it to 0, so the child is still there, unlike that of entry 32, which was never
    // made.
    InjuryKind::setVisitPending(4, true);
    step(1);
    EXPECT_EQ(menu->icon(34)->getChildren().front()->getScale(), 0.0f);
    EXPECT_EQ(menu->icon(31)->getChildren().front()->getScale(), 0.5f);
}

TEST_F(MenuHospital, ATapOpensThePendingVisitOrTheDoctorOnTheNextFrame) {
    // At 0 a game entry would get the skip-sleep popup, so the reception opening below shows that
    // the hospital entries do not pass through that rule.
    UserDefault::getInstance().setIntegerForKey("progressStatusOfLavel4", 0);  // no sleep rule here
    InjuryKind::setVisitPending(3, true);
    IsTreatMentDone = true;
    MiniGameLavelScreen* menu = openMenu();
    SCORE = 7;
    menu->buttonCallback(menu->icon(33));
    // The second tap falls in the same frame, while the first launch is still pending, and must
    // not queue another one.
    menu->buttonCallback(menu->icon(33));
    EXPECT_TRUE(menu->isLaunchPending());
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(popup(menu), nullptr) << "not before the next frame";
    step(1);
    auto* reception = dynamic_cast<HospitalRecepScreen*>(popup(menu));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(reception->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(findAllByType("HospitalRecepScreen").size(), 1u) << "two taps launch once";
    // Entry 33 less 30 gives injury 3, the one made pending above.
    EXPECT_EQ(whichInjary, 3);
    EXPECT_EQ(popUpNumber, 5);
    EXPECT_FALSE(IsTreatMentDone);

    // Over a popup a tap only changes the choice.
    menu->buttonCallback(menu->icon(31));
    step(1);
    EXPECT_EQ(menu->chosenEntry(), 31);
    // No launch may stay pending here, or the doctor screen would open by itself as soon as the
    // reception is removed.
    EXPECT_FALSE(menu->isLaunchPending());
    EXPECT_EQ(popup(menu), reception);

    // With the popup gone the menu launches again. Visit 1 is not pending, so this tap leads to
    // the paid doctor screen and not to the reception.
    reception->removeFromParent();
    testing_support::EngineFixture::tapOn(menu->icon(31));
    step(1);
    EXPECT_NE(dynamic_cast<DrinkPostionScreen*>(popup(menu)), nullptr);
    EXPECT_EQ(whichInjary, 1);
}

TEST_F(MenuHospital, EachEntryReadsItsOwnKeyAsTheStoreReadsBools) {
    UserDefault& store = UserDefault::getInstance();
    store.setStringForKey("isHospitalView1", "yes");  // not a bool: false
    store.setBoolForKey("isHospitalView2", true);
    store.setBoolForKey("isHospitalView4", true);  // several pending at once
    MiniGameLavelScreen* menu = openMenu();
    EXPECT_EQ(menu->icon(31)->getChildrenCount(), 1u);
    EXPECT_EQ(menu->icon(32)->getChildrenCount(), 0u);
    EXPECT_EQ(menu->icon(34)->getChildrenCount(), 0u);
    // Each pair holds the entry and whether its visit is pending. A pending one must open the
    // reception, any other popup counts as the paid path.
    const std::pair<int, bool> entries[] = {{31, false}, {32, true}, {34, true}};
    for (const auto& [entry, free] : entries) {
        SCOPED_TRACE(entry);
        menu->buttonCallback(menu->icon(entry));
        step(1);
        Node* opened = popup(menu);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(dynamic_cast<HospitalRecepScreen*>(opened) != nullptr, free);
        EXPECT_EQ(whichInjary, entry - 30);
        // An open popup blocks the next launch, so it has to go before the loop taps the following
        // entry.
        opened->removeFromParent();
    }
}

}  // namespace
