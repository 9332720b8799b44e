#pragma once
// What differs between the cat of each home room and of the town map: its
// files and parse cache, where it stands, its tags, idle lists by need hint,
// walk and pick tables, tap rules, slap and angry draws and the bubble's
// hold time. CatActor reads one of these; it keeps no screen names itself.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng { class SkeletonCache; }

enum class CatScreen { BathRoom, BedRoom, Kitchen, LivingRoom, TownMap };

// Which list the idle step picks from under a hint.
enum class IdleGroup {
    Default,            // the screen's own list (its dark list while the room is dark)
    Toilet,
    KitchenToilet,
    Bored,
    Hungry,
    FoodShelfOrHungry,  // the food shelf while a kitchen table is up, else hungry
    Injury,
};

// What a tap on the need bubble does.
enum class BubbleAction {
    Nothing,
    Hide,              // the screen serves this need: only the bubble goes
    GoBathRoom,
    GoKitchen,
    GoBedRoom,
    OpenMenu,
    PushMenuAndHide,   // the living room: no music change, no purge
    OpenReception,
};

// Who may pick the cat up: the free, idle cat (tag 1, no actions), or any hit.
enum class PickRule { FreeAndIdle, AnyHit };
// Where a dragged cat changes its pose.
enum class PickZones { None, BathRoom, Bed, Sofa };
// When floor taps are ignored.
enum class FloorGate { NotFreeOrBusy, OnBed, OnSofa };
// When the tap reaction may play.
enum class TapGate { NotInTub, NotInBed, NoActions, NotOnSofa };
// The slap number from a 32-bit draw r.
enum class SlapDraw { Mod5, And3, And1 };
// The cat's look while it sleeps in the bedroom.
enum class AsleepLook { HiddenUntagged, HiddenTagged, ScreenOwn };
// The need rule at the end of a screen's build.
enum class BuildEndRule { Calm, CalmWhenAwake, None };
// Rooms move the cat; the town map turns the world under it.
enum class WalkMode { MoveCat, TurnWorld };

struct CatProfile {
    CatScreen screen;
    int roomId;

    // Skeleton files; no cache key: parsed anew at every build.
    const char* json;
    const char* atlas;
    const char* cacheKey;
    eng::SkeletonCache* cache;

    eng::Vec2 position;
    int z;
    bool tagged;             // tag 1 free, 10 held, 0 asleep; otherwise isCatTouched marks a pick
    bool unitScaleAtBuild;
    bool stillAtBuild;       // the bedroom starts "still1" itself, when the cat is awake
    AsleepLook asleep;

    bool entryRuleZeroes;    // no need below 15 at the build: hint 0
    BuildEndRule buildEnd;

    std::vector<std::string> defaultList;
    std::vector<std::string> darkList;  // empty: the screen has no dark list
    std::array<IdleGroup, 6> idleByHint;
    bool twoEntryQueue;      // the list's first name before every pick
    bool silentDances;       // the TV's "dance%d" get no voice

    // Extra duties of the idle step.
    bool showerStep;
    bool speakerStep;
    bool fountainStep;

    // reaction of activityAnimation: "angry%d" 1..angryUpTo under the hints
    // of the mask (bit n for hint n), else "exited%d" 1..exitedUpTo.
    unsigned activityAngryHints;
    int activityAngryUpTo;
    int activityExitedUpTo;

    float holdTime;          // seconds the bubble stays up
    std::array<BubbleAction, 6> bubbleByHint;
    bool bubbleClicks;       // rooms play "btn.mp3" on a bubble tap
    bool townMap;            // bubble trips leave the map (InLevelScreen) without music; quiet reception

    WalkMode walk;
    std::array<const char*, 6> walkByHint;
    bool clampWalkTarget;    // 135 .. 880, fraction dropped
    float floorBandTop;      // floor taps at or below this y

    PickRule pick;
    int floorZ;              // z of a cat put back on the floor line; -1 unchanged
    int dragZ;               // -1 unchanged
    bool dragBand;           // follows the finger only while its x is in 135 .. 835
    PickZones zones;
    bool poseStopsActions;   // a new pose first stops the cat's actions
    bool hideBubbleEveryMove;
    FloorGate floorGate;
    TapGate tapGate;
    bool tapSkipsDrop;       // a tap without a move lands no drop
    bool dropTapUnchecked;   // the drop's own move does not block its tap reaction
    SlapDraw slap;
    int angryInPlaceOf3;

    static const CatProfile& get(CatScreen screen);
    static const CatProfile& BathRoom() { return get(CatScreen::BathRoom); }
    static const CatProfile& BedRoom() { return get(CatScreen::BedRoom); }
    static const CatProfile& Kitchen() { return get(CatScreen::Kitchen); }
    static const CatProfile& LivingRoom() { return get(CatScreen::LivingRoom); }
    static const CatProfile& TownMap() { return get(CatScreen::TownMap); }
};
