#pragma once
// The town map, the first screen and the hub: a disc-shaped world whose rim
// shows along the bottom of the screen and turns under the walking cat. Two
// world layers (the back pictures, and the objects, trees, clouds and birds)
// turn about one centre far below the screen; the sky, the sun, the ground
// and the night overlay stay fixed.
//
// The world's parts are open members, numbered from 1 as the map's taps,
// dispatch and farm name them (index 0 is unused), because the dispatch, the
// farm popup and the shop frame reach into the map.
#include <memory>
#include <string>
#include <vector>

#include "core/PanelScreen.h"
#include "engine/base/Geometry.h"

namespace eng {
class Event;
class Layer;
class ParticleSystem;
class Scene;
class SkeletonAnimation;
class SkeletonCache;
class Sprite;
class Touch;
}  // namespace eng
class CatActor;

class LavelScreen : public PanelScreen {
public:
    static constexpr int kObjects = 63;
    static constexpr int kBackPictures = 15;
    static constexpr int kBirdsPerLayer = 11;
    static constexpr int kCloudsPerLayer = 36;
    static constexpr int kBigTrees2 = 11, kSmallTrees2 = 7, kSmallTrees1 = 6, kBigTrees1 = 4;
    static constexpr int kFountainJets = 3;
    // The object that carries the fountain's jets.
    static constexpr int kFountainObject = 20;
    // The object a tap on the big-tree cluster dispatches.
    static constexpr int kTreeClusterObject = 57;
    static constexpr int kSunTag = 10, kMoonTag = 20;
    // Seconds from an object's tap to its dispatch.
    static constexpr float kDispatchDelay = 0.7f;
    // A touch ending this far or farther from where it began is a swipe.
    static constexpr float kTapDistance = 20.0f;
    static constexpr const char* kDispatchKey = "OpenScreen";
    static constexpr const char* kWheelKey = "wheelRotate";

    LavelScreen();
    ~LavelScreen() override;
    static eng::Scene* createScene();
    CREATE_FUNC(LavelScreen);

    bool init() override;
    // The walk step, switched on by a ground tap, off on arrival or a pick.
    void update(float dt) override;
    // Turns the world while the held cat is near an edge; every frame.
    void wheelRotate();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    // Switch the whole app's input on or off; nothing in the game calls them.
    static void Touch_Enable();
    static void Touch_Disable();

    // --- the map's cat, under the names the rest of the game uses ---
    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
    void NormalAnimation();
    void RandomAnimation();
    void ShowHint();
    void HideHint();
    void CatWalk();
    void CatWalkBoring();
    void CatWalkToilet();
    void CatPick();
    void TapAnimation();
    // The cat component; the hospital reception shows or hides its ailment
    // slots on its `cat`.
    CatActor& catActor() const { return *_cat; }
    eng::SkeletonAnimation* cat() const;
    // A held cat drops to the ground line (touch ended or cancelled, or a
    // dispatch that finds the cat still held); otherwise nothing.
    void dropHeldCat();
    bool isCatHeld() const;

    // The day and night switch of a sun or moon tap.
    void switchDayNight();
    // The parsed bird skeleton, kept for the life of the process ("BirdName").
    static eng::SkeletonCache& birdCache();

