/*
 * Runs the cat of one screen: builds its skeleton from a CatProfile, switches clothes, ailments
 * and phone through slot alphas, and keeps its idle chain, need bubble, walk and drag going. Build
 * comes first, then StartIdle, which fills the idle list and arms two timers on the screen: the
 * idle step that queues animations and the step that raises the bubble. The global popUpNumber
 * ties the parts together, since the idle list, walk, bubble picture and bubble action are all
 * picked by it. A touch goes through TryPick, DragTo and EndPick to a drop, or through FloorTap to
 * a walk that WalkStep carries on. Hooks ask the screen for what the cat can't know, such as
 * whether it is in the tub.
 */
#include "home/CatActor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/SettingPanal.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

constexpr int kSkins = 11;
constexpr int kDresses = 30;
constexpr int kPupils = 10;
constexpr int kPhones = 5;
constexpr int kRingtones = 5;
constexpr int kNeedAlarm = 15;   // a need below this is pressing
constexpr int kNeedCalm = 80;    // all needs above this: no hint
constexpr int kHospitalHint = 5;
constexpr int kToiletHint = 1;
constexpr int kPopupTag = 5000;
constexpr int kPopupZ = 5000;

// Moved per call of WalkStep, which gets no frame time, so the walking speed follows the frame
// rate.
constexpr float kWalkStep = 3.0f;
// Must stay well above half of kWalkStep: the window is 16 wide and a step is 3, so a walking cat
// can't jump over its target and turn back and forth.
constexpr float kArrival = 8.0f;
constexpr double kWorldTurnPerStep = 0.09;
constexpr float kWalkMinX = 135.0f;
constexpr float kWalkMaxX = 880.0f;
constexpr float kDragMaxX = 835.0f;
constexpr float kDropTime = 0.5f;
constexpr float kDesignWidth = 1024.0f;

constexpr float kHintInterval = 5.0f;
constexpr float kHintPop = 0.2f;
const Vec2 kHintOffset(105, 315);
// Far outside the screen; the bubble waits here until ShowHint first places it beside the cat.
const Vec2 kHintParking(100000, 100000);
constexpr float kShowerSegment = 6.46f;

// Indexed by popUpNumber, 1 to 5. Entry 0 only fills the place of "no hint"; ShowHint returns
// before it would be used.
constexpr const char* kBubblePictures[] = {"", "home_hint_toilet.png", "home_hint_food.png",
                                           "home_hint_game.png", "home_hint_sleep.png",
                                           "home_hint_hospital.png"};

const std::vector<std::string> kDirtSlots = {"other/arm_right_dirt", "other/tail_dirt", "other/leg_left_dirt",
                                             "other/body_dirt",      "other/leg_right_dirt", "other/head_dirt",
                                             "other/arm_left_dirt"};

const std::vector<std::string> kToilet = {"toilet_still1", "toilet_still2", "toilet_still3", "toilet_still4"};
const std::vector<std::string> kKitchenToilet = {"toilet_still1", "toilet_still2", "toilet_still3"};
const std::vector<std::string> kBored = {"still_bored1", "still_bored2", "sit_in_floor_bored"};
const std::vector<std::string> kHungry = {"hungry1", "hungry2", "hungry3"};
const std::vector<std::string> kFoodShelf = {"food_still1", "food_still2"};
const std::vector<std::string> kInjury = {"injury1", "injury2", "injury3", "injury4", "injury_still"};

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }
std::string phoneSlot(int n) { return "other/phone_" + std::to_string(n) + "_off"; }

bool catSleepsInBedroom() { return UserDefault::getInstance().getBoolForKey("IsCatSleeping"); }

// A store value used as a phone or ringtone number; 0 when out of range.
int storedChoice(const char* key, int last) {
    // The result 0 doubles as "no choice", so callers can test and use it in one "if" and simply
    // show no phone or play no ringtone.
    const int v = UserDefault::getInstance().getIntegerForKey(key);
    if (v >= 1 && v <= last) return v;
    log("CatActor: \"%s\" is %d, not one of 1..%d", key, v, last);
    return 0;
}

bool isDance(const std::string& name) {
    for (int n = 1; n <= 6; ++n)
        if (name == numbered("dance", n)) return true;
    return false;
}

// Leaving a room: with the TV off the rooms' tune starts again; a dance goes on.
void roomMusicUnlessTvOn() {
    if (isTvOn()) return;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("bathroom_bg.mp3", true);
}

CatActor::SkeletonLoader& loader() {
    // A local static is made on first use, so setSkeletonLoader works even when called during
    // static initialisation.
    static CatActor::SkeletonLoader l;
    return l;
}

CatActor::ReceptionFactory& receptionFactory() {
    static CatActor::ReceptionFactory f;
    return f;
}

SkeletonDataHolder* load(const CatProfile& profile) { return CatActor::LoadSkeleton(profile.json, profile.atlas); }

}  // namespace

void CatActor::setSkeletonLoader(SkeletonLoader l) { loader() = std::move(l); }

