// The catalogue as one table over the menu's entries, and each game's row
// driving the shell on a stand-in game: the hint in its form, the start and
// resume steps, the retry in its form.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "ShellFixture.h"

using namespace eng;
using namespace shell_test;

namespace {

struct Row {
    int n;
    const char* title;
    const char* hint;
    HintForm form;
};

using H = HintForm;
// Titles are compared whole, including leading spaces and line breaks. Lookups use the number in
// the row, not its position.
const Row kRows[] = {
    {1, "2048", "2048_hint.png", H::A},
    {2, "Bella Builder", "bellla_the_bulider_hint.png", H::BDelayed},
    {3, "Coloring Cat", "coloring_cat_hint.png", H::BAtOnce},
    {4, "Connect Lola", "connect_lola_hint.png", H::A},
    {5, "Rozavo Zazaz", "hintdancer_doded.png", H::A},
    {6, "Fart Doded Fart", "fart_doded_fart.png", H::A},
    {7, "Feed the Boo", "feed_the_boo_hint.png", H::BAtOnce},
    {8, "Fishing Fun", "fishing_fun.png", H::BAtOnce},
    {9, "Fruit Ninja", "hintfruit_ninja.png", H::BAtOnce},
    {10, "Hungry Kitten", "hugry_kitten_hint.png", H::A},
    {11, "Hunter Charlie", "hunter_charlie.png", H::A},
    {12, "Jigsaw", "jigsaw_hint.png", H::A},
    {13, "Jump Doded Jump", "jump_doded_jump_hint.png", H::A},
    {14, "Jumper Jack", "jumper_jack_hint.png", H::BAtOnce},
    {15, "Jumper Lucy", "jumper_lucy_hint.png", H::A},
    {16, "Daz Idi Voz", "kit_kat_koe.png", H::A},
    {17, "Leo d Juicer", "leo_d_juicer_hint.png", H::BAtOnce},
    {18, "Math Meow", "hintmath_meow.png", H::A},
    {19, "Memory Fun", "hintmemory_fun.png", H::BAtOnce},
    {20, "Milk The Moo", "hintmilk_the_moo.png", H::A},
    {21, "Oliver Rush", "oliver_rush.png", H::A},
    {22, "Pop The Ballon", "pop_the_ballon.png", H::A},
    {23, "  Save \n The Sophie", "save_the_sophie_hint.png", H::A},
    {24, "Space Shooter", "space_shooter_hint.png", H::A},
    {25, "Stick Cat", "hintstick_cat.png", H::A},
    {26, "Tap The Lily", "tap_the_lily.png", H::A},
    {27, "Three Tigger", "three_tigger.png", H::A},
    {28, "  Whack \n The Molly", "whake_the_molly_hint.png", H::BDelayed},
    {29, "Car Racing", "car_race.png", H::BDelayed},
    {30, "Hunted Harley", "hunted_harley.png", H::BAtOnce},
};

TEST(MiniGameCatalogTable, EveryEntryOfTheMenuAndNothingAround) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.n);
        const MiniGameEntry* entry = MiniGameCatalog::entry(row.n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->number, row.n);
        EXPECT_EQ(MiniGameCatalog::menuTitle(row.n), row.title);
        EXPECT_STREQ(entry->hintPicture, row.hint);
        EXPECT_EQ(entry->hintForm, row.form);
        // Game 21 alone is retried by a new scene; the retry part of CatalogueRow branches on the
        // same number.
        EXPECT_EQ(entry->retryForm, row.n == 21 ? RetryForm::Scene : RetryForm::Layer);
        EXPECT_EQ(MiniGameCatalog::iconPicture(row.n), "icon_" + std::to_string(row.n) + ".png");
        EXPECT_EQ(MiniGameCatalog::leaderboard(row.n), "game" + std::to_string(row.n));
    }
    // Indexed by n - 31, so 31 is "Dentist" and 34 is "Fever". These four have a title and an icon
    // but no entry.
    const char* hospital[] = {"Dentist", "Tail Care", "X-ray", "Fever"};
    for (int n = 31; n <= 34; ++n) {
        EXPECT_EQ(MiniGameCatalog::entry(n), nullptr) << n;
        EXPECT_EQ(MiniGameCatalog::menuTitle(n), hospital[n - 31]);
        EXPECT_EQ(MiniGameCatalog::iconPicture(n), "icon_" + std::to_string(n) + ".png");
    }
    // Only the dream runner's leaderboard lies beyond the games.
    EXPECT_EQ(MiniGameCatalog::leaderboard(31), "game31");
    // 0 and 35 are the neighbours of the titled range 1 to 34. Outside it the lookups answer with
    // null or an empty string.
    for (int n : {0, -1, 35}) {
        EXPECT_EQ(MiniGameCatalog::entry(n), nullptr) << n;
        EXPECT_EQ(MiniGameCatalog::menuTitle(n), "") << n;
        EXPECT_EQ(MiniGameCatalog::leaderboard(n), "") << n;
    }
    EXPECT_EQ(MiniGameCatalog::leaderboard(32), "");
}

