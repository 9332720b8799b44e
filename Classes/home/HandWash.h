#pragma once
// The wash basin, a close-up reached through the bathroom's sink: turn the
// tap on, soap the cat's two front paws and hold them under the water until
// the dirt is gone. No panel, no cat skeleton; nothing is stored and no need
// changes. The home button goes back to a new bathroom.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class Menu;
class MenuItemImage;
class ParticleSystemQuad;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class HandWash : public eng::Layer {
public:
    static constexpr int kTapOff = 10;
    static constexpr int kTapRunning = 20;
    static constexpr int kHeld = 10;

    static eng::Scene* createScene();
    CREATE_FUNC(HandWash);
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void buttonAction(eng::Ref* sender);
    // Steps 0.1 s apart: the basin fills, the left and the right dirt fade.
    void scaleWater();
    void HandWash1();
    void HandWash2();
    // The rub sound has run its length.
    void StartSound(float dt);

    unsigned waterSoundId = 0;
    unsigned rubSoundId = 0;
    bool isRubSoundPlaying = false;
    eng::Sprite* background = nullptr;
    eng::Vec2 touchPoint;
    eng::Vec2 grabOffset;
    eng::MenuItemImage* homeButton = nullptr;
    eng::Menu* homeMenu = nullptr;
    eng::Sprite* leftDirt = nullptr;
    eng::Sprite* rightDirt = nullptr;
    eng::Sprite* leftPaw = nullptr;
    eng::Sprite* rightPaw = nullptr;
    eng::Sprite* brush = nullptr;
    eng::Sprite* sink = nullptr;
    eng::Sprite* mug = nullptr;
    eng::Sprite* tap = nullptr;
    eng::Sprite* soap = nullptr;
    eng::Sprite* basinWater = nullptr;
    eng::Sprite* splash = nullptr;
    eng::ParticleSystemQuad* waterParticle = nullptr;
    eng::ParticleSystemQuad* soapParticle = nullptr;
    bool isLeftWashScheduled = false;
    bool isRightWashScheduled = false;

private:
    void convertTouch(eng::Touch* touch);
    void toggleTap();
    // A dragged paw follows only while the new place stays inside its band.
    void dragPaw(eng::Sprite* paw, float minX, float maxX);
    // The paw under the falling water is washed every 0.1 s.
    void washWhileUnder(eng::Sprite* paw, bool& scheduled, const char* key, void (HandWash::*step)());
    void fade(eng::Sprite* dirt);
};