SkeletonDataHolder* CatActor::LoadSkeleton(const std::string& json, const std::string& atlas) {
    // A set loader replaces reading the files. When either way gives null, a holder over null data
    // stands in, because Build uses the result without a test.
    SkeletonDataHolder* holder = loader() ? loader()(json, atlas) : SkeletonDataHolder::createWithFiles(json, atlas, 1);
    return holder ? holder : SkeletonDataHolder::createWithData(nullptr);
}
void CatActor::setReceptionFactory(ReceptionFactory f) { receptionFactory() = std::move(f); }

CatActor::CatActor(Node* screen, SettingPanal* panel, const CatProfile& profile, CatHooks hooks)
    : statusPanel(panel), _screen(screen), _profile(profile), _hooks(std::move(hooks)) {}

CatActor::~CatActor() {
    // A cat dropped while its screen lives on takes its timers along, so a new
    // cat can arm its own; a screen being destroyed takes them itself.
    if (!_screen || _screen->getReferenceCount() == 0) return;
    _screen->unschedule(kHintKey);
    _screen->unschedule(kIdleKey);
    _screen->unschedule(kShowerKey);
}

// ---------------------------------------------------------------- build

void CatActor::CreateHintBubble() {
    if (hintBubble || !_screen) return;
    hintBubble = createSprite(_screen, "home_hint_food.png", kHintParking, 0, 50);
    hintBubble->setScale(0);
    hintBubble->setAnchorPoint(Vec2(0, 0));
}

// Does nothing once the cat exists. The order matters at the end: the scale set for the awake cat
// comes before the sleep check, which may put it back to 0.
void CatActor::Build() {
    if (cat || !_screen) return;
    // With a cache key the holder is looked up first and stored after a load, so later cats with
    // the same key take it from the cache.
    if (_profile.cacheKey && _profile.cache) {
        SkeletonDataHolder* holder = _profile.cache->get(_profile.cacheKey);
        if (!holder) {
            holder = load(_profile);
            _profile.cache->insert(_profile.cacheKey, holder);
        }
        cat = SkeletonAnimation::createWithHolder(holder);
    } else {
        cat = SkeletonAnimation::createWithData(load(_profile)->getSkeletonData());
    }

    if (_profile.stillAtBuild) cat->setAnimation(0, "still1", false);
    SetCatSkin(WhichCat);
    cat->setPosition(_profile.position);
    // Where a walk on the map starts; left at 0 the first walk would start from x 0.
    walkPosition = _profile.position;
    _screen->addChild(cat, _profile.z);
    if (_profile.tagged) cat->setTag(kFreeTag);
    if (_profile.unitScaleAtBuild) cat->setScale(1, 1);

    CreateHintBubble();

    // Everything optional is switched off first, ailments, dirt, bandages and phones, and then the
    // one chosen piece is switched on, so no two variants show together.
    for (int k = 1; k <= 4; ++k) SetAilmentSlots(k, false);
    HideDirtSlots(cat);
    for (const std::string& s : InjuryKind::allBandageSlots()) setSlotAlpha(s, 0);

    for (int k = 1; k <= kPhones; ++k) setSlotAlpha(phoneSlot(k), 0);
    if (int phone = storedChoice("Mobile", kPhones)) setSlotAlpha(phoneSlot(phone), 1);

    SetPupils(PupilsNo);
    SetTop(TopNo);
    if (!IsTreatMentDone) SetAilmentSlots(whichInjary, true);

    if (catSleepsInBedroom()) {
        switch (_profile.asleep) {
            // The asleep tag replaces the free tag, so TryPick under FreeAndIdle and FloorTap
            // under NotFreeOrBusy turn the hidden cat down. HiddenTagged hides it too but leaves
            // its tag alone.
            case AsleepLook::HiddenUntagged:
                cat->setTag(kAsleepTag);
                [[fallthrough]];
            case AsleepLook::HiddenTagged:
                cat->setScale(0);
                hideBubbleOnly();
                break;
            // Nothing is hidden here; the cat stays as built.
            case AsleepLook::ScreenOwn:
                break;
        }
    }
}

// The list is filled before the step is armed, so the first step already has something to queue.
void CatActor::StartIdle() {
    NormalAnimation();
    ScheduleIdleStep();
    ArmHint();
}

void CatActor::ScheduleIdleStep() {
    if (!_screen) return;
    // The screen can outlive this object, and the callback holds a bare "this". The weak pointer
    // expires with the cat, so a late call does nothing instead of touching freed memory.
    std::weak_ptr<char> life = _life;
    _screen->schedule(
        [this, life](float) {
            if (!life.expired()) RandomAnimation();
        },
        kIdleKey);
}

// The counterpart of HideHint, which removes this timer: after a HideHint no bubble comes up by
// itself until ArmHint is called again.
void CatActor::ArmHint() {
    if (!_screen) return;
    std::weak_ptr<char> life = _life;
    _screen->schedule(
        [this, life](float) {
            if (!life.expired()) ShowHint();
        },
        kHintInterval, kHintKey);
}

// ---------------------------------------------------------------- need hint

int CatActor::need(int n) const {
    return statusPanel ? statusPanel->GetProgress(n) : NativeInterface::GetProgress(n);
}

