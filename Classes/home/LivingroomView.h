#pragma once
// The living room, need 3 (happiness): the TV that picks the home music, its
// speakers, the lamp switch, the window, the fish pot, the sofa with its
// pillows (and the fall that breaks the cat's bones), the wall frame with a
// puzzle or the last photo, the camera, the table drawers and the fortune
// wheel's button. The cat itself is the shared CatActor.
#include <memory>

#include "engine/base/Geometry.h"
#include "core/PanelScreen.h"
#include "home/RoomPhoto.h"

namespace eng {
class Event;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace eng
class CatActor;

class LivingroomView : public PanelScreen {
public:
    static constexpr int kChannels = 10;  // 1..9 and, at 10, the off sign

    LivingroomView();
    ~LivingroomView() override;
    static eng::Scene* createScene();
    CREATE_FUNC(LivingroomView);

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
    void CatPickSofa();
    void TapAnimation();
    void BoringAnimation() {}

    // --- objects ---
    void RandomAnimationFish(float dt);
    void FeathersParticle(int pillow);
    void WaterParticle();

    // --- the sofa and the fall ---
    void SofaBoring();
    void SofaJump();
    void HurtAnimation();
    void SofaFallAnimation();
    // Every 2 s while the cat jumps on the sofa; the 15th tick is the fall.
    void FallAnimation(float dt);
    // 3.8 s after the fall: the broken-body slots.
    void ShowSlots(float dt);
    // The X-ray cured the broken bones (the reception calls it on leaving).
    void HideSlot();

    // --- the camera ---
    // The cat's photo into the frame, kept in `tex` for later visits; false
    // when no photo could be taken.
    bool CapturePic();
    // The photo over the frame, or null.
    eng::Sprite* photoSprite() const { return cameraPhoto.photo(); }

    eng::SkeletonAnimation* cat() const;
    CatActor* catActor() const { return _cat.get(); }

    // Open to the layers over the room and to tests.
    eng::Vec2 touchPoint;
    eng::Vec2 roomScale{1, 1};
    eng::Sprite* darkOverlay = nullptr;
    bool isOnSofa = false;
    int fallTicks = 0;
    eng::Sprite* drawerUp = nullptr;
    eng::Sprite* drawerDown = nullptr;
    bool isDrawerUpOpen = false;
    bool isDrawerDownOpen = false;
    eng::Sprite* lampSwitch = nullptr;
    eng::Sprite* fish = nullptr;
    eng::Sprite* fishEye = nullptr;
    eng::Sprite* fishPotFront = nullptr;
    eng::Sprite* wallFrame = nullptr;
    eng::Sprite* framePicture = nullptr;
    eng::Sprite* camera = nullptr;
    eng::Sprite* cameraFlash = nullptr;
    eng::Sprite* pillows[2] = {};
    eng::Sprite* wheelButton = nullptr;
    eng::Sprite* tvOff = nullptr;
    eng::Sprite* tvOn = nullptr;
    eng::Sprite* tvLyrics = nullptr;
    eng::Sprite* windowPane = nullptr;
    eng::Sprite* windowBack = nullptr;
    eng::Sprite* speakers[4] = {};
    eng::Sprite* channelNumbers[kChannels + 1] = {};

private:
    eng::Sprite* addObject(const char* file, const eng::Vec2& designAt, int z = 0);
    eng::Vec2 scaled(const eng::Vec2& designAt) const;
    bool guarded() const;
    void refreshDarkOverlay();
    void showChannel(int channel);
    void pauseSpeakers(bool paused);
    void showPhoto();

    // Entry: where the wheel's button stands.
    void placeWheelButton();
    void tapWheelButton();

    // The cat's answer to an object: none on the sofa, angry while an
    // ailment waits, else excited with `happiness` more.
    void catResponse(int happiness);
    void angryLook();
    void tapPillow(int k);
    void tapFish();
    void tapTv();
    void tapFrame();
    void tapCamera();
    void tapLamp();
    void tapWindow();
    void tapDrawer(bool upper);

    void restPillows();
    void dropOnSofa();
    void dropOnFloor();

    std::unique_ptr<CatActor> _cat;
    RoomPhoto cameraPhoto{RoomPhoto::LivingRoom()};
    // The fall's slots wait for ShowSlots.
    bool _slotsPending = false;
};
