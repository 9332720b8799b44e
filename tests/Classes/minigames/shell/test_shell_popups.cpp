// The pause, result and hint popups on a stand-in game: the coins paid once
// per exit, the best score, the way home, the retries that free the popup
// inside its own button, and the buttons of a popup that is already leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ShellFixture.h"

using namespace eng;
using namespace shell_test;
using testing_support::findAllByType;
using testing_support::worldCentre;

namespace {

// Adds searches over the recorded calls and a short way to end a game to the shell fixture, which
// supplies the launched test game, the presses and the record of its hooks.
class ShellPopups : public ShellFixture {
protected:
    // Searches the log from its beginning, with no mark, so a matching line from earlier in the
    // same test also counts. The log is held in a local so that both iterators belong to one
    // vector.
    bool called(const std::string& line) const {
        const auto c = calls();
        return std::find(c.begin(), c.end(), line) != c.end();
    }
    // Sound calls matching the fragment, from the mark on.
    int countSounds(const std::string& fragment, size_t mark = 0) const {
        const auto all = sounds();
        int n = 0;
        // Each comparison adds 0 or 1, so a call counts once even if the fragment occurs in it
        // twice. A mark beyond the end gives 0.
        for (size_t i = mark; i < all.size(); ++i) n += all[i].find(fragment) != std::string::npos;
        return n;
    }
    // The cast does not check the type and passes a null on. A layer that has already ended
    // returns null, so a result can be taken from this only once per launch.
    GameOverScene* end(TestGame* g, GameOverVariant variant = GameOverVariant::PauseKeepSchedules) {
        return static_cast<GameOverScene*>(g->gameOver(variant));
    }
};

// Every way out of a popup, and what it pays.
struct ExitCase {
    const char* name;
    bool result;     // the result popup, else the pause popup
    // Looked up in the popup that `result` selects, so the constant has to come from that popup's
    // own class.
    int tag;
    bool pays;
    bool leaves;     // the menu is back on top
};

// Runs the same press and second tap for each way out, with a new fixture per case.
class PopupExit : public ShellPopups, public testing::WithParamInterface<ExitCase> {};

TEST_P(PopupExit, PaysTheRunOnceAndNeverOnResume) {
    const ExitCase& c = GetParam();
    // With 100 stored and 9 earned, one payment gives 109. A second one would give 118, so the
    // final check catches a double payment as well as a missing one.
    UserDefault::getInstance().setIntegerForKey("TotaleCoins", 100);
    TestGame* g = launch(5);
    SCORE = 40;
    CoinCount = 9;
    // The two popups return different item types, so one arm is cast to Node to give the
    // expression a common type.
    Node* button = c.result ? static_cast<Node*>(end(g)->item(c.tag)) : pause(g)->item(c.tag);
    ASSERT_NE(button, nullptr);
    button->retain();  // a retry frees it
    press(button);
    tapOn(button);  // a second press, where the popup was
    button->release();
    // The closing takes 0.2 s, which is 12 frames at 60 per second; the thirteenth makes sure that
    // it is over.
    step(13);
    EXPECT_EQ(NativeInterface::GetCoins(), c.pays ? 109 : 100);
    EXPECT_EQ(Director::getInstance()->getRunningScene() == base, c.leaves);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), c.leaves ? 1u : 2u);
    // A retry is the exit that pays and yet stays in the game, and it alone resets the run's score
    // and coins.
    const bool retried = c.pays && !c.leaves;
    if (retried) {
        EXPECT_EQ(SCORE, 0);
        EXPECT_EQ(CoinCount, 0);
    } else {
        EXPECT_EQ(SCORE, 40) << "kept until the next launch";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShellPopups, PopupExit,
    testing::Values(ExitCase{"pause home", false, PauseScene::kHomeTag, true, true},
                    ExitCase{"pause retry", false, PauseScene::kRetryTag, true, false},
                    ExitCase{"pause resume", false, PauseScene::kResumeTag, false, false},
                    ExitCase{"result home", true, GameOverScene::kHomeTag, true, true},
                    ExitCase{"result retry", true, GameOverScene::kRetryTag, true, false}),
    testing_support::CaseName());

