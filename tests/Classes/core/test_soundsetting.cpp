/*
 * Drives the sound settings screen through simulated touches and checks what reaches the audio
 * engine, the scene stack and the log. The fixture fixes the picture sizes first, because the
 * touch points in the tests are worked out from them. Most tests then push the screen over an
 * empty base scene, so that closing it has somewhere to return to. Volumes run from 0 to 1 in the
 * engine and from 0 to 100 on the sliders, and the tests check the conversion in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "core/GameGlobals.h"
#include "core/SoundSetting.h"
#include "engine/textures/TextureCache.h"

using namespace eng;
using namespace testing_support;

namespace {

class SoundSettingScreen : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Must come before a screen is built. The close button's 80 points and the slider's 221
        // are the numbers the taps and drags below rely on.
        PictureSizes::getInstance().set("fw_indicator_close.png", 80, 80);
        PictureSizes::getInstance().set("Setting_volume_indicator.png", 34, 34);
        PictureSizes::getInstance().set("Setting_volume_slider.png", 221, 10);
    }

    // Pushed over a base scene, as the status panel does.
    SoundSetting* open() {
        // Remembered so that the close test can tell whether the pop led back to this very scene.
        base = runEmptyScene();
        Director::getInstance()->pushScene(SoundSetting::createScene());
        step(1);
        auto* screen = findFirst<SoundSetting>();
        // An ASSERT cannot be used in a function that returns a value, so a missing screen is
        // reported here and the caller still gets the null pointer.
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static Vec2 world(Node* n, const Vec2& local) { return n->convertToWorldSpace(local); }

    bool played(const std::string& file) const {
        const auto s = sounds();
        return std::any_of(s.begin(), s.end(),
                           [&](const std::string& c) { return c.rfind("effect play " + file + " ", 0) == 0; });
    }

    Scene* base = nullptr;
};

TEST_F(SoundSettingScreen, SlidersShowTheVolumesTruncatedToWholePercent) {
    struct Case {
        float music, effects;
        int musicPercent, effectsPercent;
    };
    // The last row tells truncation from rounding: 0.456 is 45.6 percent and must show as 45, not
    // 46.
    const Case cases[] = {{1.0f, 1.0f, 100, 100}, {0.37f, 0.8f, 37, 80}, {0.0f, 0.456f, 0, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.effects);
        AudioEngine::getInstance().setBackgroundMusicVolume(c.music);
        AudioEngine::getInstance().setEffectsVolume(c.effects);
        Scene* scene = runScene(SoundSetting::createScene());
        auto* screen = findFirst<SoundSetting>(scene);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getMusicSlider()->getPercent(), c.musicPercent);
        EXPECT_EQ(screen->getSoundSlider()->getPercent(), c.effectsPercent);
        // Showing them does not write the volumes back.
        EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), c.effects);
    }
}

TEST_F(SoundSettingScreen, LayoutOfTheWideScreen) {
    SoundSetting* screen = open();
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_EQ(screen->getCloseButton()->getPosition(), Vec2(699, 534));
    for (Slider* s : {screen->getMusicSlider(), screen->getSoundSlider()}) {
        EXPECT_TRUE(s->isScale9Enabled());
        EXPECT_EQ(s->getContentSize(), Size(221, 10));
    }
    EXPECT_FLOAT_EQ(screen->getSoundSlider()->getPositionY(), 301.783f);
    // The per-frame step keeps the scene unsquashed.
    Director::getInstance()->getRunningScene()->setScaleY(0.5f);
    // The scene was squashed to half its height by hand; a single frame has to bring it back to 1.
    step(1);
    EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 1.0f);
}

TEST_F(SoundSettingScreen, DraggingTheEffectsSliderToZeroMutesEffectsOnly) {
    SoundSetting* screen = open();
    Slider* effects = screen->getSoundSlider();
    // The drag ends 40 points left of the slider's start, so the value has to stop at 0 and not go
    // negative.
    drag(world(effects, Vec2(150, 5)), world(effects, Vec2(-40, 5)), 4);
    EXPECT_EQ(effects->getPercent(), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(logged("percentSound,0.000000"));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), screen->getScene());

    Slider* music = screen->getMusicSlider();
    // The slider is 221 wide, so letting go at 110.5 is exactly half: 50 percent, or a volume of
    // 0.5.
    drag(world(music, Vec2(200, 5)), world(music, Vec2(110.5f, 5)), 3);
    EXPECT_EQ(music->getPercent(), 50);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(logged("percentSound,50.000000"));
    // Moving the music slider must not bring the muted effects back.
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.0f);
}

TEST_F(SoundSettingScreen, TapBesideTheCloseButtonIsClaimedAndDoesNothing) {
    SoundSetting* screen = open();
    isFountanSoundOn = true;
    // The tap lands 40 * 0.85 + 3 = 37 screen points right of the centre. In the layer's own units
    // that is 37 / 0.85, about 43.5, and 699 + 43.5 rounds to the 743 looked for in the log.
    const Vec2 close = worldCentre(screen->getCloseButton());
    // Just outside the button's right edge (80 wide, layer scaled by 0.85).
    const Vec2 beside(close.x + 40 * 0.85f + 3, close.y);
    const size_t stack = Director::getInstance()->getSceneStackSize();
    tap(beside.x, beside.y);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(isFountanSoundOn);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), stack);
    step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), screen->getScene());
    // The end of a claimed touch is seen: its point goes to the log.
    EXPECT_TRUE(logged("743,534"));
}

TEST_F(SoundSettingScreen, CloseButtonClicksClearsTheFountainFlagAndPops) {
    SoundSetting* screen = open();
    isFountanSoundOn = true;
    const Vec2 close = worldCentre(screen->getCloseButton());
    // Up to 40 points from the centre is inside the button. Only x is multiplied by 0.85, because
    // the layer is squeezed in width alone.
    touchDown(close.x + 30 * 0.85f, close.y - 30);
    step(1);
    // The finger is still down, so the button acts on the touch itself and not on its release.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"effect play btn.mp3 loop=0 id=1"}));
    EXPECT_FALSE(isFountanSoundOn);
    // The pop was requested in the frame before and is applied at the start of this one.
    step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), base);
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    // The finger lifts only after the screen has gone, so this touch ends with the base scene
    // running.
    touchUp(close.x, close.y);
    step(1);
}

}  // namespace
