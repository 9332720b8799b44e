/*
 * Builds a settings window with two sliders and ties each to one volume of the audio engine.
 * init() sets the sliders from the engine's present volumes; after that, control runs the other
 * way, and each change of a slider is written straight to the engine. The layer also watches
 * touches itself, because the close button is a plain sprite tested by its bounding box.
 */
#include "core/SoundSetting.h"

#include <cmath>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {
constexpr const char* kBallPicture = "Setting_volume_indicator.png";
constexpr const char* kTrackPicture = "Setting_volume_slider.png";

// Drops the fraction instead of rounding: a volume of 0.456 gives 45.
int percentOf(float volume) { return static_cast<int>(volume * 100.0f); }
}  // namespace

Scene* SoundSetting::createScene() { return makeScene<SoundSetting>(); }

SoundSetting::~SoundSetting() = default;

bool SoundSetting::init() {
    if (!Layer::init()) return false;

    // Touches are not swallowed, so the sliders can still receive those this layer sees.
    listenTouches(this, /*swallow=*/false);

    _background = createSprite(this, "shop_bg.png", Vec2(512, 384), 0, 0);
    _window = createSprite(this, "window_settings.png", Vec2(512, 384), 0, 0);
    _musicIcon = createSprite(this, "Setting_btn_music_on.png", Vec2(380, 413), 0, 0);
    _soundIcon = createSprite(this, "Setting_btn_sound_on.png", Vec2(380, 302), 0, 0);
    _closeButton = createSprite(this, "fw_indicator_close.png", Vec2(699, 534), 0, 0);

    _musicSlider = makeSlider(Vec2(537.5f, 413.144f));
    _musicSlider->addEventListener([this](Ref* sender, Slider::EventType type) { sliderEventMusic(sender, type); });
    _soundSlider = makeSlider(Vec2(537.5f, 301.783f));
    _soundSlider->addEventListener([this](Ref* sender, Slider::EventType type) { sliderEventSound(sender, type); });

    // The squeeze applies to all children, so the background is widened to make up for it: 1.2 ×
    // 0.85 = 1.02 of its own width.
    if (isIphone) {
        _background->setScaleX(1.2f);
        setScaleX(0.85f);
    }

    AudioEngine& audio = AudioEngine::getInstance();
    // These replace the 100 that makeSlider() leaves, so the window opens showing the volumes in
    // use.
    _musicSlider->setPercent(percentOf(audio.getBackgroundMusicVolume()));
    _soundSlider->setPercent(percentOf(audio.getEffectsVolume()));

    scheduleUpdate();
    return true;
}

Slider* SoundSetting::makeSlider(const Vec2& position) {
    Slider* slider = Slider::create();
    slider->loadBarTexture(kTrackPicture);
    slider->loadSlidBallTextures(kBallPicture, kBallPicture, "");
    slider->setScale9Enabled(true);
    slider->setCapInsets(Rect(0, 0, 0, 0));
    slider->setContentSize(Size(221, 10));
    slider->setPosition(position);
    slider->setPercent(100);
    addChild(slider);
    return slider;
}

void SoundSetting::sliderEventMusic(Ref* sender, Slider::EventType type) {
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED) return;
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return;
    const int percent = slider->getPercent();
    log("percentSound,%f", static_cast<double>(percent));
    // The engine takes a fraction: slider position 45 becomes volume 0.45.
    AudioEngine::getInstance().setBackgroundMusicVolume(static_cast<float>(percent) / 100.0f);
}

void SoundSetting::sliderEventSound(Ref* sender, Slider::EventType type) {
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED) return;
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return;
    const int percent = slider->getPercent();
    log("percentSound,%f", static_cast<double>(percent));
    AudioEngine::getInstance().setEffectsVolume(static_cast<float>(percent) / 100.0f);
}

void SoundSetting::update(float) {
    // Acts on the running scene, not on this layer, so a vertical scale set on that scene
    // elsewhere is reset at the next update.
    if (Scene* running = Director::getInstance()->getRunningScene()) running->setScaleY(1.0f);
}

bool SoundSetting::onTouchBegan(Touch* touch, Event*) {
    // The sprite's box is in this layer's coordinates, so the touch must be too; the conversion
    // also undoes the 0.85 squeeze.
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (_closeButton->getBoundingBox().containsPoint(_touchPoint)) {
        AudioEngine::getInstance().playEffect("btn.mp3");
        // The town map may start its fountain loop again.
        isFountanSoundOn = false;
        // The status panel pushed this scene, so popping returns to the existing screen below
        // instead of building a new one.
        Director::getInstance()->popScene();
    }
    return true;
}

void SoundSetting::onTouchMoved(Touch* touch, Event*) { _touchPoint = convertToNodeSpace(touch->getLocation()); }

void SoundSetting::onTouchEnded(Touch* touch, Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    log("%ld,%ld", std::lround(_touchPoint.x), std::lround(_touchPoint.y));
}