// The sum would pass the largest int by 7. The balance must stop at INT_MAX and not wrap to a
// negative number.
TEST_F(ShellPopups, ThePayoutSaturatesAtTheLimit) {
    UserDefault::getInstance().setIntegerForKey("TotaleCoins", INT_MAX - 3);
    TestGame* g = launch(5);
    CoinCount = 10;
    press(end(g)->item(GameOverScene::kHomeTag));
    EXPECT_EQ(NativeInterface::GetCoins(), INT_MAX);
}

TEST_F(ShellPopups, TheBestIsStoredOnlyWhenBeatenAndBeforeEitherPopup) {
    auto& store = UserDefault::getInstance();
    TestGame* g = launch(6);
    // Equal to the stored 0: nothing written.
    pause(g)->removeFromParent();
    // Asks whether the key was written at all; reading the score would give 0 in either case and
    // hide a needless write.
    EXPECT_FALSE(store.persistedValue("ScoreOfMiniGame6").has_value());

    SCORE = 12;
    PauseScene* paused = pause(g);
    // Read while the popup is still open, which proves that the new best is stored on the way in
    // and does not wait for an exit.
    EXPECT_EQ(store.persistedValue("ScoreOfMiniGame6").value_or(""), "12");
    EXPECT_EQ(paused->bestLabel()->getString(), "12");
    EXPECT_EQ(paused->scoreLabel()->getString(), "12");
    paused->removeFromParent();

    // One below the best of 12, so the stored value stays and the two labels must differ.
    SCORE = 11;
    GameOverScene* result = end(g);
    EXPECT_EQ(NativeInterface::getScoreMiniGame(6), 12);
    EXPECT_EQ(result->bestLabel()->getString(), "12");
    EXPECT_EQ(result->scoreLabel()->getString(), "11");
}

TEST_F(ShellPopups, TheResultPopupGivesHappinessAndAnAdOnce) {
    // The result popup adds 5 to this progress. From 98 that would be 103, so the expected 100
    // also tests the upper limit.
    NativeInterface::storeProgress(3, 98);
    TestGame* g = launch(7);
    CoinCount = 4;
    GameOverScene* result = end(g, GameOverVariant::PauseStopSchedules);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getTag(), kPopupTag);
    EXPECT_EQ(result->getLocalZOrder(), kPopupZOrder);
    EXPECT_EQ(result->coinLabel()->getString(), "4");
    EXPECT_EQ(NativeInterface::GetProgress(3), 100);
    EXPECT_EQ(countSounds("effect play timer_out.mp3"), 1);
    EXPECT_TRUE(called("ads showFullScreen placement-full-screen"));
    EXPECT_FALSE(g->hud().pauseItem->isEnabled());
    EXPECT_TRUE(g->hasPopup());

    // A second end in the same run changes nothing.
    NativeInterface::storeProgress(3, 50);
    const size_t platformCalls = calls().size();
    EXPECT_EQ(g->gameOver(GameOverVariant::StopSchedules), nullptr);
    step(1);
    EXPECT_EQ(NativeInterface::GetProgress(3), 50);
    // An unchanged call count rules out a second ad and any other platform call from the repeated
    // end.
    EXPECT_EQ(calls().size(), platformCalls);
    EXPECT_EQ(countSounds("timer_out.mp3"), 1);

    // A fresh layer ends again.
    press(result->item(GameOverScene::kRetryTag));
    // The retry has replaced the layer, so the new one is fetched here and the old pointer serves
    // only for the comparison.
    TestGame* fresh = game();
    ASSERT_NE(fresh, g);
    EXPECT_NE(end(fresh), nullptr);
    // 50 + 5: the guard against a second end belongs to the layer and not to the whole session, so
    // the fresh layer gives its reward again.
    EXPECT_EQ(NativeInterface::GetProgress(3), 55);
}