// The first need in this order wins, not the lowest: with food at 14 and sleep at 3 the answer is
// 2. A need of exactly 15 is not pressing. The number returned is used directly as the hint
// number, so low health (1) shows as the toilet hint.
int CatActor::firstNeedBelow15() const {
    // Health, food, sleep, then happiness.
    for (int n : {1, 2, 4, 3})
        if (need(n) < kNeedAlarm) return n;
    return 0;
}

// Starts from the needs alone when entryRuleZeroes is set: nothing pressing then clears an old
// hint. Without it the old hint survives, as in ApplyEntryRule. A hospital hint is left alone in
// both cases.
void CatActor::ApplyBuildStartRule() {
    if (popUpNumber == kHospitalHint) return;
    if (int hint = firstNeedBelow15()) popUpNumber = hint;
    else if (_profile.entryRuleZeroes) popUpNumber = 0;
}

void CatActor::ApplyEntryRule() {
    if (popUpNumber == kHospitalHint) return;
    if (int hint = firstNeedBelow15()) popUpNumber = hint;
}

// Clears the hint only when all four needs are above 80; one need at exactly 80 keeps it. Between
// 15 and 80 neither this rule nor ApplyEntryRule changes anything, so a hint lasts until the cat
// is really content.
void CatActor::ApplyCalmRule() {
    if (popUpNumber == kHospitalHint) return;
    for (int n = 1; n <= 4; ++n)
        if (need(n) <= kNeedCalm) return;
    popUpNumber = 0;
}

void CatActor::ApplyBuildEndRule() {
    switch (_profile.buildEnd) {
        case BuildEndRule::Calm: ApplyCalmRule(); break;
        case BuildEndRule::CalmWhenAwake:
            if (!catSleepsInBedroom()) ApplyCalmRule();
            break;
        case BuildEndRule::None: break;
    }
}

// Runs with the idle step and is stricter than the calm rule: when food rises from 14 to 15 and
// nothing else is pressing, the food hint becomes 0 at the next step.
void CatActor::RefreshHint() {
    // The toilet and the hospital wait until they are served.
    if (popUpNumber == kToiletHint || popUpNumber == kHospitalHint) return;
    popUpNumber = firstNeedBelow15();
}

// ---------------------------------------------------------------- look

void CatActor::SetSlotAlpha(SkeletonAnimation* cat, const std::string& name, float alpha) {
    if (!cat) return;
    // A slot the skeleton lacks is skipped without a log, so the fixed name lists may be used on
    // skeletons that have only some of them.
    if (Slot* slot = cat->findSlot(name)) slot->getColor().a = alpha;
}

void CatActor::setSlotAlpha(const std::string& name, float alpha) { SetSlotAlpha(cat, name, alpha); }

void CatActor::SetCatSkin(SkeletonAnimation* cat, int n) {
    if (!cat) return;
    // An unknown number leaves the skin as it was, unlike SetTop and SetPupils, which have already
    // cleared the old choice when they reject one.
    if (n < 1 || n > kSkins) {
        log("CatActor: unknown cat skin %d", n);
        return;
    }
    const std::string skin = numbered("c", n);
    if (!cat->setSkin(skin)) log("CatActor: the cat has no skin \"%s\"", skin.c_str());
}

void CatActor::SetTop(SkeletonAnimation* cat, int n) {
    // A dress is three slots, back, body and front, which must be switched together. All 30 sets
    // go off first, so the caller needn't know which dress was worn.
    for (int k = 1; k <= kDresses; ++k) {
        SetSlotAlpha(cat, numbered("cloth/dre_sl_ba_", k), 0);
        SetSlotAlpha(cat, numbered("cloth/dress_", k), 0);
        SetSlotAlpha(cat, numbered("cloth/dre_sl_fro_", k), 0);
    }
    // 0 is a valid choice, no dress, and so it isn't logged.
    if (n == 0) return;
    if (n < 1 || n > kDresses) {
        log("CatActor: unknown dress %d", n);
        return;
    }
    SetSlotAlpha(cat, numbered("cloth/dre_sl_ba_", n), 1);
    SetSlotAlpha(cat, numbered("cloth/dress_", n), 1);
    SetSlotAlpha(cat, numbered("cloth/dre_sl_fro_", n), 1);
}

void CatActor::SetPupils(SkeletonAnimation* cat, int n) {
    for (int k = 1; k <= kPupils; ++k) {
        SetSlotAlpha(cat, "cat/c_pupil_" + std::to_string(k) + "_l", 0);
        SetSlotAlpha(cat, "cat/c_pupil_" + std::to_string(k) + "_r", 0);
    }
    // Here 0 is not a valid choice: it is logged, and the eyes stay without pupils.
    if (n < 1 || n > kPupils) {
        log("CatActor: unknown eye colour %d", n);
        return;
    }
    SetSlotAlpha(cat, "cat/c_pupil_" + std::to_string(n) + "_l", 1);
    SetSlotAlpha(cat, "cat/c_pupil_" + std::to_string(n) + "_r", 1);
}

