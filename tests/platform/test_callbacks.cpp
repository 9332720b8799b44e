/*
 * Checks that ad events, host results and alert dismissals raised at arbitrary moments reach their
 * receivers only when the director runs a frame. The tests raise events, assert that nothing has
 * arrived yet, step one frame and compare what came through and in which order. The director,
 * recorder and log are process-wide, so the fixture resets them around each test. Listeners are
 * raw pointers to objects the tests own, so they must be unregistered before those objects die.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "platform/Ads.h"
#include "platform/NativeAlert.h"
#include "platform/NativeCallbacks.h"
#include "platform/PlatformRecorder.h"

using namespace eng;
using namespace platform;

namespace {

class CallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        Director::reset();
        PlatformRecorder::getInstance().reset();
    }
    void TearDown() override {
        // Test locals are already destroyed at this point. The reset also drops registered
        // listeners, so a pointer left behind does not reach the next test.
        PlatformRecorder::getInstance().reset();
        Director::reset();
        AutoreleasePool::getInstance().drain();
        LogSink::getInstance().setEchoToStderr(true);
    }
    static void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }
    // Returns a reference to the live list, so later calls show up in it; copy it to compare
    // before and after.
    static const std::vector<std::string>& calls() { return PlatformRecorder::getInstance().calls(); }
};

// Both interfaces write into the one list, so it shows the order of events across the two
// networks, not just within each.
struct Popup : AdMobListener, ChartboostListener {
    std::vector<std::string> got;
    void adViewDidDismissScreen(const std::string& name) override { got.push_back("admob dismissed " + name); }
    void adViewDidReceiveAd(const std::string& name) override { got.push_back("admob received " + name); }
    void onChartboostClose(const std::string& location) override { got.push_back("cb closed " + location); }
    void onChartboostReward(const std::string& location, int reward) override {
        got.push_back("cb reward " + location + " " + std::to_string(reward));
    }
};

TEST_F(CallbackTest, AdCallbacksArriveAtTheNextFrameStart) {
    Popup popup;
    Ads::setAdMobListener(&popup);
    Ads::setChartboostListener(&popup);
    // Two networks are mixed on purpose: the expected list follows the order of firing, so
    // delivery may not group events by network.
    Ads::fireAdMob(Ads::AdMobEvent::Dismissed, "gameover");
    Ads::fireChartboost(Ads::ChartboostEvent::Reward, "Default", 50);
    Ads::fireChartboost(Ads::ChartboostEvent::Closed, "Default");
    EXPECT_TRUE(popup.got.empty());  // never inside the call
    frame();
    EXPECT_EQ(popup.got, (std::vector<std::string>{"admob dismissed gameover", "cb reward Default 50",
                                                   "cb closed Default"}));
    // A second frame must add nothing, which shows that delivered events leave the queue: the
    // count stays at 3.
    frame();
    EXPECT_EQ(popup.got.size(), 3u);
    Ads::removeAdMobListener();
    Ads::removeChartboostListener();
}

TEST_F(CallbackTest, NoCallbackAfterTheListenerIsRemovedOrReplaced) {
    // Heap-allocated so that it can be destroyed while its events are still waiting for the frame.
    auto gone = std::make_unique<Popup>();
    Popup next;
    Ads::setAdMobListener(gone.get());
    Ads::setChartboostListener(gone.get());
    // Both events are queued while the old popup is registered. One listener is then removed and
    // the other replaced, so each way of losing a listener is covered.
    Ads::fireAdMob(Ads::AdMobEvent::Dismissed, "gameover");
    Ads::fireChartboost(Ads::ChartboostEvent::Closed, "Default");
    Ads::removeAdMobListener();
    Ads::setChartboostListener(&next);  // a callback meant for the old popup is not the new one's
    gone.reset();                       // ASan would catch a late delivery here
    frame();
    EXPECT_TRUE(next.got.empty());

    // Listeners removed by a reset are just as final.
    Ads::setAdMobListener(&next);
    Ads::fireAdMob(Ads::AdMobEvent::Received, "gameover");
    // The reset falls between firing and the frame, so it must cancel an event that is already
    // queued as well as clear the pointer.
    PlatformRecorder::getInstance().reset();
    frame();
    EXPECT_TRUE(next.got.empty());
    EXPECT_EQ(Ads::getAdMobListener(), nullptr);
}

TEST_F(CallbackTest, VideoNetworksAnswerAvailabilityAndRecordTheirCalls) {
    Popup popup;
    Ads::setChartboostListener(&popup);
    EXPECT_FALSE(Ads::isChartboostAvailable("Default"));
    EXPECT_FALSE(Ads::isAdMobAvailable("gameover"));
    Ads::cacheAdMob("gameover");
    Ads::setAdMobAvailable("gameover", true);
    EXPECT_TRUE(Ads::isAdMobAvailable("gameover"));
    EXPECT_FALSE(Ads::isAdMobAvailable("other"));
    Ads::setChartboostAvailable("Default", true);
    // With this on, showing the ad raises the closed event by itself, and the next frame delivers
    // it without an explicit fire call.
    Ads::setAutoComplete(true);
    Ads::showChartboost("Default");
    frame();
    EXPECT_EQ(popup.got, (std::vector<std::string>{"cb closed Default"}));
    // Queries are recorded even when they answer false, while the setters for availability and
    // auto-completion leave no line. The order is that of the calls above.
    const std::vector<std::string> expected = {
        "chartboost setListener",         "chartboost isAvailable Default", "admob isAvailable gameover",
        "admob cache gameover",           "admob isAvailable gameover",     "admob isAvailable other",
        "chartboost show Default",
    };
    EXPECT_EQ(calls(), expected);
    Ads::removeChartboostListener();
}

TEST_F(CallbackTest, HostCallbacksRunOnTheEngineThread) {
    std::thread host([] {
        NativeCallbacks::nativeImageDownloaded(true);
        NativeCallbacks::nativeImageDownloaded(false);
    });
    // Joining first guarantees that both calls have finished before this thread reads the list, so
    // an empty list means deferred work and not a slow thread.
    host.join();
    EXPECT_TRUE(calls().empty());
    frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "ui messageBox \"Image Downloaded...\" \"Image has been downloaded to Gallery...\"",
                           "ui messageBox \"\" \"There is some problem in downloading the Image. Please try "
                           "after some time.\"",
                       }));

    std::vector<std::pair<int, int>> dismissals;
    std::string id = NativeAlert::showWithCallback("T", "M", "No", "Yes", "", 4,
                                                   [&](int tag, int button) { dismissals.push_back({tag, button}); });
    // Two dismissals are queued for one alert. The first uses up the callback and yields {4, 1},
    // the tag and the button; the second finds none and only logs.
    NativeCallbacks::alertDidDismiss(id, 1);
    NativeCallbacks::alertDidDismiss(id, 1);
    EXPECT_TRUE(dismissals.empty());
    frame();
    EXPECT_EQ(dismissals, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_TRUE(LogSink::getInstance().contains("nativeAlert alertDidDismiss NO CALLBACK"));
}

}  // namespace