// What the hint's close starts and the pause's resume sets, by number.
struct Steps {
    // Zero stands for a game without a clock, whose timer bar must be null.
    float timerSeconds = 0;
    bool update = false;
    // Zero means no speed of the game's own: the test then expects 1 where the scene has a physics
    // world and -1 where it has none.
    float resumeSpeed = 0;
};
Steps stepsOf(int n) {
    switch (n) {
        case 3: case 7: case 17: case 30: return {90, false, 0};
        case 8: return {90, true, 0};
        case 19: return {70, false, 0};
        case 29: return {0, true, 0};
        case 21: return {0, false, 11};
        case 27: return {0, false, 12};
        default: return {};
    }
}

class CatalogueRow : public ShellFixture, public testing::WithParamInterface<Row> {
protected:
    // The hint of the game's form, found where the form puts it.
    HintPopup* awaitHint(TestGame* g, HintForm form) {
        // This hint is built together with the layer, and entering the scene resumes the layer
        // afterwards, so the game is not paused beneath it.
        if (form == HintForm::BAtOnce) {
            EXPECT_FALSE(g->isPaused()) << "the scene's entry resumed it";
        } else {
            // launch() has already run one frame. Four more make five, and the sixth completes 0.1
            // s at 60 frames a second.
            step(4);
            EXPECT_EQ(popupOn<HintPopup>(g), nullptr) << "not before 0.1 s";
            step(1);
            EXPECT_TRUE(g->isPaused());
        }
        HintPopup* hint = popupOn<HintPopup>(g);
        if (!hint) return nullptr;
        EXPECT_EQ(hint->getLocalZOrder(), form == HintForm::A ? 5000 : 9999);
        // Form A carries the popup tag, and hasPopup() is expected to follow it. The two B forms
        // lie higher, at 9999, without the tag, so hasPopup() stays false under them.
        EXPECT_EQ(hint->getTag() == kPopupTag, form == HintForm::A);
        EXPECT_EQ(g->hasPopup(), form == HintForm::A);
        return hint;
    }
};

