/*
 * Checks the audio engine's bookkeeping without producing sound: its call record, volumes, music
 * state, effect ids and the set of playing effects. The fixture resets the shared singletons
 * around each test and points file lookup at a temporary folder with four small files. Some tests
 * run with no backend set; another installs a fake that keeps the paths it receives and decides
 * which effects still sound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Remembers what reached it; one-shots sound until finish() says otherwise.
class FakeBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool) override { musicPaths.push_back(path); }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float v) override { musicVolume = v; }
    void playEffect(unsigned id, const std::string& path, bool, float) override {
        effectPaths[id] = path;
        // An empty path stands for a file that wasn't found, so its id is noted but never sounds.
        if (!path.empty()) sounding.insert(id);
    }
    // Counts each call, even for an id that isn't sounding, which shows whether the engine
    // forwarded a stop at all.
    void stopEffect(unsigned id) override { sounding.erase(id); ++stops; }
    void stopAllEffects() override { sounding.clear(); }
    void setEffectsVolume(float) override {}
    bool isEffectPlaying(unsigned id) const override { return sounding.count(id) != 0; }

    std::vector<std::string> musicPaths;
    std::map<unsigned, std::string> effectPaths;
    std::set<unsigned> sounding;
    float musicVolume = -1;
    int stops = 0;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded once per process; the random folder name keeps simultaneous runs out of each
        // other's files.
        static std::mt19937_64 names(std::random_device{}());
        dir = fs::temp_directory_path() / ("zb-audio-" + std::to_string(names()));
        fs::create_directories(dir);
        // Only existence matters, so one byte is enough. Percent signs, spaces and parentheses
        // must pass through lookup and the call record unchanged; a name used as a format string
        // would be garbled.
        for (const char* f : {"btn.mp3", "dance3.mp3", "formula_eat_-50%_100%.mp3", "loop (1).wav"})
            std::ofstream(dir / f) << "x";
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setSearchPaths({dir.string()});
        // One test counts log lines, so entries from earlier tests have to go.
        LogSink::getInstance().clear();
        LogSink::getInstance().setEchoToStderr(false);
        // Restarts the ids as well: tests expect the first effect to get 1.
        audio().reset();
    }
    void TearDown() override {
        audio().reset();
        FileUtils::getInstance().reset();
        LogSink::getInstance().setEchoToStderr(true);
        std::error_code ec;
        // The error_code overload doesn't throw, so a failed cleanup can't fail a test.
        fs::remove_all(dir, ec);
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    fs::path dir;
};

// Lines carry the name as passed, not the resolved path, and the volume after clamping, so 2.0 is
// recorded as 1. Passing pitch, pan and gain puts all three in the line, even the 1 and the 0. The
// stop of b is recorded although one-shots don't count as playing here.
TEST_F(AudioEngineTest, EveryCallIsRecordedInTheSoundsFormat) {
    audio().playBackgroundMusic("dance3.mp3", true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(2.0f);
    unsigned a = audio().playEffect("btn.mp3");
    unsigned b = audio().playEffect("formula_eat_-50%_100%.mp3", false, 1.0f, 0.0f, 0.5f);
    audio().stopEffect(b);
    audio().stopAllEffects();
    audio().stopBackgroundMusic();
    audio().stopBackgroundMusic(true);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    const std::vector<std::string> expected = {
        "music play dance3.mp3 loop=1",
        "music pause",
        "music resume",
        "music volume 0.5",
        "effects volume 1",
        "effect play btn.mp3 loop=0 id=1",
        "effect play formula_eat_-50%_100%.mp3 loop=0 pitch=1 pan=0 gain=0.5 id=2",
        "effect stop 2",
        "effect stopAll",
        "music stop",
        "music stop release=1",
    };
    EXPECT_EQ(audio().getCalls(), expected);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    // Clamped at the lower end too, after the record has been compared.
    audio().setEffectsVolume(-3.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
}

// Paused music counts as not playing. Starting another track needs no stop first and replaces the
// current name.
TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseAndReplace) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("dance3.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("btn.mp3", false);
    EXPECT_EQ(audio().getCurrentMusic(), "btn.mp3");
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// With no backend to report an ending, a one-shot counts as finished at once, while a loop whose
// file exists plays until it is stopped.
TEST_F(AudioEngineTest, SilentBackendKeepsOnlyLoopsPlaying) {
    unsigned once = audio().playEffect("btn.mp3");
    unsigned loop = audio().playEffect("loop (1).wav", true);
    unsigned missingLoop = audio().playEffect("nope.mp3", true);
    EXPECT_EQ(missingLoop, 3u);  // ids rise even for missing files
    EXPECT_FALSE(audio().isEffectPlaying(once));
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    EXPECT_FALSE(audio().isEffectPlaying(missingLoop));
    EXPECT_EQ(audio().getPlayingEffects(), (std::set<unsigned>{loop}));

    audio().stopEffect(99);    // unknown
    audio().stopEffect(once);  // finished
    EXPECT_EQ(audio().getPlayingEffects(), (std::set<unsigned>{loop}));
    audio().stopEffect(loop);
    EXPECT_TRUE(audio().getPlayingEffects().empty());
    // The loop was the second effect, so its id is 2.
    EXPECT_EQ(audio().getCalls().back(), "effect stop 2");
}

// Found names reach the backend as full paths, missing ones as an empty string. A missing effect
// still uses up an id.
TEST_F(AudioEngineTest, BackendGetsResolvedPathsAndMissingFilesAreLoggedOnce) {
    auto backend = std::make_shared<FakeBackend>();
    audio().setBackend(backend);
    unsigned a = audio().playEffect("btn.mp3");
    unsigned m1 = audio().playEffect("missing 100%.mp3");
    unsigned m2 = audio().playEffect("missing 100%.mp3");
    audio().playBackgroundMusic("missing 100%.mp3", true);
    EXPECT_EQ(backend->effectPaths[a], (dir / "btn.mp3").string());
    EXPECT_EQ(backend->effectPaths[m1], "");
    EXPECT_EQ(backend->musicPaths.back(), "");
    EXPECT_EQ(m2, m1 + 1);

    // Three requests, two as effects and one as music, share the missing name and must leave one
    // line between them.
    size_t lines = 0;
    for (const auto& l : LogSink::getInstance().all())
        if (l.find("missing 100%.mp3") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);

    // A one-shot plays while the backend says so, then drops out.
    EXPECT_EQ(audio().getPlayingEffects(), (std::set<unsigned>{a}));
    // Simulates the sound running out; the engine notices when it is next asked for the playing
    // effects.
    backend->sounding.erase(a);
    EXPECT_TRUE(audio().getPlayingEffects().empty());
    // One effect has ended and the other never sounded, so neither stop may reach the backend.
    audio().stopEffect(a);
    audio().stopEffect(m1);
    EXPECT_EQ(backend->stops, 0);  // nothing left to stop
}

}  // namespace
