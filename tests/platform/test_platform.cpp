/*
 * Pins the text trace that platform services leave in a shared recorder, and the fallbacks used
 * when a host method or the crash library cannot be used. Tests call the services directly and
 * compare the trace line by line, so wording, order and count all matter. Resetting the recorder
 * also restores the host method registry and restarts alert ids, which is why the fixture does it
 * before and after each test. The crash loader tests add a temporary folder that serves as the
 * library location.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/Log.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/CrashReportLoader.h"
#include "platform/GamesService.h"
#include "platform/HostActivity.h"
#include "platform/NativeAlert.h"
#include "platform/PlatformRecorder.h"
#include "platform/Rating.h"

using namespace eng;
using namespace platform;
namespace fs = std::filesystem;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log checks search for a substring, so a line left by an earlier test could make one pass
        // wrongly.
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        PlatformRecorder::getInstance().reset();
    }
    void TearDown() override {
        PlatformRecorder::getInstance().reset();
        LogSink::getInstance().setEchoToStderr(true);
    }
    static const std::vector<std::string>& calls() { return PlatformRecorder::getInstance().calls(); }
};

TEST_F(PlatformTest, EachServiceRecordsOneLinePerCall) {
    Ads::init();
    Rating::init();
    Analytics::init();
    // The empty value must still appear in the trace, written as a pair of quotes, so that the
    // argument is not lost. Text with spaces is quoted too, as in "first cake".
    Analytics::setUserProperty("Tuftwhistle", "");
    HostActivity::callStaticVoidMethod("hideMoreButton", "()V");
    HostActivity::callStaticVoidMethod("OpenURL", "(Ljava/lang/String;)V", "market://search?q=pub:Quorbel");
    Ads::showFullScreen(Ads::kFullScreenPlacement);
    Ads::showVideo(Ads::kRewardedPlacement);
    Ads::showBanner("AdMob", "home");
    Ads::hideBanner("AdMob", "home");
    GamesService::signIn(true);
    GamesService::submitScore(120, "game5");
    GamesService::showAllLeaderboards();
    GamesService::showAchievements();
    GamesService::unlockAchievement("first cake");
    Rating::show(true);
    Analytics::setScreenName("Shop", "Shop");
    // The cast cuts 12.9 down to 12 before the call, and the 64-bit type matches the J in the
    // signature.
    HostActivity::callStaticVoidMethod("OpenShareActivityWithScore", "(J)V", static_cast<int64_t>(12.9f));
    const std::vector<std::string> expected = {
        "ads init",
        "rating init",
        "analytics init",
        "analytics setUserProperty Tuftwhistle \"\"",
        "host call hideMoreButton ()V",
        "host call OpenURL (Ljava/lang/String;)V market://search?q=pub:Quorbel",
        "ads showFullScreen placement-full-screen",
        "ads showVideo placement-rewarded",
        "ads showBanner AdMob home",
        "ads hideBanner AdMob home",
        "games signIn true",
        "games submitScore 120 game5",
        "games showAllLeaderboards",
        "games showAchievements",
        "games unlock \"first cake\"",
        "rating show true",
        "analytics setScreenName Shop Shop",
        "host call OpenShareActivityWithScore (J)V 12",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(Ads::isBannerShown("AdMob", "home"));
    PlatformRecorder::getInstance().reset();
    EXPECT_TRUE(calls().empty());
}

TEST_F(PlatformTest, HostMethodsComeFromTheRegistryByNameAndSignature) {
    std::vector<HostActivity::Arg> seen;
    // The handler is stored under the name and signature together, and its result comes back
    // wrapped in an Arg that the typed call unwraps.
    HostActivity::registerMethod("getCashPath", "()Ljava/lang/String;", [&](const auto& args) {
        seen = args;
        return HostActivity::Arg(std::string("/cache"));
    });
    EXPECT_EQ(HostActivity::callStaticStringMethod("getCashPath", "()Ljava/lang/String;"), "/cache");
    // Same name, other signature: a different method, which the host lacks.
    EXPECT_EQ(HostActivity::callStaticStringMethod("getCashPath", "(I)Ljava/lang/String;", 3), "");

    // Each row pairs a return type, the part of the signature after the closing bracket, with the
    // default that a call to an unknown method must give. For example, Z gives false and J gives a
    // 64-bit zero.
    struct Missing {
        const char* signature;
        HostActivity::Arg expected;
    };
    // The literals are typed with care: 0, int64_t{0}, 0.0f and 0.0 are different C++ types, and
    // each has to match its signature.
    const Missing missing[] = {
        {"()V", HostActivity::Arg()},
        {"()Z", HostActivity::Arg(false)},
        {"()I", HostActivity::Arg(0)},
        {"()J", HostActivity::Arg(int64_t{0})},
        {"()F", HostActivity::Arg(0.0f)},
        {"()D", HostActivity::Arg(0.0)},
        {"()Ljava/lang/String;", HostActivity::Arg(std::string())},
    };
    for (const auto& m : missing) {
        // Every row fails at the same source line, so the signature is added to the failure
        // message to tell them apart.
        SCOPED_TRACE(m.signature);
        EXPECT_EQ(HostActivity::callStatic("noSuchMethod", m.signature, {}), m.expected);
    }

    HostActivity::unregisterMethod("OpenURL", "(Ljava/lang/String;)V");
    EXPECT_FALSE(HostActivity::hasMethod("OpenURL", "(Ljava/lang/String;)V"));
    // The call is recorded even though no handler is left to run, so the trace shows what was
    // asked of the host and not what it managed to do.
    HostActivity::callStaticVoidMethod("OpenURL", "(Ljava/lang/String;)V", "market://x");
    EXPECT_EQ(calls().back(), "host call OpenURL (Ljava/lang/String;)V market://x");

    // A method answering with the wrong type still gives the caller its type's default.
    HostActivity::registerMethod("isReady", "()Z", [](const auto&) { return HostActivity::Arg(std::string("yes")); });
    EXPECT_FALSE(HostActivity::callStaticBooleanMethod("isReady", "()Z"));

    PlatformRecorder::getInstance().reset();  // back to the stand-in's own methods
    EXPECT_TRUE(HostActivity::hasMethod("OpenURL", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(HostActivity::hasMethod("getCashPath", "()Ljava/lang/String;"));
}

TEST_F(PlatformTest, NativeAlertIdsCountFromOne) {
    // An alert without a callback uses up an id as well, so the next one gets "2". The percent
    // sign must come through unchanged in the recorded message.
    EXPECT_EQ(NativeAlert::show("Title", "Message 100%", "OK"), "1");
    // Starts at a value that no alert here uses as its tag, so a callback that never ran cannot be
    // mistaken for one that did.
    int got = -1;
    EXPECT_EQ(NativeAlert::showWithCallback("T", "M", "Cancel", "Yes", "", 7, [&](int tag, int) { got = tag; }), "2");
    EXPECT_TRUE(LogSink::getInstance().contains("nativeAlert showing 2"));
    EXPECT_FALSE(NativeAlert::hasCallback("1"));
    EXPECT_TRUE(NativeAlert::hasCallback("2"));
    // The message is quoted because it contains spaces, and the two trailing empty strings are the
    // buttons that were not given.
    EXPECT_EQ(calls()[0], std::string("host call showNativeAlert ") + NativeAlert::kShowSignature +
                              " Title \"Message 100%\" OK \"\" \"\"");
    // This call runs the callback at once, with no frame in between, and hands back tag 7. The
    // callback is then gone, so repeating the dismissal only logs.
    NativeAlert::dismissed("2", 1);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(LogSink::getInstance().contains("nativeAlert alertDidDismiss 7 (2) with 1"));
    NativeAlert::dismissed("2", 1);
    EXPECT_TRUE(LogSink::getInstance().contains("nativeAlert alertDidDismiss NO CALLBACK"));

    PlatformRecorder::getInstance().reset();
    EXPECT_EQ(NativeAlert::show("a", "b", "c"), "1");
}

class CrashLoaderTest : public PlatformTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the shared reset has to be called explicitly.
        PlatformTest::SetUp();
        // Seeded once per process and then advanced, so each test draws a new folder name and
        // parallel runs are unlikely to collide.
        static std::mt19937_64 names(std::random_device{}());
        dir = fs::temp_directory_path() / ("zb-lib-" + std::to_string(names()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        std::error_code ec;
        // The error_code form reports failure without throwing, so a folder that cannot be deleted
        // does not fail the test.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(CrashLoaderTest, AbsentLibraryLeavesTheReporterInert) {
    auto& loader = CrashReportLoader::getInstance();
    std::error_code ec;
    // The default is a lib folder beside the running executable, found through the Linux link to
    // it: /opt/app/game would give /opt/app/lib.
    EXPECT_EQ(CrashReportLoader::defaultLibraryFolder(),
              (fs::read_symlink("/proc/self/exe", ec).parent_path() / "lib").string());
    loader.setLibraryFolder(dir.string());
    EXPECT_FALSE(loader.load());
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(calls(), (std::vector<std::string>{"crash load libcrashlytics.so not found"}));
    EXPECT_FALSE(loader.load());  // asked once only
    EXPECT_EQ(calls().size(), 1u);
    // These have no result to check; the test only needs them to return normally with no library
    // loaded.
    loader.registerUser("id", "name", "mail");
    loader.set("k", "v");
    loader.log("message");

    // A relative folder is ignored and the earlier absolute one stays in force. A library name
    // that climbs out of the folder is answered with an empty string.
    loader.setLibraryFolder("relative/lib");
    EXPECT_EQ(loader.getLibraryFolder(), dir.string());
    EXPECT_EQ(loader.locate("../libc.so.6"), "");
}

TEST_F(CrashLoaderTest, BrokenLibraryFileIsNotLoaded) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader looks for it.
    std::ofstream(dir / CrashReportLoader::kLibrary) << "not an ELF file";
    auto& loader = CrashReportLoader::getInstance();
    loader.setLibraryFolder(dir.string());
    // Locating checks only that the file is there and returns its full path; the bad content shows
    // up when loading is tried.
    EXPECT_EQ(loader.locate(CrashReportLoader::kLibrary), (dir / CrashReportLoader::kLibrary).string());
    EXPECT_FALSE(loader.load());
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_TRUE(LogSink::getInstance().contains("cannot load"));
    loader.log("still inert");
}

}  // namespace