void CatActor::SetAilmentSlots(SkeletonAnimation* cat, int injury, bool shown) {
    const InjuryKind* kind = InjuryKind::of(injury);
    // Numbers without an InjuryKind change nothing, so callers can pass whichInjary unchecked.
    if (!kind) return;
    for (const std::string& s : kind->ailmentSlots) SetSlotAlpha(cat, s, shown ? 1 : 0);
}

void CatActor::HideDirtSlots(SkeletonAnimation* cat) {
    for (const std::string& s : kDirtSlots) SetSlotAlpha(cat, s, 0);
}

void CatActor::SetCatSkin(int n) { SetCatSkin(cat, n); }
void CatActor::SetTop(int n) { SetTop(cat, n); }
void CatActor::SetPupils(int n) { SetPupils(cat, n); }
void CatActor::SetAilmentSlots(int injury, bool shown) { SetAilmentSlots(cat, injury, shown); }

// ---------------------------------------------------------------- idle

void CatActor::NormalAnimation() {
    const int hint = popUpNumber;
    const IdleGroup group = hint >= 0 && hint <= 5 ? _profile.idleByHint[size_t(hint)] : IdleGroup::Default;
    switch (group) {
        case IdleGroup::Default:
            // The dark list needs both: a profile that has one and a screen that reports its dark
            // overlay as visible.
            idleList = !_profile.darkList.empty() && hook(_hooks.darkOverlayVisible) ? _profile.darkList
                                                                                      : _profile.defaultList;
            break;
        case IdleGroup::Toilet: idleList = kToilet; break;
        case IdleGroup::KitchenToilet: idleList = kKitchenToilet; break;
        case IdleGroup::Bored: idleList = kBored; break;
        case IdleGroup::Hungry: idleList = kHungry; break;
        case IdleGroup::FoodShelfOrHungry: idleList = hook(_hooks.tableUp) ? kFoodShelf : kHungry; break;
        case IdleGroup::Injury: idleList = kInjury; break;
    }
}

void CatActor::SetIdleList(std::vector<std::string> names) { idleList = std::move(names); }

// Holds the cat on one animation until NormalAnimation, SetIdleList or a pose method refills the
// list.
void CatActor::StillAnimation() { idleList = {"still1"}; }

// One idle step. RefreshHint may change popUpNumber here, but the idle list is not rebuilt with
// it; it follows at the next NormalAnimation.
void CatActor::RandomAnimation() {
    if (_profile.townMap) {
        if (_profile.fountainStep) fountainStep();
        RefreshHint();
        updateAilmentSlots();
        idleQueueStep();
        return;
    }
    if (_profile.showerStep) showerStep();
    idleQueueStep();
    RefreshHint();
    updateAilmentSlots();
    if (_profile.speakerStep) speakerStep();
}

// Mind the sense of the flag: PlayExpressionSound being true silences the idle voices and the
// ringtone.
bool CatActor::muted() const { return PlayExpressionSound || catSleepsInBedroom(); }

void CatActor::idleQueueStep() {
    if (!cat) return;
    const TrackEntry* current = cat->getCurrent(0);
    // With a follower already queued there is nothing to do, so most steps end here. The rest runs
    // when the track is empty or has reached its last entry.
    if (current && current->getNext()) return;
    if (idleList.empty()) return;

    const uint32_t r = RandomSource::getInstance().arc4random();
    // Puts the first list entry before the drawn one, so the chain alternates: first, random,
    // first, random. As two entries are added at once, the step rests until the second of them
    // plays.
    if (_profile.twoEntryQueue) queueIdle(idleList.front());
    // The remainder keeps the index in the list: with three names, a draw of 10 gives index 1.
    queueIdle(idleList[r % idleList.size()]);

    // The voice is that of the animation now playing: in the steady chain the
    // one just started, on an empty track the one just added.
    current = cat->getCurrent(0);
    const std::string name = current && current->getAnimation() ? current->getAnimation()->getName() : "";
    AudioEngine& audio = AudioEngine::getInstance();
    // Both are stopped before anything new starts, so a long voice or ringtone doesn't run on
    // under the next animation.
    audio.stopEffect(voiceEffectId);
    audio.stopEffect(ringEffectId);
    const bool voiced = !name.empty() && !(_profile.silentDances && isDance(name));
    if (voiced && !muted()) voiceEffectId = audio.playEffect(name + ".mp3", false, 1, 0, 1);

    bool onPhone = false;
    // The phone belongs to the animations mobile1 to mobile4 only; during others all phone slots
    // are hidden. Which phone shows is the stored choice, not the number of the animation.
    for (int k = 1; k <= 4 && !onPhone; ++k) onPhone = CompareRunningAnimation(cat, numbered("mobile", k));
    if (!onPhone) {
        for (int k = 1; k <= kPhones; ++k) setSlotAlpha(phoneSlot(k), 0);
        return;
    }
    if (int phone = storedChoice("Mobile", kPhones)) setSlotAlpha(phoneSlot(phone), 1);
    // A muted cat still holds its phone; just the ringtone is left out.
    if (muted()) return;
    if (int ring = storedChoice("Music", kRingtones))
        ringEffectId = audio.playEffect("mobile_ringtone_" + std::to_string(ring) + ".mp3", false, 1, 0, 1);
}

