/*
 * Fills in five constant records, one per screen, that steer the cat's idle picks, walking,
 * picking up and need bubble. Each builder starts from a zeroed record, sets just the fields its
 * screen needs, and composes the idle lists from short runs of animation names. CatProfile::get
 * builds all five together on its first call and hands out references into that array, so a cat
 * that keeps such a reference reads the same data for the rest of the run.
 */
#include "home/CatProfile.h"

#include "engine/skeleton/SkeletonCache.h"

using namespace eng;

namespace {

using Names = std::vector<std::string>;

// "still1" .. "still<last>", the whole run `times` times over.
Names stills(int last, int times) {
    // stills(2, 2) gives still1, still2, still1, still2; a zero for either argument gives an empty
    // list. The repeats stay in the list and raise the share of stills in it.
    Names out;
    for (int t = 0; t < times; ++t)
        for (int i = 1; i <= last; ++i) out.push_back("still" + std::to_string(i));
    return out;
}

// The left list is taken by value and returned, so chained sums in the builders leave shared lists
// such as kMobiles untouched. Order and duplicates are kept.
Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// boredDark(6) gives twelve names, the two alternating.
Names boredDark(int times) {
    Names out;
    for (int t = 0; t < times; ++t) out.insert(out.end(), {"still_bored1", "still_bored2"});
    return out;
}

const Names kMobiles = {"mobile1", "mobile2", "mobile3", "mobile4"};

// Each screen that caches keeps its own cache for the whole run; the same key
// in two screens names two entries. Never destroyed: nodes may outlive statics.
SkeletonCache* ownCache() { return new SkeletonCache(); }

// The profiles keep these as bare pointers. That holds for literals, which live for the whole run;
// a string built at run time would leave the pointer dangling.
constexpr const char* kRunNormal = "run_normal_ani";
constexpr const char* kRunBored = "run_bored_ani";
constexpr const char* kRunToilet = "run_toilet_hungry_ani";

constexpr float kRoomFloorBand = 140.0f;
// Far above any touch, so on the town map the height of a tap never rules it out as a floor tap,
// while the rooms stop at y 140.
constexpr float kWholeScreen = 1.0e9f;

using G = IdleGroup;
using B = BubbleAction;

CatProfile makeBathRoom() {
    // The empty braces zero the plain fields, so whatever a builder leaves out reads as false, 0,
    // null or the first enumerator. Here that switches off the speaker and fountain steps and the
    // two-entry queue.
    CatProfile p{};
    p.screen = CatScreen::BathRoom;
    p.roomId = 1;
    p.json = "cat_slot_bathroom.json";
    p.atlas = "cat_slot_bathroom.atlas";
    p.cacheKey = nullptr;
    p.cache = nullptr;
    p.position = Vec2(500, 48);
    p.z = 50;
    p.tagged = true;
    p.stillAtBuild = true;
    p.asleep = AsleepLook::HiddenUntagged;
    p.entryRuleZeroes = true;
    p.buildEnd = BuildEndRule::Calm;
    // 11 stills five times over make 55 entries and the seven others bring the list to 62, so an
    // even pick lands on a still about eight times in nine.
    p.defaultList = stills(11, 5) + Names{"mobile2", "mobile4", "mobile1", "fart1", "fart2", "mobile3", "fart3"};
    p.darkList = boredDark(6);
    // Indexed by the need hint, 0 to 5, like the other six-entry tables: hint 1 takes the toilet
    // list, hint 2 the room's own. A hint outside that range would read past the array.
    p.idleByHint = {G::Default, G::Toilet, G::Default, G::Bored, G::Bored, G::Injury};
    p.showerStep = true;
    // Only bit 1 is set, so hint 1 draws from angry1 to angry5 and the other hints from exited1 to
    // exited9.
    p.activityAngryHints = 1u << 1;
    p.activityAngryUpTo = 5;
    p.activityExitedUpTo = 9;
    p.holdTime = 3;
    p.bubbleByHint = {B::Nothing, B::Hide, B::GoKitchen, B::OpenMenu, B::GoBedRoom, B::OpenReception};
    p.bubbleClicks = true;
    p.walk = WalkMode::MoveCat;
    p.walkByHint = {kRunNormal, kRunToilet, kRunNormal, kRunBored, kRunNormal, kRunNormal};
    p.clampWalkTarget = true;
    p.floorBandTop = kRoomFloorBand;
    p.pick = PickRule::FreeAndIdle;
    p.floorZ = 51;
    p.dragZ = 51;
    p.zones = PickZones::BathRoom;
    p.poseStopsActions = true;
    p.floorGate = FloorGate::NotFreeOrBusy;
    p.tapGate = TapGate::NotInTub;
    p.slap = SlapDraw::Mod5;
    p.angryInPlaceOf3 = 3;
    return p;
}

CatProfile makeBedRoom() {
    // tagged stays false here and in the living room, so a pick is marked by isCatTouched and not
    // by the cat's tag.
    CatProfile p{};
    p.screen = CatScreen::BedRoom;
    p.roomId = 4;
    p.json = "cat_slot_bad_room.json";
    p.atlas = "cat_slot_bad_room.atlas";
    p.cacheKey = "CatName";
    // Runs once per program, because get builds the profiles a single time. Calling the builder
    // again would allocate a second, empty cache.
    p.cache = ownCache();
    p.position = Vec2(250, 48);
    p.z = 10;
    p.unitScaleAtBuild = true;
    p.asleep = AsleepLook::ScreenOwn;
    p.buildEnd = BuildEndRule::CalmWhenAwake;
    p.defaultList = stills(12, 5) + Names{"meditation"} + kMobiles + Names{"fart1", "fart2", "fart3"};
    p.idleByHint = {G::Default, G::Toilet, G::Default, G::Bored, G::Bored, G::Injury};
    p.holdTime = 3;
    p.bubbleByHint = {B::Nothing, B::GoBathRoom, B::GoKitchen, B::OpenMenu, B::Hide, B::OpenReception};
    p.bubbleClicks = true;
    p.walk = WalkMode::MoveCat;
    // The bored run goes with hint 4 only on this screen, the same need whose bubble merely hides
    // here.
    p.walkByHint = {kRunNormal, kRunNormal, kRunNormal, kRunNormal, kRunBored, kRunNormal};
    p.clampWalkTarget = true;
    p.floorBandTop = kRoomFloorBand;
    p.pick = PickRule::AnyHit;
    // A drag lowers the cat from z 10 to 6, and the -1 means that landing on the floor line does
    // not raise it again.
    p.floorZ = -1;
    p.dragZ = 6;
    p.zones = PickZones::Bed;
    p.hideBubbleEveryMove = true;
    p.floorGate = FloorGate::OnBed;
    p.tapGate = TapGate::NotInBed;
    p.slap = SlapDraw::And1;
    p.angryInPlaceOf3 = 6;
    return p;
}

CatProfile makeKitchen() {
    CatProfile p{};
    p.screen = CatScreen::Kitchen;
    p.roomId = 2;
    p.json = "cat_slot_kitchen.json";
    p.atlas = "cat_slot_kitchen.atlas";
    p.cacheKey = "OctopusName";
    p.cache = ownCache();
    p.position = Vec2(500, 48);
    p.z = 50;
    p.tagged = true;
    p.stillAtBuild = true;
    p.asleep = AsleepLook::HiddenUntagged;
    p.buildEnd = BuildEndRule::Calm;
    p.defaultList = stills(5, 9) + kMobiles + Names{"fart1", "fart2", "fart3"};
    p.darkList = boredDark(6) + Names{"mobile1", "mobile2"};
    p.idleByHint = {G::Default, G::KitchenToilet, G::FoodShelfOrHungry, G::Bored, G::Bored, G::Injury};
    // The mask is 2 | 4 = 6, so hints 1 and 2 both lead to angry1 to angry4; the rest lead to
    // exited1 to exited4.
    p.activityAngryHints = (1u << 1) | (1u << 2);
    p.activityAngryUpTo = 4;
    p.activityExitedUpTo = 4;
    p.holdTime = 3;
    p.bubbleByHint = {B::Nothing, B::GoBathRoom, B::Hide, B::OpenMenu, B::GoBedRoom, B::OpenReception};
    p.bubbleClicks = true;
    p.walk = WalkMode::MoveCat;
    p.walkByHint = {kRunNormal, kRunToilet, kRunNormal, kRunBored, kRunNormal, kRunNormal};
    p.clampWalkTarget = true;
    p.floorBandTop = kRoomFloorBand;
    p.pick = PickRule::FreeAndIdle;
    p.floorZ = 51;
    p.dragZ = 51;
    p.zones = PickZones::None;
    p.floorGate = FloorGate::NotFreeOrBusy;
    p.tapGate = TapGate::NoActions;
    p.tapSkipsDrop = true;
    p.slap = SlapDraw::And3;
    p.angryInPlaceOf3 = 3;
    return p;
}

CatProfile makeLivingRoom() {
    CatProfile p{};
    p.screen = CatScreen::LivingRoom;
    p.roomId = 3;
    p.json = "cat_slot_living_room.json";
    p.atlas = "cat_slot_living_room.atlas";
    p.cacheKey = "CatName";
    p.cache = ownCache();
    p.position = Vec2(250, 48);
    p.z = 10;
    p.unitScaleAtBuild = true;
    p.stillAtBuild = true;
    p.asleep = AsleepLook::HiddenUntagged;
    p.buildEnd = BuildEndRule::Calm;
    p.defaultList = stills(8, 5) + Names{"meditation"} + kMobiles + Names{"fart1", "fart2"};
    // Hint 4 keeps the room's own list here, where the other four screens switch to the bored one.
    p.idleByHint = {G::Default, G::Toilet, G::Hungry, G::Bored, G::Default, G::Injury};
    p.silentDances = true;
    p.speakerStep = true;
    p.holdTime = 1;
    p.bubbleByHint = {B::Nothing, B::GoBathRoom, B::GoKitchen, B::PushMenuAndHide, B::GoBedRoom, B::OpenReception};
    p.bubbleClicks = true;
    p.walk = WalkMode::MoveCat;
    p.walkByHint = {kRunNormal, kRunNormal, kRunNormal, kRunBored, kRunNormal, kRunBored};
    p.clampWalkTarget = true;
    p.floorBandTop = kRoomFloorBand;
    p.pick = PickRule::AnyHit;
    p.floorZ = -1;
    p.dragZ = -1;
    p.zones = PickZones::Sofa;
    p.hideBubbleEveryMove = true;
    p.floorGate = FloorGate::OnSofa;
    p.tapGate = TapGate::NotOnSofa;
    p.slap = SlapDraw::And3;
    p.angryInPlaceOf3 = 3;
    return p;
}

CatProfile makeTownMap() {
    CatProfile p{};
    p.screen = CatScreen::TownMap;
    p.roomId = 6;
    // The same skeleton files as the bathroom's. Neither profile has a cache, so a build of one
    // screen never reuses what the other parsed.
    p.json = "cat_slot_bathroom.json";
    p.atlas = "cat_slot_bathroom.atlas";
    p.cacheKey = nullptr;
    p.cache = nullptr;
    p.position = Vec2(500, 48);
    p.z = 50;
    p.tagged = true;
    p.stillAtBuild = true;
    // The sleeping cat keeps tag 1, so taps on the ground still turn the world.
    p.asleep = AsleepLook::HiddenTagged;
    p.buildEnd = BuildEndRule::None;
    p.defaultList = stills(8, 5) + Names{"meditation"} + kMobiles + Names{"fart1", "fart2", "fart3"};
    p.idleByHint = {G::Default, G::Toilet, G::Default, G::Bored, G::Bored, G::Injury};
    p.twoEntryQueue = true;
    p.fountainStep = true;
    p.holdTime = 3;
    p.bubbleByHint = {B::Nothing, B::GoBathRoom, B::GoKitchen, B::OpenMenu, B::GoBedRoom, B::OpenReception};
    p.townMap = true;
    // clampWalkTarget stays false with this mode, so a walk target is not held to the range the
    // rooms use.
    p.walk = WalkMode::TurnWorld;
    p.walkByHint = {kRunNormal, kRunToilet, kRunNormal, kRunBored, kRunNormal, kRunNormal};
    p.floorBandTop = kWholeScreen;
    p.pick = PickRule::FreeAndIdle;
    p.floorZ = 51;
    p.dragZ = 51;
    p.dragBand = true;
    p.zones = PickZones::None;
    p.floorGate = FloorGate::NotFreeOrBusy;
    p.tapGate = TapGate::NoActions;
    p.dropTapUnchecked = true;
    p.slap = SlapDraw::Mod5;
    p.angryInPlaceOf3 = 3;
    return p;
}

}  // namespace

const CatProfile& CatProfile::get(CatScreen screen) {
    // The order must match CatScreen, because the enumerator's number is the index: Kitchen is 2
    // and finds the third entry. A new screen needs its enumerator and its builder at the same
    // place. The array is initialised once and never resized, which keeps the returned references
    // valid.
    static const CatProfile profiles[] = {makeBathRoom(), makeBedRoom(), makeKitchen(), makeLivingRoom(), makeTownMap()};
    return profiles[static_cast<int>(screen)];
}