TEST_P(CatalogueRow, DrivesHintStartResumeAndRetry) {
    const Row& row = GetParam();
    const Steps expected = stepsOf(row.n);
    // fromMenu raises IsFromLevelScreen. Closing the hint must clear it, and the retry further
    // down must then bring no second hint.
    TestGame* g = launch(row.n, /*fromMenu=*/true);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(isMiniGamePlay);
    EXPECT_EQ(WhichGameMiniGame, row.n);
    EXPECT_EQ(g->hud().timerBar != nullptr, expected.timerSeconds > 0);

    HintPopup* hint = awaitHint(g, row.form);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->picture(), nullptr);
    EXPECT_EQ(hint->picture()->getFileName(), row.hint);
    step(10);
    EXPECT_EQ(g->hud().percentage(), 100) << "no clock under the hint";
    EXPECT_EQ(record().count("start"), 0);

    // press() lets 30 frames pass before it taps, so the popup has finished opening.
    press(hint->closeItem());
    EXPECT_FALSE(IsFromLevelScreen);
    EXPECT_FALSE(g->isPaused());
    ASSERT_EQ(record().count("start"), 1);
    // Under a hint built with the layer the game runs; under the others the
    // start step finds it paused.
    EXPECT_EQ(record().steps[0].layerPaused, row.form != HintForm::BAtOnce);
    auto* scheduler = Director::getInstance()->getScheduler();
    EXPECT_EQ(scheduler->isUpdateScheduled(g), expected.update);
    if (expected.timerSeconds > 0) {
        // 90 s are 5400 frames and 70 s are 4200. The bar must still show something two frames
        // before the end and be empty at the end, which pins the start of the clock to the hint's
        // close.
        const int frames = static_cast<int>(expected.timerSeconds * 60);
        step(frames - 2);
        EXPECT_GT(g->hud().percentage(), 0);
        step(2);
        EXPECT_EQ(g->hud().percentage(), 0);
    }
    // Gives the closed hint its frames to leave before the pause popup is opened on the same
    // layer.
    step(12);
    EXPECT_EQ(popupOn<HintPopup>(g), nullptr);

    // Pause, resume: the speed first, then the game's own step.
    PauseScene* paused = pause(g);
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(g->isPaused());
    press(paused->item(PauseScene::kResumeTag));
    ASSERT_EQ(record().count("resume"), 1);
    // The layer has to be running again before the game's own resume step is called.
    EXPECT_FALSE(record().steps.back().layerPaused);
    // Games 14, 21 and 27 are the ones makeTestScene gives a physics world. Game 14 keeps the
    // default 1, while 21 and 27 expect 11 and 12; -1 is what runningPhysicsSpeed returns without
    // a world.
    const float defaultSpeed = row.n == 14 || row.n == 21 || row.n == 27 ? 1 : -1;
    EXPECT_EQ(record().steps.back().physicsSpeed, expected.resumeSpeed > 0 ? expected.resumeSpeed : defaultSpeed);

    // Retry in the game's form; the hint is not shown again.
    step(12);
    Scene* scene = Director::getInstance()->getRunningScene();
    // Taken just before the retry, so the check below counts the retry's build alone.
    const int builds = record().builds;
    press(pause(g)->item(PauseScene::kRetryTag));
    step(1);
    EXPECT_EQ(record().builds, builds + 1);
    TestGame* fresh = game();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 2u);
    // A scene retry swaps the running scene, a layer retry puts the new layer into the old one.
    // The stack stays at two either way: the base and the game.
    if (row.n == 21) {
        EXPECT_NE(Director::getInstance()->getRunningScene(), scene);
    } else {
        EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
        EXPECT_EQ(fresh->getTag(), kPopupTag);
        EXPECT_EQ(fresh->getLocalZOrder(), kPopupZOrder);
        EXPECT_EQ(scene->getChildrenCount(), 1u) << "the old layer is gone";
    }
    // Eleven frames after the retry are more than the 0.1 s of a delayed hint, so one on its way
    // would have appeared.
    step(10);
    EXPECT_EQ(popupOn<HintPopup>(fresh), nullptr);
    EXPECT_EQ(record().count("start"), 1);
}

INSTANTIATE_TEST_SUITE_P(MiniGameCatalog, CatalogueRow, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return "game" + std::to_string(info.param.n); });

// A popup over a layer whose number is outside the table.
class OutsideTheTable : public ShellFixture, public testing::WithParamInterface<int> {};

TEST_P(OutsideTheTable, ARetryOnlyPaysAndNothingIsSubmitted) {
    const int n = GetParam();
    runEmptyScene();
    Scene* scene = Director::getInstance()->getRunningScene();
    TestGame::nextNumber() = n;
    WhichGameMiniGame = n;
    // Created by hand, because the catalogue has no entry from which to launch these numbers.
    TestGame* g = TestGame::create();
    scene->addChild(g);
    step(1);
    const int builds = record().builds;
    const int before = NativeInterface::GetCoins();
    // This popup is not added to a parent: it is made for its picture lookup and the log line
    // alone.
    HintPopup* hint = HintPopup::create();
    EXPECT_EQ(hint->picture(), nullptr);
    EXPECT_TRUE(logged("no hint picture for mini-game " + std::to_string(n)));

    // Each retry pays the CoinCount of its moment: 7 from the pause popup, then 5 from the result,
    // 12 together. With no entry to build from, the layer stays and the build count does not move.
    CoinCount = 7;
    press(pause(g)->item(PauseScene::kRetryTag));
    CoinCount = 5;
    Layer* result = g->gameOver(GameOverVariant::PauseKeepSchedules);
    ASSERT_NE(result, nullptr);
    press(static_cast<GameOverScene*>(result)->item(GameOverScene::kRetryTag));
    step(1);
    EXPECT_EQ(NativeInterface::GetCoins(), before + 12);
    EXPECT_EQ(record().builds, builds);
    EXPECT_EQ(game(), g) << "the old layer stays";

    // Home submits only for the dream runner's number.
    testing_support::EngineFixture::tapOn(static_cast<GameOverScene*>(result)->item(GameOverScene::kHomeTag));
    bool submitted = false;
    // Collects over the whole call list, since the submit need not be the last call.
    for (const std::string& c : calls()) submitted |= c.find("submitScore") != std::string::npos;
    EXPECT_EQ(submitted, n == 31);
}

// 31 has a leaderboard but no entry, while 0 and 35 have neither.
INSTANTIATE_TEST_SUITE_P(MiniGameCatalog, OutsideTheTable, testing::Values(0, 31, 35));

}  // namespace
