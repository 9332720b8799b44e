#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "EngineFixture.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/storage/FileUtils.h"

using namespace eng;
using testing_support::EngineFixture;

namespace {

// A mono 16-bit tone of the given length.
void writeTone(const std::string& path, double seconds) {
    const int rate = 22050;
    const int n = int(rate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) samples[size_t(i)] = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    std::fwrite(samples.data(), 2, size_t(n), f);
    std::fclose(f);
}

// The dummy driver consumes audio at its real rate, so endings are awaited on
// the real clock. A passing run waits only as long as the sound lasts; the
// deadline is for a loaded machine and is reached only when a test fails.
constexpr double kDeadlineSeconds = 20.0;

// Polls until cond holds or the deadline passes.
template <class F>
bool waitFor(F cond, double seconds = kDeadlineSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

class SdlAudioTest : public EngineFixture {
protected:
    std::shared_ptr<SdlAudioBackend> backend;
    std::string tone, longTone;
    void SetUp() override {
        EngineFixture::SetUp();
        tone = (dataDir / "tone.wav").string();
        longTone = (dataDir / "long tone (1).wav").string();
        // Long enough to be still playing when checked right after the start.
        writeTone(tone, 0.5);
        writeTone(longTone, 3.0);
        backend = std::make_shared<SdlAudioBackend>();
        ASSERT_TRUE(backend->open());
    }
    void TearDown() override {
        AudioEngine::getInstance().reset();
        backend.reset();
        EngineFixture::TearDown();
    }
};

}  // namespace

TEST_F(SdlAudioTest, EffectPlaysToItsEndLoopsUntilStoppedById) {
    backend->playEffect(1, tone, false, 1.0f);
    backend->playEffect(2, tone, true, 0.5f);
    EXPECT_TRUE(backend->isEffectPlaying(1));
    EXPECT_TRUE(backend->isEffectPlaying(2));
    EXPECT_NE(backend->channelOf(1), backend->channelOf(2));
    EXPECT_TRUE(waitFor([&] { return !backend->isEffectPlaying(1); })) << "a 0.5 s effect never ended";
    EXPECT_TRUE(backend->isEffectPlaying(2));  // the loop goes on past its length
    backend->stopEffect(1);                    // finished: nothing happens
    EXPECT_TRUE(backend->isEffectPlaying(2));
    backend->stopEffect(2);
    EXPECT_FALSE(backend->isEffectPlaying(2));
    backend->stopEffect(99);  // unknown id
}

TEST_F(SdlAudioTest, MissingFileIsSilentAndStopAllEndsEverything) {
    backend->playEffect(5, "", false, 1.0f);
    EXPECT_FALSE(backend->isEffectPlaying(5));
    backend->playEffect(6, (dataDir / "nothing.mp3").string(), false, 1.0f);
    EXPECT_FALSE(backend->isEffectPlaying(6));
    backend->playEffect(7, longTone, false, 1.0f);
    backend->playEffect(8, longTone, true, 1.0f);
    backend->stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(7));
    EXPECT_FALSE(backend->isEffectPlaying(8));
}

TEST_F(SdlAudioTest, MusicPausesResumesAndStops) {
    backend->playMusic(longTone, true);
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->setMusicVolume(0.25f);
    backend->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->playMusic("", false);
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlAudioTest, ThroughTheAudioEngineIdsStayUniqueAndMapToTheirOwnChannels) {
    auto& audio = AudioEngine::getInstance();
    audio.setBackend(backend);
    std::string name = std::filesystem::path(longTone).filename().string();
    FileUtils::getInstance().addSearchPath(dataDir.string(), true);
    unsigned a = audio.playEffect(name, true);
    unsigned b = audio.playEffect(name, true);
    unsigned c = audio.playEffect("missing.mp3");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_TRUE(backend->isEffectPlaying(a));
    EXPECT_TRUE(backend->isEffectPlaying(b));
    EXPECT_FALSE(backend->isEffectPlaying(c));
    audio.stopEffect(a);
    EXPECT_FALSE(backend->isEffectPlaying(a));
    EXPECT_TRUE(backend->isEffectPlaying(b));
    // A later effect may reuse a's channel; stopping a again must not stop it.
    unsigned d = audio.playEffect(name, true);
    backend->stopEffect(a);
    EXPECT_TRUE(backend->isEffectPlaying(d));
    audio.stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(b));
    EXPECT_FALSE(backend->isEffectPlaying(d));
}