TEST_F(ShellPopups, GameOverVariantsPauseAndStopAsTold) {
    struct Case {
        GameOverVariant variant;
        bool paused, schedulesKept;
    };
    const Case cases[] = {{GameOverVariant::PauseKeepSchedules, true, true},
                          {GameOverVariant::PauseStopSchedules, true, false},
                          {GameOverVariant::StopSchedules, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        TestGame* g = launch(13);
        // Due in 5 s and no frame is run before the checks, so if it is missing, the end of the
        // game removed it and it did not simply fire.
        g->scheduleOnce([](float) {}, 5, "later");
        end(g, c.variant);
        EXPECT_EQ(g->isPaused(), c.paused);
        EXPECT_EQ(g->isScheduled("later"), c.schedulesKept);
    }
}

// The way home from either popup.
struct HomeCase {
    const char* name;
    int game;
    // Becomes FlagMiniGame. When true, home goes back to the menu's own music, whatever the TV and
    // night values say.
    bool menuBase;
    int tv;
    bool night;
    std::vector<std::string> music;
};

// Each case is played twice inside one test, once from the pause popup and once from the result
// popup.
class ReturnHome : public ShellPopups, public testing::WithParamInterface<HomeCase> {};

TEST_P(ReturnHome, SubmitsRestoresTheMusicAndPops) {
    const HomeCase& c = GetParam();
    for (bool fromResult : {false, true}) {
        SCOPED_TRACE(fromResult ? "result" : "pause");
        // The fixture is rebuilt by hand for each pass, because called() searches the whole log
        // and the first pass's score submission would satisfy the second. The pairs stay balanced
        // with the SetUp and TearDown that GoogleTest makes around the test.
        TearDown();
        SetUp();
        TestGame* g = launch(c.game);
        // These globals are set after the launch, so whatever it left in them cannot decide the
        // music.
        FlagMiniGame = c.menuBase;
        CountTv = c.tv;
        IsNightView = c.night;
        isFountanSoundOn = true;
        IsFromLevelScreen = false;
        SCORE = 33;
        Node* home = fromResult ? static_cast<Node*>(end(g)->item(GameOverScene::kHomeTag))
                                : pause(g)->item(PauseScene::kHomeTag);
        step(30);
        // The mark comes after half a second of frames, so sounds made while the popup opens are
        // not taken for those of the home button.
        const size_t mark = sounds().size();
        tapOn(home);
        EXPECT_TRUE(called("games submitScore 33 game" + std::to_string(c.game)));
        std::vector<std::string> music;
        const auto all = sounds();
        for (size_t i = mark; i < all.size(); ++i)
            if (all[i].rfind("music", 0) == 0) music.push_back(all[i]);
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(IsFromLevelScreen, c.menuBase);
        EXPECT_FALSE(isFountanSoundOn);
        // Game 14 is the one that needs the banner shown again; the other games in the table must
        // not ask for it.
        EXPECT_EQ(called("ads showBanner AdMob home"), c.game == 14);
        EXPECT_EQ(countSounds("effect stopAll", mark), c.game == 2 ? 1 : 0);
        // The pop takes effect on the next frame, so the base scene is not checked before it.
        step(1);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), base);
    }
}

// The first case has a TV value of 3 and still gets the menu music, so the menu base wins. The
// night case uses 10, which counts as off, and by day two tracks play together after the stop.
INSTANTIATE_TEST_SUITE_P(
    ShellPopups, ReturnHome,
    testing::Values(
        HomeCase{"menu base", 5, true, 3, false, {"music stop", "music play minigame_bg.mp3 loop=1"}},
        HomeCase{"tv on", 14, false, 3, false, {"music play dance3.mp3 loop=1"}},
        HomeCase{"night", 2, false, 10, true, {"music stop", "music play night_bg.mp3 loop=1"}},
        HomeCase{"day", 20, false, 0, false,
                 {"music stop", "music play morning_bg.mp3 loop=1", "music play morning_birds.mp3 loop=1"}}),
    testing_support::CaseName());

TEST_F(ShellPopups, RetryFromEitherPopupFreesTheOldLayerInsideTheButton) {
    for (bool fromResult : {false, true}) {
        SCOPED_TRACE(fromResult ? "result" : "pause");
        TestGame* g = launch(20);
        SCORE = 5;
        Node* retry = fromResult ? static_cast<Node*>(end(g)->item(GameOverScene::kRetryTag))
                                 : pause(g)->item(PauseScene::kRetryTag);
        // The old layer goes away during this call, and the popup and this button with it, so
        // neither `g` nor `retry` may be used afterwards.
        press(retry);
        TestGame* fresh = game();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(findAllByType("PauseScene").size() + findAllByType("GameOverScene").size(), 0u);
        // A single child shows that the fresh layer took the old one's place and was not stacked
        // on it.
        EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 1u);
        step(5);
        // SCORE was 5 before the retry, so 0 shows both the reset and a label that follows it.
        EXPECT_EQ(fresh->hud().scoreLabel->getString(), "0");
        // The fresh layer's own pause and end work as the first one's did.
        press(pause(fresh)->item(PauseScene::kResumeTag));
        step(13);
        EXPECT_FALSE(fresh->isPaused());
    }
}

