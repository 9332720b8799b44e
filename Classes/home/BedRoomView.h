#pragma once
// The bedroom, need 4 (sleep): the bed, the bedside lamp and drawers, the
// wardrobe with its shop button, a wall frame, the window and the room's cat.
// Only here the cat falls asleep, in the bed of a dark room; "IsCatSleeping"
// tells the rest of the game. The cat itself is the shared CatActor.
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "core/PanelScreen.h"

namespace eng {
class Event;
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng
class CatActor;

class BedRoomView : public PanelScreen {
public:
    // The room's light, as its overlays show it.
    enum class LightLevel { Dark, LampLit, Daylight };

    BedRoomView();
    ~BedRoomView() override;
    static eng::Scene* createScene();
    CREATE_FUNC(BedRoomView);

    bool init() override;
    // The cat's walk step, while it walks.
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // --- the cat (CatActor) ---
    void SetCatSkin(int skin) override;
    void SetTop(int top) override;
    void SetPupils(int pupils) override;
    void SetAilmentSlots(int ailment, bool shown) override;
    void NormalAnimation();
    void RandomAnimation(float frameTime);
    void ShowHint();
    void HideHint();
    void CatWalk();
    void CatWalkBoring();
    void CatPick();
    void CatPickBed();
    void TapAnimation();
    void BoringAnimation() {}

    // --- sleeping ---
    // Asleep, lying awake under the lamp, lying still.
    void Catsleeped();
    void CatSleep();
    void CatSleepStill();
    // The sleep particle or, one time in eight, the dream bubble, 2 s on.
    void SleepingParticle(bool on);
    // The light hint 5 s on: 1 asks for the lamp, any other kind for the window.
    void SleepPopup(int kind);
    // Once a second while the cat sleeps: only the need hint is looked at.
    void IncreaseSleep(float dt);

    LightLevel lightLevel() const;
    eng::SkeletonAnimation* cat() const;
    CatActor* catActor() const { return _cat.get(); }

    // Open to the layers over the room (the dream runner's popup hides the
    // bubble) and to tests.
    eng::Vec2 touchPoint;
    eng::ParticleSystemQuad* sleepParticle = nullptr;
    eng::Sprite* lightHint = nullptr;
    eng::Sprite* dreamBubble = nullptr;
    bool isCatOnBed = false;
    eng::Size winSize;
    float roomScaleX = 1, roomScaleY = 1;
    eng::Sprite* background = nullptr;
    eng::Sprite* lightOffOverlay = nullptr;
    eng::Sprite* lightOnOverlay = nullptr;
    eng::Sprite* upperDrawer = nullptr;
    eng::Sprite* lowerDrawer = nullptr;
    eng::Sprite* lamp = nullptr;
    eng::Sprite* wardrobe = nullptr;
    eng::Sprite* blanket = nullptr;
    eng::Sprite* bedFront = nullptr;
    eng::Sprite* wallFrame = nullptr;
    eng::Sprite* shopButton = nullptr;
    eng::Sprite* window = nullptr;
    eng::Sprite* windowBack = nullptr;
    bool isWardrobeOpen = false;
    bool isUpperDrawerOpen = false;
    bool isLowerDrawerOpen = false;

private:
    eng::Sprite* addObject(const char* file, const eng::Vec2& designAt, int z);
    void restoreSleepingCat();
    void applyEntryOverlays();
    bool guarded() const;
    void catReaction();
    void scheduleIncreaseSleep();
    void unscheduleIncreaseSleep();
    void hideSleepSigns();
    // "sleep1", then asleep or, with the toilet or food hint, lying still.
    // True when the cat fell asleep.
    bool settleInDark();
    void dropIntoBed();
    void dropOnFloor();
    void openDream();
    void openWardrobeShop();
    void openPopup(const std::function<eng::Layer*()>& build, int z, const char* what);
    void tapLamp();
    bool lampWithCatInBed();
    void tapWindow();
    void windowWithCatInBed();

    std::unique_ptr<CatActor> _cat;
};
