#pragma once
// The cat of a home room or of the town map: its skeleton with skin and
// slots, the idle chain weighted by the need hint, the hint bubble, walking,
// picking up, dragging, dropping and the tap reaction. One component, set up
// by a CatProfile per screen; the screen owns it for its own lifetime and
// forwards its named operations here.
//
// The cat and the bubble are children of the screen; timers run in the
// screen's scheduler ("HintPopUp", "RandomAnimation"). The walk step is the
// screen's per-frame update: WalkStep switches it on and off with
// scheduleUpdate / unscheduleUpdate, so the screen's update() must call
// WalkStep(). Touch points are in the screen's own space.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "home/CatProfile.h"

namespace eng {
class Node;
class SkeletonAnimation;
class SkeletonDataHolder;
class Sprite;
}  // namespace eng
class SettingPanal;

// Room state the cat asks its screen about. Hooks a screen leaves unset
// answer false, nothing or do nothing.
struct CatHooks {
    std::function<bool()> darkOverlayVisible;  // bathroom, kitchen: the light is off
    std::function<bool()> tableUp;             // kitchen: the cupboard or the fridge stands open
    std::function<bool()> inTub;               // bathroom
    std::function<bool()> onBed;               // bedroom
    std::function<bool()> onSofa;              // living room
    std::function<bool()> showerWaterVisible;  // bathroom
    std::function<std::vector<eng::Node*>()> speakers;  // living room
    // Living room: the slots of a fall wait for their reveal, so the idle
    // step leaves the ailment slots alone meanwhile.
    std::function<bool()> ailmentSlotsHeld;
    std::function<eng::Node*()> fountain;      // town map: object 20
    std::function<int()> fountainState;        // town map: jets on, 0..3
    // Town map: turn both world layers by this many degrees (clockwise
    // positive), and stop their actions (arrival and drop).
    std::function<void(double)> turnWorld;
    std::function<void()> stopWorld;
};

class CatActor {
public:
    static constexpr int kFreeTag = 1;
    static constexpr int kHeldTag = 10;
    static constexpr int kAsleepTag = 0;
    static constexpr float kFloorY = 48.0f;
    static constexpr const char* kHintKey = "HintPopUp";
    static constexpr const char* kIdleKey = "RandomAnimation";
    static constexpr const char* kShowerKey = "StartSoundShower";

    // Turns skeleton files into parsed data; the default parses them.
    using SkeletonLoader = std::function<eng::SkeletonDataHolder*(const std::string& json, const std::string& atlas)>;
    static void setSkeletonLoader(SkeletonLoader loader);
    // The parsed skeleton of those files, through the loader; never null (a
    // placeholder when they are missing). The hospital's cats load theirs here too.
    static eng::SkeletonDataHolder* LoadSkeleton(const std::string& json, const std::string& atlas);
    // Makes the hospital reception a bubble tap opens (null when it cannot);
    // unset, the real reception.
    using ReceptionFactory = std::function<eng::Node*()>;
    static void setReceptionFactory(ReceptionFactory factory);

    // The look on any cat skeleton (null changes nothing): the rooms' cats
    // and the hospital's share it.
    static void SetCatSkin(eng::SkeletonAnimation* cat, int n);
    static void SetTop(eng::SkeletonAnimation* cat, int n);
    static void SetPupils(eng::SkeletonAnimation* cat, int n);
    static void SetAilmentSlots(eng::SkeletonAnimation* cat, int injury, bool shown);
    static void HideDirtSlots(eng::SkeletonAnimation* cat);
    static void SetSlotAlpha(eng::SkeletonAnimation* cat, const std::string& slot, float alpha);

    CatActor(eng::Node* screen, SettingPanal* panel, const CatProfile& profile, CatHooks hooks = {});
    ~CatActor();
    CatActor(const CatActor&) = delete;
    CatActor& operator=(const CatActor&) = delete;

    const CatProfile& profile() const { return _profile; }
    eng::Node* screen() const { return _screen; }
    CatHooks& hooks() { return _hooks; }

    // --- build ---
    // The bubble, on the screen; Build makes it when the screen has not.
    void CreateHintBubble();
    // Skeleton by the profile's loading rule, start pose, skin, place, bubble,
    // slots, look, ailment and the asleep row.
    void Build();
    // NormalAnimation, the idle step every frame, the bubble timer.
    void StartIdle();
    void ScheduleIdleStep();
    void ArmHint();

