/*
 * Takes the application through launch, background, return and kill, and checks what ends up on
 * disk and in the globals. launch() builds and starts an application. restart() plays the part of
 * a killed process, so a value seen after restart() and launch() must have been flushed earlier
 * and loaded again. persisted() shows what has reached the disk, and a pending count of 0 shows
 * that no write is still waiting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "CaseName.h"
#include "GameFixture.h"
#include "core/GameApplication.h"
#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/storage/UserDefault.h"

using namespace testing_support;
using eng::Director;
using eng::UserDefault;

namespace {

class GameApplicationTest : public GameFixture {
protected:
    // Start-up is what is tested here: it sets the wide-screen globals itself.
    GameApplicationTest() : GameFixture(Start::BeforeStartUp) {}
    // The application is destroyed before the base fixture takes down what it runs on.
    void TearDown() override {
        app.reset();
        GameFixture::TearDown();
    }

    // The context attributes are set before start-up, where the view may be created. A failed
    // ASSERT leaves this helper but not the test that called it.
    void launch() {
        app = std::make_unique<GameApplication>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    // A new process on the same data folder: unflushed writes and globals gone.
    void restart() {
        // The old application has to go first, so that it does not live on into the new process
        // state.
        app.reset();
        restartProcess();
    }
    // Empty when the key has not reached the disk, which keeps a missing key apart from a stored
    // "0" or "false".
    std::optional<std::string> persisted(const std::string& key) {
        return UserDefault::getInstance().persistedValue(key);
    }

    std::unique_ptr<GameApplication> app;
};

TEST_F(GameApplicationTest, FirstLaunchWritesTheFirstRunValues) {
    // Shows that the 100 coins found later come from the launch and were not there before.
    ASSERT_EQ(NativeInterface::GetCoins(), 0);
    launch();

    // What a new process reads: all of it is flushed.
    const std::pair<const char*, const char*> onDisk[] = {
        {"TotaleCoins", "100"},        {"progressStatusOfLavel4", "50"}, {"CountTv", "1"},
        {"Mobile", "1"},               {"Music", "1"},                   {"IsMobile1", "true"},
        {"IsMusic1", "true"},          {"IsCatPurchased1", "true"},      {"IsPupilPurchased1", "true"},
        {"IsTopPurchased1", "true"},   {"IsLampBed", "false"},           {"IsWindow", "false"},
        {"IslightBath", "false"},      {"IsKitchen", "false"},           {"IsLampLiving", "false"},
        {"IsWindowLiving", "false"},   {"IasAppLoadeFirstTime", "true"}, {"isInBackground", "true"},
    };
    for (const auto& [key, value] : onDisk) EXPECT_EQ(persisted(key), value) << key;
    // Compared as a number, so the test does not depend on how a float is written as text. The
    // next line shows that it is on disk.
    EXPECT_FLOAT_EQ(UserDefault::getInstance().getFloatForKey("ScaleRatio"), 1.0f);
    EXPECT_TRUE(persisted("ScaleRatio").has_value());
    // These keys must stay unwritten; of the four progress values, level 4 is the one that gets a
    // stored start.
    for (const char* unset : {"progressStatusOfLavel1", "progressStatusOfLavel2", "progressStatusOfLavel3",
                              "IsMobile2", "IsTopPurchased2"})
        EXPECT_FALSE(persisted(unset).has_value()) << unset;
    EXPECT_EQ(UserDefault::getInstance().getPendingCount(), 0u);

    EXPECT_EQ(CountTv, 1);
    EXPECT_EQ(WhichCat, 1);
    EXPECT_EQ(TopNo, 0);
    EXPECT_EQ(PupilsNo, 1);
    EXPECT_TRUE(isIphone);
    EXPECT_FLOAT_EQ(I5Width, 44.0f);

    // No host view: the game makes its own, at the host's default size.
    auto* director = Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getTitle(), "Zintarobelle");
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), eng::GLView::getDefaultFrameSize());
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), eng::Size(1024, 768));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());

    step(1);
    EXPECT_NE(findByName("lavelScreen"), nullptr);
}

TEST_F(GameApplicationTest, SecondLaunchRewritesNoDefault) {
    launch();
    // Uses up the 100 starting coins and takes progress from 50 to 5. A stored 0 must count as a
    // value: if it were taken for a missing one, the next launch would hand out 100 again.
    NativeInterface::DeductCoins(100);
    NativeInterface::DecreaseProgress(4, 45);
    auto& store = UserDefault::getInstance();
    store.setIntegerForKey("CountTv", 10);
    store.setIntegerForKey("Mobile", 3);
    store.setBoolForKey("IsLampBed", true);
    store.setIntegerForKey("CatTop", 7);
    store.setIntegerForKey("WhichCat", 4);
    store.setIntegerForKey("CatPupil", 9);
    // restart() drops writes that were not flushed, so without this the new values would be lost.
    store.flush();

    restart();
    launch();

    EXPECT_EQ(NativeInterface::GetCoins(), 0);
    EXPECT_EQ(NativeInterface::GetProgress(4), 5);
    EXPECT_EQ(persisted("CountTv"), "10");
    EXPECT_EQ(persisted("Mobile"), "3");
    EXPECT_EQ(persisted("IsLampBed"), "true");
    EXPECT_EQ(CountTv, 10);
    // The key and the global have different names here: CatTop is loaded into TopNo, and CatPupil
    // into PupilsNo.
    EXPECT_EQ(TopNo, 7);
    EXPECT_EQ(WhichCat, 4);
    EXPECT_EQ(PupilsNo, 9);
}

TEST_F(GameApplicationTest, DefaultsAreOnDiskBeforeTheFirstRunMarker) {
    // A kill right after the defaults' flush, before the marker is written.
    GameApplication::writeFirstRunDefaults();
    EXPECT_EQ(persisted("TotaleCoins"), "100");
    EXPECT_EQ(persisted("progressStatusOfLavel4"), "50");
    EXPECT_FALSE(persisted("IasAppLoadeFirstTime").has_value());

    restart();
    // The marker decides what counts as a first run. As it goes to disk after the defaults, a kill
    // between the two just makes the next launch write them again, and a marker on disk means that
    // the defaults are there too.
    EXPECT_TRUE(GameApplication::isFirstRun());
    launch();
    EXPECT_EQ(NativeInterface::GetCoins(), 100);
    EXPECT_EQ(persisted("IasAppLoadeFirstTime"), "true");
}

struct WindowCase {
    const char* name;
    float width, height;
    eng::Size design;
};

class DesignSpace : public GameApplicationTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(DesignSpace, FollowsTheWindowShape) {
    const WindowCase& c = GetParam();
    // The view is in place before launch(), so start-up must keep it and not create its own.
    auto* host = eng::GLView::create("host", int(c.width), int(c.height));
    Director::getInstance()->setOpenGLView(host);
    launch();
    auto* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view, host);
    // The design space is 1024x768 when the window is wider than high, as with 1280x720, and
    // 768x1024 otherwise.
    EXPECT_EQ(view->getDesignResolutionSize(), c.design);
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::EXACT_FIT);
    EXPECT_TRUE(isIphone);
    EXPECT_FLOAT_EQ(I5Width, 44.0f);
}

INSTANTIATE_TEST_SUITE_P(GameApplicationTest, DesignSpace,
                         testing::Values(WindowCase{"wide 1280x720", 1280, 720, {1024, 768}},
                                         WindowCase{"tall 600x800", 600, 800, {768, 1024}},
                                         // square counts as not wider
                                         WindowCase{"square 800x800", 800, 800, {768, 1024}}),
                         testing_support::CaseName());

TEST_F(GameApplicationTest, BackgroundStoresTheLocalTimeAndTheInventories) {
    launch();
    std::time_t t = 0;
    ASSERT_TRUE(eng::WallClock::parseLocalTime("2026-03-14 15:09:26", t));
    eng::WallClock::getInstance().setFixed(t);
    // The first launch already stored true. Setting it to false here makes the later check prove
    // that going to the background writes it.
    UserDefault::getInstance().setBoolForKey("isInBackground", false);
    UserDefault::getInstance().flush();

    bottleCounter[3] = 2;
    bottleValue[3][0] = 25;  // the all-needs amount
    bottleValue[3][4] = 6;
    bottleCounter[15] = 1;
    bottleValue[15][0] = 9;
    foodCounter[60] = 4;
    foodValue[60][1] = 3;
    foodValue[60][4] = 7;
    foodCounter[1] = 0;
    foodValue[1][2] = 12;  // a value row without items is kept

    app->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimationRunning());
    EXPECT_EQ(sounds().back(), "music pause");
    EXPECT_EQ(UserDefault::getInstance().getPendingCount(), 0u);

    // Plain numbers without padding: 9 minutes is "9", not "09". Months count from 1, so March is
    // "3".
    const std::pair<const char*, const char*> timeKeys[] = {
        {"yearForLife", "2026"}, {"monthForLife", "3"},    {"dayForLife", "14"},
        {"hourForLife", "15"},   {"minutesForLife", "9"}, {"secondsForLife", "26"},
    };
    for (const auto& [key, value] : timeKeys) EXPECT_EQ(persisted(key), value) << key;
    EXPECT_EQ(persisted("isInBackground"), "true");

    // A second trip without a panel in between keeps only the later time.
    eng::WallClock::getInstance().advance(3600 * 10 + 61);
    app->applicationWillEnterForeground();
    app->applicationDidEnterBackground();
    // 15:09:26 plus 10 h 1 min 1 s passes midnight and gives 01:10:27 on the 15th.
    EXPECT_EQ(persisted("dayForLife"), "15");
    EXPECT_EQ(persisted("hourForLife"), "1");
    EXPECT_EQ(persisted("minutesForLife"), "10");
    EXPECT_EQ(persisted("secondsForLife"), "27");

    // The new process starts with empty inventories, so the amounts below can come from nowhere
    // but the disk.
    restart();
    launch();
    EXPECT_EQ(bottleCounter[3], 2);
    EXPECT_EQ(bottleValue[3][0], 25);
    EXPECT_EQ(bottleValue[3][4], 6);
    EXPECT_EQ(bottleCounter[15], 1);
    EXPECT_EQ(bottleValue[15][0], 9);
    EXPECT_EQ(foodCounter[60], 4);
    EXPECT_EQ(foodValue[60][1], 3);
    EXPECT_EQ(foodValue[60][4], 7);
    EXPECT_EQ(foodCounter[1], 0);
    EXPECT_EQ(foodValue[1][2], 12);
}

TEST_F(GameApplicationTest, ForegroundOnlyResumesTheLoopAndTheMusic) {
    launch();
    app->applicationDidEnterBackground();
    // Counted after the trip to the background, which flushes on its own. Coming back must add no
    // flush and leave no write pending.
    int flushes = UserDefault::getInstance().getFlushCount();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimationRunning());
    EXPECT_EQ(sounds().back(), "music resume");
    EXPECT_EQ(UserDefault::getInstance().getFlushCount(), flushes);
    EXPECT_EQ(UserDefault::getInstance().getPendingCount(), 0u);
}

TEST_F(GameApplicationTest, InventoriesNeedTheBackgroundButCoinsDoNot) {
    launch();
    // These are written straight into the globals and stay in memory until the game goes to the
    // background, while the coin and progress calls below store their result themselves.
    foodCounter[5] = 3;
    foodValue[5][2] = 10;
    bottleCounter[2] = 1;
    NativeInterface::AddCoins(25);
    NativeInterface::IncreaseProgress(2, 40);

    restart();  // killed while in the foreground
    launch();
    EXPECT_EQ(foodCounter[5], 0);
    EXPECT_EQ(foodValue[5][2], 0);
    EXPECT_EQ(bottleCounter[2], 0);
    // The 100 from the first launch plus 25. Level 2 has no stored start, so its progress is 0 +
    // 40.
    EXPECT_EQ(NativeInterface::GetCoins(), 125);
    EXPECT_EQ(NativeInterface::GetProgress(2), 40);
}

TEST_F(GameApplicationTest, HolderKeepsOneApplication) {
    GameApplication* first = GameApplication::createInHolder();
    EXPECT_EQ(GameApplication::held(), first);
    EXPECT_EQ(eng::Application::getInstance(), first);
    GameApplication* second = GameApplication::createInHolder();
    // The holder and the engine's instance must both name the second application, so giving up the
    // first must not clear what the second has set.
    EXPECT_EQ(GameApplication::held(), second);
    EXPECT_EQ(eng::Application::getInstance(), second);
    EXPECT_TRUE(logged("main: game application created"));
    GameApplication::releaseHolder();
    EXPECT_EQ(GameApplication::held(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

TEST_F(GameApplicationTest, StoredChoicesAndCountsOutsideTheirListsFallBack) {
    struct Case {
        const char* key;
        int stored;
        // Points at the global the key is loaded into, so it can be read after launch() has filled
        // it.
        const int32_t* global;
        int loaded;
    };
    // Mostly pairs around a limit: CountTv keeps 10 but turns 11 into 0, and CatTop keeps 30 but
    // not 31. The cat, pupil, mobile and music choices fall back to 1, the others to 0. An item
    // count has no upper limit here, so INT_MAX is kept while negative counts become 0.
    const Case cases[] = {
        {"CountTv", 11, &CountTv, 0},          {"CountTv", 10, &CountTv, 10},
        {"CatTop", 31, &TopNo, 0},             {"CatTop", 30, &TopNo, 30},
        {"WhichCat", 0, &WhichCat, 1},         {"WhichCat", 11, &WhichCat, 11},
        {"CatPupil", INT_MIN, &PupilsNo, 1},   {"CatPupil", 10, &PupilsNo, 10},
        {"Mobile", 6, &WhichMobile, 1},        {"Music", -5, &WhichMusic, 1},
        {"Mobile", 5, &WhichMobile, 5},        {"foodCounter3", -2, &foodCounter[3], 0},
        {"bottleCounter15", INT_MIN, &bottleCounter[15], 0},
        {"foodCounter60", INT_MAX, &foodCounter[60], INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        restart();
        auto& store = UserDefault::getInstance();
        // With the marker set, launch() skips the first-run defaults, which would otherwise
        // replace a stored value such as Mobile.
        store.setBoolForKey("IasAppLoadeFirstTime", true);
        store.setIntegerForKey(c.key, c.stored);
        store.flush();
        eng::LogSink::getInstance().clear();
        launch();
        EXPECT_EQ(*c.global, c.loaded);
        // A log line is expected exactly when the value was replaced. It is looked up by key,
        // since values from earlier cases are still on disk.
        EXPECT_EQ(logged(std::string("settings: ") + c.key + " = "), c.loaded != c.stored);
    }
}

}  // namespace