void CatActor::queueIdle(const std::string& name) {
    // A missing name leaves the track without a follower, so the step tries again next time. The
    // set of reported names keeps that from logging the same line over and over.
    if (cat->findAnimation(name)) {
        cat->addAnimation(0, name, false, 0);
    } else if (_missingReported.insert(name).second) {
        log("CatActor: the cat has no animation \"%s\"; it plays nothing", name.c_str());
    }
}

void CatActor::updateAilmentSlots() {
    // While the screen holds the ailment slots, this leaves them alone; otherwise each step would
    // overwrite what the screen has set.
    if (hook(_hooks.ailmentSlotsHeld)) return;
    SetAilmentSlots(whichInjary, !IsTreatMentDone);
}

void CatActor::showerStep() {
    // The flag lets one segment play at a time; without it each step under running water would
    // start another copy of the sound.
    if (!hook(_hooks.showerWaterVisible) || PlayExpressionSound || isShowerSoundPlaying) return;
    isShowerSoundPlaying = true;
    ShowerSound = static_cast<int32_t>(AudioEngine::getInstance().playEffect("shower.mp3"));
    if (!_screen) return;
    std::weak_ptr<char> life = _life;
    _screen->scheduleOnce(
        [this, life](float) {
            if (!life.expired()) StartSoundShower();
        },
        kShowerSegment, kShowerKey);
}

// Ends a segment and only clears the flag. If the water still runs, the next showerStep starts the
// sound again, so it repeats about every 6.46 s; after the water stops, the last segment plays
// out.
void CatActor::StartSoundShower() {
    AudioEngine::getInstance().stopEffect(static_cast<unsigned>(ShowerSound));
    isShowerSoundPlaying = false;
}

void CatActor::speakerStep() {
    if (isTvOn() || !_hooks.speakers) return;
    for (Node* speaker : _hooks.speakers())
        if (speaker) speaker->pause();
}

void CatActor::fountainStep() {
    Node* fountain = _hooks.fountain ? _hooks.fountain() : nullptr;
    if (!fountain) return;
    // The fountain hangs in a parent that may move, so its own position says nothing about where
    // it is on the screen; the test below needs world coordinates.
    const Vec2 at = fountain->getParent() ? fountain->getParent()->convertToWorldSpace(fountain->getPosition())
                                          : fountain->getPosition();
    AudioEngine& audio = AudioEngine::getInstance();
    if (at.x >= 0 && at.x <= kDesignWidth && at.y > 0) {
        const int state = _hooks.fountainState ? _hooks.fountainState() : 0;
        // The sound loops, so it is started once on coming into view. Leaving the view clears the
        // flag, which lets it start again on return.
        if (state >= 1 && !isFountanSoundOn) {
            isFountanSoundOn = true;
            audio.stopEffect(static_cast<unsigned>(FountainSound));
            FountainSound = static_cast<int32_t>(audio.playEffect("fountain.mp3", true));
        }
        return;
    }
    isFountanSoundOn = false;
    audio.stopEffect(static_cast<unsigned>(FountainSound));
}

void CatActor::activityAnimation() {
    // A cat asleep in the bedroom is neither seen nor heard in the other rooms.
    if (!cat || _profile.activityExitedUpTo == 0 || catSleepsInBedroom()) return;
    const int hint = popUpNumber;
    // activityAngryHints holds one bit per hint. With a mask of 6 (bits 1 and 2), hint 2 gives 6
    // >> 2 = 1 and an angry cat, while hint 3 gives 0 and an "exited" one. The range check keeps
    // the shift valid.
    const bool angry = hint >= 0 && hint < 32 && ((_profile.activityAngryHints >> hint) & 1u);
    const int k = eng::random(1, angry ? _profile.activityAngryUpTo : _profile.activityExitedUpTo);
    cat->clearTracks();
    PlayReaction(numbered(angry ? "angry" : "exited", k));
}

// Replaces the playing animation without looping. It has no follower, so the next idle step queues
// one behind it and the cat returns to its list.
void CatActor::PlayReaction(const std::string& animation) {
    if (!cat) return;
    cat->setAnimation(0, animation, false);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopEffect(voiceEffectId);
    voiceEffectId = audio.playEffect(animation + ".mp3", false, 1, 0, 1);
}

// ---------------------------------------------------------------- bubble

void CatActor::ShowHint() {
    // A sleeping cat is hidden; its bubble must not pop up where nobody sees a cat.
    if (!hintBubble || catSleepsInBedroom()) return;
    const int hint = popUpNumber;
    if (hint < 1 || hint > 5) return;
    // The picture is set before the tub test, so a cat in the tub gets the right picture though
    // the bubble isn't raised.
    hintBubble->setTexture(kBubblePictures[hint]);
    if (hook(_hooks.inTub)) return;
    const Vec2 catAt = cat ? cat->getPosition() : Vec2();
    // The bubble is anchored at its lower left corner, so a cat at x 500 puts that corner at x
    // 605. The place is taken once and doesn't follow the cat, which is why walks and drags hide
    // the bubble.
    hintBubble->setPosition(catAt + kHintOffset);
    hintBubble->setScale(0);
    // Up in 0.2 s, held for holdTime, down in 0.2 s. The timer fires every 5 s, so a holdTime
    // below 4.6 s lets one run end before the next begins.
    hintBubble->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(kHintPop, 1)),
                                           DelayTime::create(_profile.holdTime), ScaleTo::create(kHintPop, 0)));
}