    // --- the world (1-based; entry 0 unused) ---
    eng::Sprite* dayBackground = nullptr;
    eng::Sprite* nightBackground = nullptr;
    eng::Layer* backLayer = nullptr;
    std::vector<std::string> backNames;
    eng::Sprite* backSprites[kBackPictures + 1] = {};
    eng::Sprite* sunSprite = nullptr;
    eng::Sprite* groundSprite = nullptr;
    eng::Layer* worldLayer = nullptr;
    eng::Layer* cloudLayer1 = nullptr;
    eng::Layer* cloudLayer2 = nullptr;
    eng::Layer* birdLayer1 = nullptr;
    eng::Layer* birdLayer2 = nullptr;
    eng::Sprite* clouds1[kCloudsPerLayer + 1] = {};
    eng::Sprite* clouds2[kCloudsPerLayer + 1] = {};
    eng::SkeletonAnimation* birds1[kBirdsPerLayer + 1] = {};
    eng::SkeletonAnimation* birds2[kBirdsPerLayer + 1] = {};
    std::vector<std::string> objectNames;
    eng::Sprite* objects[kObjects + 1] = {};
    eng::Sprite* treeBig2[kBigTrees2 + 1] = {};
    eng::Sprite* treeSmall2[kSmallTrees2 + 1] = {};
    eng::Sprite* treeSmall1[kSmallTrees1 + 1] = {};
    eng::Sprite* treeBig1[kBigTrees1 + 1] = {};
    eng::Sprite* nightOverlay = nullptr;
    eng::ParticleSystem* fountainEmitters[kFountainJets + 1] = {};
    // Jets on: 0 none, 1 the first, 2 the second and third, 3 all three.
    int fountainState = 0;
    // The object the coming dispatch acts on; kept after it ran.
    int tappedObject = 0;
    // The current touch and where it began, in the map's own space.
    eng::Vec2 touchPoint;
    eng::Vec2 touchStart;

private:
    bool popupOpen() const;
    eng::Vec2 toMap(eng::Touch* touch);

    // Building, in the order of init.
    void addBackPictures();
    void addAmbientLayers();
    void addBirds();
    void addClouds();
    void addObjects();
    void placeObjects();
    void addTrees();
    void startFrameAnimations();
    void addFountainEmitters();
    void buildNight();
    void showNightLook(bool night);

    // Touches.
    bool tapBird(const eng::Vec2& location);
    bool tapSun(const eng::Vec2& p);
    bool tapTree(const eng::Vec2& worldPoint);
    bool tapObject(const eng::Vec2& worldPoint);
    void tapFountain();
    void turnWorld(double degrees);
    void stopWorld();

    std::unique_ptr<CatActor> _cat;

public:
    // What an object tap hands over: the object becomes tappedObject and
    // OpenScreen runs 0.7 s later; a second tap before then only changes the
    // object, so the later one opens.
    void scheduleDispatch(int object);
    // The one-off timer 0.7 s after an object tap: hands tappedObject to
    // dispatchObject.
    void OpenScreen(float dt);

    // ================================================================
    // Object dispatch and farm. The map calls dispatchObject from
    // OpenScreen, and restoreFarm at its build, after the objects are made
    // and before they are placed; both bodies stand in the section of that
    // name at the end of LavelScreen.cpp. Their members go below.
    // Opens what belongs to a tapped object (1..63, 57 also for the big-tree
    // cluster): drops a held cat, then the object's row. Virtual so tests can
    // observe it.
    virtual void dispatchObject(int object);

    // The plots' pictures and ripeness checks from the store, when the map is
    // built (after its objects exist).
    void restoreFarm();
    // After a seed purchase in the farm popup.
    void seedFruit(int kind, int plot);
    // Ripe now: by the checks, the map's build and the farm popup.
    void growFruit(int kind, int plot);
    // The per-frame ripeness checks of plots 1..7, bound with the sown kind.
    void checkTimerToGrow1(int kind);
    void checkTimerToGrow2(int kind);
    void checkTimerToGrow3(int kind);
    void checkTimerToGrow4(int kind);
    void checkTimerToGrow5(int kind);
    void checkTimerToGrow6(int kind);
    void checkTimerToGrow7(int kind);

    // Object k (1..63) on worldLayer; null outside 1..63 or when absent.
    eng::Sprite* objectSprite(int k) const;

private:
    void checkTimerToGrow(int kind, int plot);
    void scheduleRipenessCheck(int kind, int plot);
    void harvest(int plot);
    void openFarmPlot(int plot);
    void launchMiniGame(int game);
    void openShopPage(int page);
    void openPhoneShop();
    void openKitchen();
    // The plot's plant k of its list, logged when absent.
    eng::Sprite* plant(int plot, int k) const;
};
