#pragma once
// The baking corner, a close-up opened over the kitchen once the four
// ingredients lie on the baking table. The flour goes into the bowl, then
// the water, then the running blender mixes the dough; each step only after
// the one before. Done, it tells the kitchen to put the dough on the plate
// (changeTable(2)); its home button leaves early (changeTable(1)).
#include <cstdint>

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

class BackingView : public eng::Layer {
public:
    enum Tool { kNoTool, kFlourTool, kWaterTool, kBlenderTool };
    static constexpr int kMixes = 4;
    static constexpr int kSpinTag = 500;

    static eng::Scene* createScene();
    CREATE_FUNC(BackingView);
    ~BackingView() override;
    bool init() override;
    void onExit() override;
    // Runs only while the blender is held.
    void update(float dt) override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void buttonAction(eng::Ref* sender);
    // One blending step.
    void changeTexcherOfMix();
    void backingSound(float dt);
    void waterSound(float dt);
    void StartSound(float dt);
    // All input of the app on (after a pour) or off.
    void Touch_Enable(float dt);
    static void Touch_Disable();

    bool isEffectPlaying = false;
    unsigned effectId = 0;
    eng::Vec2 touchPoint;
    eng::MenuItemImage* homeButton = nullptr;
    eng::Menu* homeMenu = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* flour = nullptr;
    eng::Sprite* water = nullptr;
    eng::Sprite* blender = nullptr;
    // Hidden child of the blender marking its blade.
    eng::Sprite* bladeMarker = nullptr;
    bool isMixPhaseTwo = false;
    eng::ParticleSystemQuad* flourDust = nullptr;
    eng::ParticleSystemQuad* blenderDust = nullptr;
    eng::Sprite* bowlBack = nullptr;
    eng::Sprite* bowlFront = nullptr;
    eng::Sprite* mixes[kMixes] = {};  // dough pictures 1..4
    eng::Sprite* table = nullptr;
    eng::Sprite* pourStream = nullptr;
    int heldTool = kNoTool;

private:
    void lockInput();
    void pourFlour();
    void pourWater();
    void doughDone();
    void tellKitchen(int mode);
    void stopEffect();

    bool _inputLocked = false;  // a pour holds the app's input
};