// Leaves the timer armed, so the bubble comes back at its next turn; HideHint also stops the
// timer.
void CatActor::hideBubbleOnly() {
    if (!hintBubble) return;
    // Stopped first, or a running scale action would bring the bubble back up after it was set to
    // 0.
    hintBubble->stopAllActions();
    hintBubble->setScale(0);
}

void CatActor::HideHint() {
    if (_screen) _screen->unschedule(kHintKey);
    hideBubbleOnly();
}

bool CatActor::HintTapped(const Vec2& p) {
    if (!hintBubble || !hitsBoundingBox(hintBubble, p)) return false;
    AudioEngine& audio = AudioEngine::getInstance();
    // Comes before the click sound, which it would otherwise cut off.
    audio.stopAllEffects();
    if (_profile.bubbleClicks) audio.playEffect("btn.mp3");
    const int hint = popUpNumber;
    actOnBubble(hint >= 0 && hint <= 5 ? _profile.bubbleByHint[size_t(hint)] : BubbleAction::Nothing);
    // True means the touch is used up, even when the action for this hint is Nothing.
    return true;
}

void CatActor::actOnBubble(BubbleAction action) {
    Director* director = Director::getInstance();
    // What must be done before the room is given up. PushMenuAndHide doesn't call it, because that
    // room is kept below the menu with its music and data.
    auto leave = [this] {
        if (_profile.townMap) {
            InLevelScreen = false;
        } else {
            roomMusicUnlessTvOn();
        }
        releaseCachedData();
    };
    switch (action) {
        case BubbleAction::Nothing: break;
        case BubbleAction::Hide: hideBubbleOnly(); break;
        case BubbleAction::GoBathRoom:
            leave();
            director->replaceScene(Screens::createScene(ScreenKind::BathRoom));
            break;
        case BubbleAction::GoKitchen:
            leave();
            director->replaceScene(Screens::createScene(ScreenKind::KitchenRoom));
            break;
        case BubbleAction::GoBedRoom:
            leave();
            director->replaceScene(Screens::createScene(ScreenKind::BedRoomView));
            break;
        case BubbleAction::OpenMenu:
            leave();
            director->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
            break;
        case BubbleAction::PushMenuAndHide:
            director->pushScene(Screens::createScene(ScreenKind::MiniGameLavelScreen));
            hideBubbleOnly();
            break;
        case BubbleAction::OpenReception: {
            // The map's reception leaves the cat's voice as it is.
            const bool wasMuted = PlayExpressionSound;
            if (_profile.townMap) releaseCachedData();
            else PlayExpressionSound = true;
            Node* reception = receptionFactory() ? receptionFactory()()
                                                 : Screens::createLayer(ScreenKind::HospitalRecepScreen);
            if (!reception || !_screen) {
                log("CatActor: no hospital reception to open");
                PlayExpressionSound = wasMuted;
                break;
            }
            reception->setTag(kPopupTag);
            _screen->addChild(reception, kPopupZ);
            break;
        }
    }
}

// ---------------------------------------------------------------- walking

void CatActor::setSingleAnimation(const std::string& name) {
    if (cat) cat->clearTracks();
    idleList = {name};
}

void CatActor::CatWalk() { setSingleAnimation("run_normal_ani"); }
void CatActor::CatWalkBoring() { setSingleAnimation("run_bored_ani"); }
void CatActor::CatWalkToilet() { setSingleAnimation("run_toilet_hungry_ani"); }
void CatActor::CatPick() { setSingleAnimation("cat_pick"); }
void CatActor::CatPickToilet() { setSingleAnimation("toilet_cat_pick1"); }
void CatActor::CatPickBathRoom() { setSingleAnimation("toilet_cat_pick2"); }
void CatActor::CatPickBed() { setSingleAnimation("sleep_cat_pick"); }
void CatActor::CatPickSofa() { setSingleAnimation("sofa_cat_pick"); }

// Turns on the screen's own update(), from where WalkStep is to be called; arriving or picking up
// the cat turns it off.
void CatActor::startWalkUpdate() {
    if (_screen) _screen->scheduleUpdate();
}

void CatActor::stopWalkUpdate() {
    if (_screen) _screen->unscheduleUpdate();
}

// Undoes what FloorTap began: the frame step ends, the idle list returns and the hint timer runs
// again. Clearing isWalking makes the next walk choose its animation anew.
void CatActor::arrive() {
    stopWalkUpdate();
    cat->clearTracks();
    NormalAnimation();
    isWalking = false;
    ArmHint();
}

