#pragma once
// Music and effects volume sliders, pushed as a scene of its own by the
// status panel. The volumes go to the audio engine at once and are not saved.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/ui/Slider.h"

namespace eng {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class SoundSetting : public eng::Layer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(SoundSetting);

    ~SoundSetting() override;
    void update(float dt) override;
    bool init() override;
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void sliderEventMusic(eng::Ref* sender, eng::Slider::EventType type);
    void sliderEventSound(eng::Ref* sender, eng::Slider::EventType type);

    eng::Slider* getMusicSlider() const { return _musicSlider; }
    eng::Slider* getSoundSlider() const { return _soundSlider; }
    eng::Sprite* getCloseButton() const { return _closeButton; }

private:
    eng::Slider* makeSlider(const eng::Vec2& position);

    eng::Node* _dragged = nullptr;  // nothing is dragged on this screen
    eng::Vec2 _touchPoint;
    eng::Slider* _musicSlider = nullptr;
    eng::Slider* _soundSlider = nullptr;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _window = nullptr;
    eng::Sprite* _musicIcon = nullptr;
    eng::Sprite* _soundIcon = nullptr;
    eng::Sprite* _closeButton = nullptr;
};