    // --- need hint ---
    // First of needs 1, 2, 4, 3 below 15, unless the hint is 5; when none is,
    // the bathroom's build sets 0 and every other screen keeps the hint.
    void ApplyBuildStartRule();
    void ApplyEntryRule();
    // The profile's rule at the end of the build (calm, calm when awake, none).
    void ApplyBuildEndRule();
    // All four needs above 80 and the hint not 5: 0.
    void ApplyCalmRule();
    // Unless the hint is 1 or 5: first of 1, 2, 4, 3 below 15, or 0.
    void RefreshHint();

    // --- look ---
    void SetCatSkin(int n);
    void SetTop(int n);
    void SetPupils(int n);
    // The slots of ailment 1..4; others change nothing.
    void SetAilmentSlots(int injury, bool shown);

    // --- idle ---
    void NormalAnimation();
    void RandomAnimation();
    void activityAnimation();
    void StillAnimation();
    void SetIdleList(std::vector<std::string> names);
    // Sets the animation on track 0 and voices it (stopping the last voice).
    void PlayReaction(const std::string& animation);
    // Stops the shower sound and lets the idle step start it again.
    void StartSoundShower();

    // --- bubble ---
    void ShowHint();
    void HideHint();
    // A tap at p on the visible bubble: its action for the hint. True when hit.
    bool HintTapped(const eng::Vec2& p);

    // --- walking, picking up, tapping ---
    void WalkStep();
    void CatWalk();
    void CatWalkBoring();
    void CatWalkToilet();
    void CatPick();
    void CatPickToilet();
    void CatPickBathRoom();
    void CatPickBed();
    void CatPickSofa();
    // A zero-area box (the cat at scale 0) is never hit.
    bool HitsCat(const eng::Vec2& p) const;
    // Touch began on the cat, when the profile allows a pick: true (the touch is taken).
    bool TryPick(const eng::Vec2& p);
    // Touch began elsewhere: walk, land back on the floor line, or turn.
    void FloorTap(const eng::Vec2& p);
    bool IsPicked() const;
    // Touch moved while picked: follow, pose by zone.
    void DragTo(const eng::Vec2& p);
    // Touch ended: the picked marker goes; the screen then tests its furniture.
    void EndPick();
    // The drop on the floor, with the tap reaction when the cat did not move.
    void DropOnFloor();
    // The slap and angry look, when the profile allows it.
    void TapAnimation();
    // The pick pose: the bathroom zones by the touch at p, the bed and the sofa by where the cat is.
    std::string PoseFor(const eng::Vec2& p) const;

    // Open to the screens and to the layers over them (the shop frame, the reception).
    eng::SkeletonAnimation* cat = nullptr;
    eng::Sprite* hintBubble = nullptr;
    std::vector<std::string> idleList;
    unsigned voiceEffectId = 0;
    unsigned ringEffectId = 0;
    float walkTargetX = 0;
    bool isWalking = false;
    bool isCatTouched = false;
    bool isCatDragged = false;
    eng::Vec2 catGrabOffset;
    SettingPanal* statusPanel = nullptr;
    // Town map: where the cat would be on a still world.
    eng::Vec2 walkPosition;
    // Bathroom: a "shower.mp3" segment runs.
    bool isShowerSoundPlaying = false;

private:
    int need(int n) const;
    int firstNeedBelow15() const;
    bool muted() const;
    bool hook(const std::function<bool()>& h) const { return h && h(); }
    void setSingleAnimation(const std::string& name);
    // Queues the name unless the skeleton lacks it (logged once per name).
    void queueIdle(const std::string& name);
    void setSlotAlpha(const std::string& slot, float alpha);
    void idleQueueStep();
    void showerStep();
    void speakerStep();
    void fountainStep();
    void updateAilmentSlots();
    void arrive();
    void startWalkUpdate();
    void stopWalkUpdate();
    bool tapAllowed() const;
    void playTapReaction();
    void hideBubbleOnly();
    void actOnBubble(BubbleAction action);

    eng::Node* _screen;
    const CatProfile& _profile;
    CatHooks _hooks;
    std::set<std::string> _missingReported;
    // Timers hold a weak copy: they go quiet once the cat is gone.
    std::shared_ptr<char> _life = std::make_shared<char>();
};
