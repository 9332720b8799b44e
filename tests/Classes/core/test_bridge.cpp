/*
 * Drives the game's bridge toward the platform and compares what was recorded, line by line, with
 * the expected text. Calls going out are read back through calls() and log lines through logged().
 * Answers coming from the host do not act at once: they wait for the engine thread, so the tests
 * check that nothing has happened yet, run a frame with step(), and then look for the effect. The
 * alert and crash tests also follow state that outlives a single call, namely the table of waiting
 * callbacks and the instance kept for the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "core/CrashlyticsSdk.h"
#include "core/GameApplication.h"
#include "core/GameSettings.h"
#include "core/NativeAlert.h"
#include "core/NativeInterface.h"
#include "platform/Ads.h"
#include "platform/HostActivity.h"
#include "platform/NativeCallbacks.h"

using namespace testing_support;
using platform::HostActivity;

namespace {

class BridgeTest : public GameFixture {};

TEST_F(BridgeTest, StartUpCallsThePlugInsThenTheHostInOrder) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::vector<std::string> got = calls();
    const std::vector<std::string> first = {
        "ads init",
        "rating init",
        "analytics init",
        "analytics setUserProperty Tuftwhistle \"\"",
        "host call hideMoreButton ()V",
    };
    // Start-up may record more than these five calls, so just the leading part is compared. The
    // size must be asserted first, or begin() + first.size() could point past the end.
    ASSERT_GE(got.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + first.size()), first);
    EXPECT_TRUE(platform::Ads::isInitialized());
}

TEST_F(BridgeTest, EachOperationMakesItsOneCall) {
    struct Case {
        std::function<void()> call;
        std::string line;  // "" = no platform call at all
    };
    // The scores show how a float becomes the (J) argument: 41.9 gives 41 and -2.5 gives -2, so
    // the fraction is cut off toward zero and not rounded down to -3. Both values of ShowAdBanner
    // expect the same banner line.
    const Case cases[] = {
        {[] { NativeInterface::hideMoreButton(); }, "host call hideMoreButton ()V"},
        {[] { NativeInterface::showMoreButton(3); }, "host call showMoreButton (I)V 3"},
        {[] { NativeInterface::getCashPath(); }, "host call getCashPath ()Ljava/lang/String;"},
        {[] { NativeInterface::SaveImageToGallery(); }, "host call saveImageToLibrary ()V"},
        {[] { NativeInterface::OpenShareActivityWithScore(41.9f); }, "host call OpenShareActivityWithScore (J)V 41"},
        {[] { NativeInterface::OpenShareActivityWithScore(-2.5f); }, "host call OpenShareActivityWithScore (J)V -2"},
        {[] { NativeInterface::unzipResources("Pack1.zip"); },
         "host call unzipResources (Ljava/lang/String;)V Pack1.zip"},
        {[] { NativeInterface::showFacebookInterstitial(); }, "host call showFacebookInterstitial ()V"},
        {[] { NativeInterface::loadFacebookInterstitial(); }, "host call loadFacebookInterstitial ()V"},
        {[] { NativeInterface::showFullScreenAds(); }, "ads showFullScreen placement-full-screen"},
        {[] { NativeInterface::showVideoAds(); }, "ads showVideo placement-rewarded"},
        {[] { NativeInterface::ShowAdBanner(true); }, "ads showBanner AdMob home"},
        {[] { NativeInterface::ShowAdBanner(false); }, "ads showBanner AdMob home"},
        {[] { NativeInterface::RemoveAdBannerIfExist(); }, "ads hideBanner AdMob home"},
        {[] { NativeInterface::LoginToGameCenter(); }, "games signIn true"},
        {[] { NativeInterface::SubmitHighScore(120, "game14"); }, "games submitScore 120 game14"},
        {[] { NativeInterface::OpenLeaderboard("game3"); }, "games showLeaderboard game3"},
        {[] { NativeInterface::OpenLeaderboard(""); }, "games showAllLeaderboards"},
        {[] { NativeInterface::OpenAchievements(); }, "games showAchievements"},
        {[] { NativeInterface::UnlockAchievement("first"); }, "games unlock first"},
        {[] { NativeInterface::GASetScreen("Kitchen"); }, "analytics setScreenName Kitchen Kitchen"},
        {[] { NativeInterface::IncrementAchievement("first", 2); }, ""},
        {[] { NativeInterface::setMultiTouch(true); }, ""},
        {[] { NativeInterface::setReviewMassage(); }, ""},
        {[] { NativeInterface::ScaleView(); }, ""},
        {[] { NativeInterface::isInternetConnected(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The record keeps growing through the table, so a case is judged by the entries added
        // after this size.
        size_t before = calls().size();
        c.call();
        std::vector<std::string> got = calls();
        std::vector<std::string> added(got.begin() + before, got.end());
        // Comparing whole vectors also catches a second, unwanted call, which a search for the
        // line would miss.
        EXPECT_EQ(added, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(NativeInterface::isInternetConnected());
}

TEST_F(BridgeTest, BannerStaysUpUntilRemoved) {
    NativeInterface::ShowAdBanner(false);
    EXPECT_TRUE(platform::Ads::isBannerShown("AdMob", "home"));
    // A full-screen ad shown in between must leave the banner's state alone.
    NativeInterface::showFullScreenAds();
    EXPECT_TRUE(platform::Ads::isBannerShown("AdMob", "home"));
    NativeInterface::RemoveAdBannerIfExist();
    EXPECT_FALSE(platform::Ads::isBannerShown("AdMob", "home"));
}

TEST_F(BridgeTest, OpenUrlLogsAndCallsTheHost) {
    const std::string sig = "(Ljava/lang/String;)V";
    std::vector<std::string> opened;
    // The handler is found by name and signature together. at(0) throws if the bridge passes no
    // argument, where plain indexing would read past the end.
    HostActivity::registerMethod("OpenURL", sig, [&](const std::vector<HostActivity::Arg>& args) {
        opened.push_back(HostActivity::argText(args.at(0)));
        return HostActivity::Arg();
    });
    NativeInterface::OpenURL(GameSettings::storeSearchLink());
    EXPECT_EQ(opened, std::vector<std::string>{"market://search?q=pub:Quorbel"});
    EXPECT_TRUE(logged("OpenURL, str : market://search?q=pub:Quorbel"));

    // A link with '%' reaches the log as text, not as a format.
    GameSettings::setStoreSearchLink("market://search?q=pub:100%25%s");
    NativeInterface::OpenURL(GameSettings::storeSearchLink());
    EXPECT_TRUE(logged("OpenURL, str : market://search?q=pub:100%25%s"));
    EXPECT_EQ(opened.back(), "market://search?q=pub:100%25%s");
    // Brings the built-in link back, so the changed one does not stay in the settings.
    GameSettings::setStoreSearchLink("");
    EXPECT_EQ(GameSettings::storeSearchLink(), "market://search?q=pub:Quorbel");
}

TEST_F(BridgeTest, MissingHostMethodsDoNothing) {
    HostActivity::unregisterMethod("OpenURL", "(Ljava/lang/String;)V");
    HostActivity::unregisterMethod("hideMoreButton", "()V");
    NativeInterface::OpenURL("market://x");
    NativeInterface::hideMoreButton();
    // The log line is expected although the host method is gone, so logging must not depend on the
    // host call succeeding.
    EXPECT_TRUE(logged("OpenURL, str : market://x"));
    // Asked once before a handler exists and once after. The second answer shows that a failed
    // lookup is not remembered.
    EXPECT_EQ(NativeInterface::getCashPath(), "");

    HostActivity::registerMethod("getCashPath", "()Ljava/lang/String;",
                                 [](const std::vector<HostActivity::Arg>&) { return HostActivity::Arg(std::string("/cache")); });
    EXPECT_EQ(NativeInterface::getCashPath(), "/cache");
}

TEST_F(BridgeTest, ImageDownloadShowsTheMessageBoxOnTheEngineThread) {
    std::vector<std::pair<std::string, std::string>> boxes;  // title, message
    // The box receives the message first and the title second. The pair is stored the other way
    // round, to match the order in the expected list.
    platform::NativeCallbacks::setMessageBox(
        [&](const std::string& message, const std::string& title) { boxes.emplace_back(title, message); });
    nativeImageDownloaded(true);
    nativeImageDownloaded(false);
    // Both reports came in before a frame ran, so neither may have opened a box yet. The single
    // step below delivers the two, in the order they were reported.
    EXPECT_TRUE(boxes.empty());
    step(1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Image Downloaded...", "Image has been downloaded to Gallery..."},
        {"", "There is some problem in downloading the Image. Please try after some time."},
    };
    EXPECT_EQ(boxes, expected);
}

TEST_F(BridgeTest, AlertCallbackRunsOnceForItsId) {
    std::vector<std::pair<int, int>> got;
    // The 7 is the caller's own tag. It comes back to the callback with the button index, while
    // the returned id is what the host uses to name the alert.
    std::string id = NativeAlert::showWithCallback("Title", "Message", "No", "Yes", "Later", 7,
                                                   [&](int tag, int button) { got.emplace_back(tag, button); });
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(logged("nativeAlert showing " + id));
    EXPECT_NE(calls().back().find("host call showNativeAlert"), std::string::npos);

    std::string plain = NativeAlert::show("T", "M", "OK");
    // An alert without a callback still gets an id of its own, so dismissing it cannot fire the
    // callback of another alert.
    EXPECT_NE(plain, id);

    struct Case {
        std::string id;
        int button;
        std::vector<std::pair<int, int>> calledSoFar;
        std::string logLine;
    };
    // The order of the cases matters, because they share one callback table. The first uses up the
    // entry for id and adds {7, 2}; the later ones must leave that list as it is, including the
    // second dismissal of the same id.
    const Case cases[] = {
        {id, 2, {{7, 2}}, "nativeAlert alertDidDismiss 7 (" + id + ") with 2"},
        {id, 1, {{7, 2}}, "nativeAlert alertDidDismiss NO CALLBACK"},     // already gone
        {plain, 0, {{7, 2}}, "nativeAlert alertDidDismiss NO CALLBACK"},  // shown without one
        {"unknown", 0, {{7, 2}}, "nativeAlert alertDidDismiss NO CALLBACK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this, the NO CALLBACK line from one case would satisfy the check of the next.
        eng::LogSink::getInstance().clear();
        NativeAlert::alertDidDismiss(c.id, c.button);
        EXPECT_EQ(got, c.calledSoFar);
        EXPECT_TRUE(logged(c.logLine));
    }

    // The host's own dismissal reaches the same table, at the next frame.
    std::string hosted = NativeAlert::showWithCallback("A", "B", "C", "", "", 3,
                                                       [&](int tag, int button) { got.emplace_back(tag, button); });
    platform::NativeCallbacks::alertDidDismiss(hosted, 1);
    // Still just the {7, 2} from the table above: the host's path queues the dismissal, and {3, 1}
    // arrives with the step.
    EXPECT_EQ(got.size(), 1u);
    step(1);
    EXPECT_EQ(got.back(), std::make_pair(3, 1));
}

TEST_F(BridgeTest, CrashWrapperBindsOnTheEngineThreadAndStaysInert) {
    // The instance is made once per process; a repeated run finds it made.
    static bool madeBefore = false;
    // The local static survives a repeated run in the same process, as the wrapper's instance
    // does, so the two stay in agreement.
    const bool fresh = !madeBefore;
    madeBefore = true;

    CrashlyticsSdk* sdk = CrashlyticsSdk::getInstance();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(CrashlyticsSdk::getInstance(), sdk);
    EXPECT_TRUE(calls().empty());  // nothing is bound before the engine thread runs
    step(1);
    // The load attempt is recorded on the run that created the instance. A repeated run starts
    // with an empty record and does not bind again, so the line would be absent there.
    if (fresh) {
        EXPECT_EQ(calls(), std::vector<std::string>{"crash load libcrashlytics.so not found"});
    }
    EXPECT_FALSE(sdk->isActive());

    // From here the record must keep its size: the three calls on the inactive wrapper add
    // nothing, and asking for the instance again must not queue another binding. Two frames are
    // run so that a queued one would show up.
    size_t before = calls().size();
    sdk->registerUser("id", "name", "mail");
    sdk->set("key", "value");
    sdk->log("message");
    EXPECT_EQ(CrashlyticsSdk::getInstance(), sdk);
    step(2);
    EXPECT_EQ(calls().size(), before);  // not bound a second time
    EXPECT_FALSE(sdk->isActive());
}

}  // namespace