void CatActor::WalkStep() {
    if (!cat) return;
    // The first frame chooses the walk and already takes its first step.
    if (!isWalking) {
        isWalking = true;
        const int hint = popUpNumber;
        setSingleAnimation(_profile.walkByHint[hint >= 0 && hint <= 5 ? size_t(hint) : 0]);
    }
    if (_profile.walk == WalkMode::MoveCat) {
        const Vec2 at = cat->getPosition();
        // From x 500 to a target of 520 the cat steps to 503, 506, 509 and 512, then stands 8 away
        // and has arrived. Only x is moved, so a walk must start on the floor line; FloorTap sees
        // to that.
        if (std::fabs(at.x - walkTargetX) <= kArrival && std::fabs(at.y - kFloorY) <= kArrival) {
            arrive();
        } else if (at.x > walkTargetX) {
            cat->setPositionX(at.x - kWalkStep);
            // A negative x scale mirrors the cat to face left.
            cat->setScaleX(-1);
        } else {
            cat->setPositionX(at.x + kWalkStep);
            cat->setScaleX(1);
        }
        return;
    }
    // The town map: the cat stays; the world turns under it.
    if (std::fabs(walkPosition.x - walkTargetX) < kArrival) {
        if (_hooks.stopWorld) _hooks.stopWorld();
        // The cat never left its spot on the screen, and the next tap is measured in screen
        // coordinates, so the count starts over from where it stands.
        walkPosition = cat->getPosition();
        arrive();
    } else if (walkPosition.x > walkTargetX) {
        if (_hooks.turnWorld) _hooks.turnWorld(kWorldTurnPerStep);
        walkPosition.x -= kWalkStep;
        cat->setScaleX(-1);
    } else {
        if (_hooks.turnWorld) _hooks.turnWorld(-kWorldTurnPerStep);
        walkPosition.x += kWalkStep;
        cat->setScaleX(1);
    }
}

// ---------------------------------------------------------------- touches

bool CatActor::HitsCat(const Vec2& p) const { return hitsBoundingBox(cat, p); }

bool CatActor::IsPicked() const {
    if (!cat) return false;
    // Tagged profiles keep the held state in the cat's tag, the others in isCatTouched; TryPick
    // and EndPick must use the same one.
    return _profile.tagged ? cat->getTag() == kHeldTag : isCatTouched;
}

bool CatActor::TryPick(const Vec2& p) {
    if (!HitsCat(p)) return false;
    // A cat that is held, asleep or still running an action, such as its fall to the floor, can't
    // be picked under this rule.
    if (_profile.pick == PickRule::FreeAndIdle &&
        (cat->getTag() != kFreeTag || cat->getNumberOfRunningActions() > 0))
        return false;
    // Keeps the cat from jumping to the finger: the cat at (500, 200) touched at (520, 260) gives
    // (-20, -60), and a drag to (600, 300) puts it at (580, 240).
    catGrabOffset = cat->getPosition() - p;
    isWalking = false;
    stopWalkUpdate();
    if (_profile.tagged) {
        cat->setTag(kHeldTag);
        cat->clearTracks();
        NormalAnimation();
    } else {
        isCatTouched = true;
    }
    return true;
}

void CatActor::FloorTap(const Vec2& p) {
    if (!cat) return;
    switch (_profile.floorGate) {
        case FloorGate::NotFreeOrBusy:
            if (cat->getTag() != kFreeTag || cat->getNumberOfRunningActions() > 0) return;
            break;
        case FloorGate::OnBed:
            if (hook(_hooks.onBed)) return;
            break;
        case FloorGate::OnSofa:
            if (hook(_hooks.onSofa)) return;
            break;
    }
    // Above the floor band a tap doesn't start a walk; the cat just turns towards the finger.
    if (p.y > _profile.floorBandTop) {
        cat->setScaleX(cat->getPositionX() > p.x ? -1 : 1);
        return;
    }
    if (cat->getPositionY() != kFloorY) {
        // Somewhere off the floor line (the tub): back down under the finger.
        HideHint();
        if (_profile.floorZ >= 0) cat->setLocalZOrder(_profile.floorZ);
        cat->setPosition(p.x, kFloorY);
        cat->clearTracks();
        NormalAnimation();
        ArmHint();
        return;
    }
    // Clamped to 135 to 880 and rounded down: a tap at 950.7 becomes 880, one at 500.6 becomes
    // 500.
    walkTargetX = _profile.clampWalkTarget ? std::floor(std::clamp(p.x, kWalkMinX, kWalkMaxX)) : p.x;
    // During a walk a tap only moves the target, and WalkStep turns the cat round if needed.
    // isWalking is set by WalkStep, not here, so that its first frame can choose the animation.
    if (!isWalking) {
        startWalkUpdate();
        HideHint();
    }
}