// Game 2 from both popups: the pause retry stops the effects once, the result retry does not. This
// differs from the home button, which stops them from either popup.
TEST_F(ShellPopups, OnlyThePauseRetryOfTheTowerStopsItsEffects) {
    for (bool fromResult : {false, true}) {
        TestGame* g = launch(2);
        Node* retry = fromResult ? static_cast<Node*>(end(g)->item(GameOverScene::kRetryTag))
                                 : pause(g)->item(PauseScene::kRetryTag);
        step(30);
        const size_t mark = sounds().size();
        tapOn(retry);
        EXPECT_EQ(countSounds("effect stopAll", mark), fromResult ? 0 : 1) << fromResult;
    }
}

TEST_F(ShellPopups, TheRunnerRetryReplacesTheSceneFromEitherPopup) {
    for (bool fromResult : {false, true}) {
        TestGame* g = launch(21);
        Scene* old = Director::getInstance()->getRunningScene();
        // Keeps the old scene alive for the reference count below. A count of 1 then means that
        // only the test's own reference is left, and it must be released here.
        old->retain();
        Node* retry = fromResult ? static_cast<Node*>(end(g)->item(GameOverScene::kRetryTag))
                                 : pause(g)->item(PauseScene::kRetryTag);
        press(retry);
        tapOn(retry);  // the scene changes on the next frame: a second press does nothing
        EXPECT_NE(Director::getInstance()->getRunningScene(), old);
        // Still two, so the new scene replaced the old one; a push would have made three.
        EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
        EXPECT_EQ(old->getReferenceCount(), 1u) << "popped and released";
        old->release();
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->getTag(), -1) << "a launch layer, not a retry layer";
        step(1);
    }
}

TEST_F(ShellPopups, TheColourCatchSpeedIsSetAfterAPauseRetryOnly) {
    for (bool fromResult : {false, true}) {
        TestGame* g = launch(27);
        Node* retry = fromResult ? static_cast<Node*>(end(g)->item(GameOverScene::kRetryTag))
                                 : pause(g)->item(PauseScene::kRetryTag);
        press(retry);
        // The speed is 12 after a retry from the pause popup but stays 1 after one from the result
        // popup. The two paths differ on purpose in this test, so joining them would break it.
        EXPECT_EQ(runningPhysicsSpeed(), fromResult ? 1 : 12) << fromResult;
    }
}

TEST_F(ShellPopups, AClosingPopupsButtonsDoNothing) {
    // The hint: one start, one clock.
    TestGame* g = launch(3, /*fromMenu=*/true);
    HintPopup* hint = popupOn<HintPopup>(g);
    ASSERT_NE(hint, nullptr);
    press(hint->closeItem());
    step(6);
    const float once = g->hud().percentage();
    // The popup is still shrinking after 6 of its 12 frames, so the pointer is valid and the
    // button can be called once more.
    hint->buttonCallback(hint->closeItem());
    step(6);
    EXPECT_EQ(record().count("start"), 1);
    // The clock runs for 90 s, or 5400 frames, so 6 frames take about 0.11 percent. A restart or a
    // second clock would move it away from that value.
    EXPECT_NEAR(g->hud().percentage(), once - 100.0f * 6 / (90 * 60), 0.01f);
    step(1);
    EXPECT_EQ(popupOn<HintPopup>(g), nullptr) << "gone 0.2 s after the close";

    // The pause popup: one resume; its retry and home in the shrink do nothing.
    UserDefault::getInstance().setIntegerForKey("TotaleCoins", 100);
    CoinCount = 8;
    PauseScene* paused = pause(g);
    press(paused->item(PauseScene::kResumeTag));
    EXPECT_TRUE(paused->isClosing());
    // Called directly, so the checks rest on the popup's own closing state and not on whether a
    // touch would still reach the buttons.
    paused->buttonCallback(paused->item(PauseScene::kResumeTag));
    paused->buttonCallback(paused->item(PauseScene::kRetryTag));
    paused->buttonCallback(paused->item(PauseScene::kHomeTag));
    step(13);
    EXPECT_EQ(record().count("resume"), 1);
    // A retry or home accepted during the shrink would have paid the 8 coins and given 108.
    EXPECT_EQ(NativeInterface::GetCoins(), 100);
    EXPECT_EQ(game(), g);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_EQ(popupOn<PauseScene>(g), nullptr);
}

TEST_F(ShellPopups, TheTilesRestartAfterTheResumeTheOthersBefore) {
    for (int n : {14, 13}) {
        TestGame* g = launch(n);
        MiniGameShell::pauseThreeLevels(g);
        MiniGameShell::startAfterHint(g);
        // Needed before back(), which is undefined on an empty vector.
        ASSERT_FALSE(record().steps.empty());
        // The last recorded step notes whether the layer was still paused when the game restarted:
        // no for 14, which is resumed first, and yes for 13, which restarts before its resume.
        EXPECT_EQ(record().steps.back().layerPaused, n != 14) << n;
    }
}

TEST_F(ShellPopups, TheHintsClockWaitsUnderAHintBuiltWithTheLayer) {
    TestGame* g = launch(19, /*fromMenu=*/true);
    HintPopup* hint = popupOn<HintPopup>(g);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(g->isPaused());
    EXPECT_FALSE(hint->isPaused());
    EXPECT_FALSE(g->hud().timerBar->isPaused());
    EXPECT_FALSE(g->hasPopup()) << "the game takes taps under it";
    // Ten seconds without closing the hint. The bar must stay full, and the next check shows that
    // its clock was never started, rather than started and paused.
    step(600);
    EXPECT_EQ(g->hud().percentage(), 100);
    EXPECT_EQ(g->hud().timerBar->getNumberOfRunningActions(), 0u);
    press(hint->closeItem());
    // The clock of this game lasts 70 s, so 4200 frames after the close bring it exactly to its
    // end.
    step(70 * 60);
    EXPECT_EQ(g->hud().percentage(), 0);

    // Without the hint the build starts the clock itself.
    TestGame* again = launch(19);
    EXPECT_EQ(popupOn<HintPopup>(again), nullptr);
    step(70 * 60);
    EXPECT_EQ(again->hud().percentage(), 0);
}

TEST_F(ShellPopups, AFormAHintPausesTheGameAndItsTouches) {
    TestGame* g = launch(22, /*fromMenu=*/true);
    step(4);
    EXPECT_FALSE(g->hasPopup());
    EXPECT_FALSE(g->isPaused());
    // The hint arrives on the fifth frame after the launch. The four frames before must leave the
    // game running and free of popups.
    step(1);
    HintPopup* hint = popupOn<HintPopup>(g);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(g->hasPopup());
    EXPECT_TRUE(g->isPaused());
    EXPECT_TRUE(g->hud().pauseMenu->isPaused());
    EXPECT_EQ(hint->content()->getScale(), 0) << "it opens from nothing";
    // Just over half a second, after which the opening has finished and the content is at full
    // size.
    step(31);
    EXPECT_EQ(hint->content()->getScale(), 1);
}

TEST_F(ShellPopups, AHomePressedTwiceInOneFrameLeavesOnce) {
    for (bool fromResult : {false, true}) {
        SCOPED_TRACE(fromResult ? "result" : "pause");
        UserDefault::getInstance().setIntegerForKey("TotaleCoins", 100);
        TestGame* g = launch(9);
        CoinCount = 6;
        const size_t before = calls().size();
        if (fromResult) {
            GameOverScene* result = end(g);
            // Two direct calls with no frame between them: the scene has not been popped yet, so
            // the popup itself has to refuse the second.
            result->menuHomeCallback(result->item(GameOverScene::kHomeTag));
            result->menuHomeCallback(result->item(GameOverScene::kHomeTag));
        } else {
            PauseScene* paused = pause(g);
            paused->buttonCallback(paused->item(PauseScene::kHomeTag));
            paused->buttonCallback(paused->item(PauseScene::kHomeTag));
        }
        step(1);
        // One payment of 6; a repeated one would give 112.
        EXPECT_EQ(NativeInterface::GetCoins(), 106);
        int submitted = 0;
        const auto all = calls();
        // The log is not cleared between the two passes, so the count starts at the mark taken in
        // this one.
        for (size_t i = before; i < all.size(); ++i) submitted += all[i].find("submitScore") != std::string::npos;
        EXPECT_EQ(submitted, 1);
        // The stack holds two scenes, so a second pop would be asked to remove the last one, and
        // that is what this message would report.
        EXPECT_FALSE(logged("only one scene left")) << "one pop";
    }
}

}  // namespace