// The bathroom zones are tested against the finger, those of bed and sofa against the cat itself.
// A cat at (400, 300) gets the bed pose; at y 280 exactly it is still "cat_pick".
std::string CatActor::PoseFor(const Vec2& p) const {
    const Vec2 at = cat ? cat->getPosition() : Vec2();
    switch (_profile.zones) {
        case PickZones::None: break;
        case PickZones::BathRoom:
            if (p.x < 280 && p.y > 186 && popUpNumber == kToiletHint) return "toilet_cat_pick1";
            if (p.x > 611 && p.y > 214 && popUpNumber != kToiletHint) return "toilet_cat_pick2";
            break;
        case PickZones::Bed:
            if (at.x > 350 && at.x < 600 && at.y > 280) return "sleep_cat_pick";
            break;
        case PickZones::Sofa:
            if (at.x > 350 && at.x < 600 && at.y > 270) return "sofa_cat_pick";
            break;
    }
    return "cat_pick";
}

void CatActor::DragTo(const Vec2& p) {
    if (!IsPicked()) return;
    isCatDragged = true;
    if (_profile.dragZ >= 0) cat->setLocalZOrder(_profile.dragZ);
    // With dragBand set, a finger outside 135 to 835 leaves the cat where it is, though the pose
    // is still updated. The move comes before PoseFor, which reads the cat's new position.
    if (!_profile.dragBand || (p.x >= kWalkMinX && p.x <= kDragMaxX)) cat->setPosition(p + catGrabOffset);
    const std::string pose = PoseFor(p);
    // Only a change of pose resets the list; doing it on every move would clear the track again
    // and again and the pose would never get going.
    const bool change = !CompareRunningAnimation(cat, pose);
    if (change) {
        if (_profile.poseStopsActions) cat->stopAllActions();
        setSingleAnimation(pose);
    }
    if (change || _profile.hideBubbleEveryMove) HideHint();
}

// Only ends the hold, so that DragTo stops reacting and a FreeAndIdle pick is possible again.
// Placing the cat is left to the drop.
void CatActor::EndPick() {
    if (!cat) return;
    if (_profile.tagged) cat->setTag(kFreeTag);
    else isCatTouched = false;
}

void CatActor::DropOnFloor() {
    if (!cat) return;
    // DragTo sets the flag on a move while the cat is held, so a release without one counts as a
    // tap.
    const bool tap = !isCatDragged;
    if (tap && _profile.tapSkipsDrop) {
        // The pick already refilled the list and the reaction clears the tracks.
        TapAnimation();
        HideHint();
        isCatDragged = false;
        return;
    }
    if (_profile.walk == WalkMode::TurnWorld && _hooks.stopWorld) _hooks.stopWorld();
    ArmHint();
    // The back ease overshoots the floor line a little and settles on it exactly, which FloorTap's
    // comparison with kFloorY needs.
    cat->runAction(EaseBackOut::create(MoveTo::create(kDropTime, Vec2(cat->getPositionX(), kFloorY))));
    // The next walk on the map starts from where the cat was let go.
    if (_profile.walk == WalkMode::TurnWorld) walkPosition = cat->getPosition();
    cat->clearTracks();
    NormalAnimation();
    if (tap) {
        // The fall just started counts as a running action, so under the NoActions gate
        // TapAnimation would refuse; the unchecked call lets the cat react all the same.
        if (_profile.dropTapUnchecked) playTapReaction();
        else TapAnimation();
        HideHint();
    }
    isCatDragged = false;
}

bool CatActor::tapAllowed() const {
    switch (_profile.tapGate) {
        case TapGate::NotInTub: return !hook(_hooks.inTub);
        case TapGate::NotInBed: return !hook(_hooks.onBed);
        // Uses the cat without a null test; TapAnimation checks it first.
        case TapGate::NoActions: return cat->getNumberOfRunningActions() == 0;
        case TapGate::NotOnSofa: return !hook(_hooks.onSofa);
    }
    return true;
}

void CatActor::TapAnimation() {
    if (cat && tapAllowed()) playTapReaction();
}

// Needs a cat, which both callers have checked. Three animations are queued in a row, so the idle
// step leaves them alone until the last, the angry one, is playing.
void CatActor::playTapReaction() {
    cat->clearTracks();
    cat->setAnimation(0, "slap_hit", false);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopEffect(voiceEffectId);
    // The id isn't kept in voiceEffectId, so the idle step, which stops that voice, doesn't cut
    // the slap short.
    audio.playEffect("slap_hit1.mp3");

    RandomSource& random = RandomSource::getInstance();
    const uint32_t r = random.arc4random();
    int slap = 1;
    // Each draw gives a different range: 1 to 5, 1 to 4 or 1 to 2. A draw of 14 makes slap5, slap3
    // or slap1.
    switch (_profile.slap) {
        case SlapDraw::Mod5: slap = int(r % 5) + 1; break;
        case SlapDraw::And3: slap = int(r & 3) + 1; break;
        case SlapDraw::And1: slap = int(r & 1) + 1; break;
    }
    cat->addAnimation(0, numbered("slap", slap), false, 0);
    int angry = int(random.arc4random() & 3) + 1;
    // The draw is 1 to 4, and a 3 is exchanged for the profile's own number.
    if (angry == 3) angry = _profile.angryInPlaceOf3;
    cat->addAnimation(0, numbered("angry", angry), false, 0);
}
