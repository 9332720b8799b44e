/*
 * Builds the living room and answers touches in it: init() lays out the scene from a 1024 x 768
 * design, makes the CatActor and restores lamp, window, TV, wheel and photo from settings and
 * globals. A touch that begins goes first to the cat, then to the objects, where the first match
 * takes it; most taps end in catResponse(). Releasing the cat leads to dropOnSofa() or
 * dropOnFloor(), and a cat left jumping on the sofa falls and is hurt. isOnSofa and popUpNumber,
 * shared by these paths, decide how the cat reacts. Calls about the cat's looks are passed on to
 * CatActor.
 */
#include "home/LivingroomView.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "core/Screens.h"
#include "core/SettingPanal.h"
#include "core/StoreKeys.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/Texture2D.h"
#include "home/CatActor.h"
#include "home/RoomPhoto.h"
#include "shop/FourtuneWheel.h"

using namespace eng;

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr float kPhoneScaleX = 0.85f;
// Both are compared with popUpNumber. At 5 the cat answers with angry looks and cannot be dropped
// on the sofa; at 3 it sits there bored instead of jumping, so no fall is timed.
constexpr int kHospitalHint = 5;
constexpr int kGameHint = 3;
// These two pick the need that IncreaseProgress() and DecreaseProgress() change.
constexpr int kHappiness = 3;
constexpr int kHealth = 1;
constexpr int kBrokenBones = 3;
// Timer names: unschedule() finds a running timer by the same key it was scheduled with.
constexpr const char* kFallKey = "FallAnimation";
constexpr const char* kSlotsKey = "ShowSlots";
constexpr const char* kFishKey = "RandomAnimationFish";

// --- the scene, in the order it is built ---
const Vec2 kCarpetAt(512, 80);
// The points from here to the splash are in design units and pass through scaled() before use;
// kPuzzleInFrame is the exception, an offset in the frame's own space.
const Vec2 kSofaAt(440.247f, 287);
const Vec2 kTableAt(783.111f, 257);
const Vec2 kDrawerUpAt(790, 276);
const Vec2 kDrawerDownAt(790, 213);
const Vec2 kSwitchAt(279.477f, 528);
const Vec2 kFrameAt(138.998f, 549);
const Vec2 kPuzzleInFrame(8, -15);
constexpr float kPuzzleScale = 0.27f;
constexpr int kPuzzles = 9;
const Vec2 kWindowBackAt(447.842f, 553);
const Vec2 kWindowAt(446.815f, 563);
constexpr int kDarkZ = 100;
const Vec2 kFishTableAt(122.912f, 216.564f);
const Vec2 kFishPotAt(121.114f, 295.593f);
const Vec2 kFishAt(121.82f, 293.699f);
const Vec2 kPillowAt[2] = {{341.141f, 322.804f}, {541.859f, 322.804f}};
const Vec2 kCameraAt(773.041f, 356);
const Vec2 kFlashAt(775.777f, 361.057f);
const Vec2 kWheelAt(950.249f, 230);
// Far right of the 1024-wide design: the button stays a child of the room but is out of sight and
// out of reach of touches. kWheelGone does the same once the wheel has opened.
const Vec2 kWheelAway(11950.249f, 230);
const Vec2 kWheelGone(99999, 99999);
const Vec2 kTvStandAt(807.701f, 473);
const Vec2 kTvAt(803.01f, 575);
const Vec2 kSpeakerStandAt[2] = {{665.017f, 595}, {944.351f, 595}};
const Vec2 kSpeakerAt[4] = {{671, 656.316f}, {671, 574.864f}, {950, 656.316f}, {950, 574.864f}};
// Indexed by channel number from 1; entry 0 is a filler.
const Vec2 kChannelAt[LivingroomView::kChannels + 1] = {
    {0, 0},           {739.893f, 557.787f}, {763.702f, 557.84f}, {787.51f, 557.84f},
    {811.318f, 557.84f}, {835.126f, 557.84f},  {858.934f, 557.84f}, {882.742f, 557.84f},
    {882.742f, 580.058f}, {882.742f, 602.33f}, {882.742f, 624.601f}};
const Vec2 kWaterAt(123, 295);

// --- the sofa ---
const Vec2 kSeat(445, 280);
constexpr float kFloorY = 48.0f;
constexpr float kDropTime = 0.5f;
// One tick every 2 seconds and 15 ticks to a fall: the cat may jump for about 30 seconds.
constexpr float kFallTick = 2.0f;
constexpr int kFallTicks = 15;
constexpr float kFallWait = 3.8f;
constexpr int kFallHealthLoss = 20;

// --- the wheel ---
constexpr int64_t kWheelCoolDown = 21600;  // six hours
constexpr const char* kFortuneCount = "FortuneCount";
constexpr const char* kStampKeys[6] = {"yearForFourtuneWheel",  "monthForFourtuneWheel",   "dayForFourtuneWheel",
                                       "hourForFourtuneWheel", "minutesForFourtuneWheel", "secondsForFourtuneWheel"};

// --- the photo ---

UserDefault& settings() { return UserDefault::getInstance(); }
bool catSleeps() { return settings().getBoolForKey(StoreKeys::kIsCatSleeping); }

// A box of no area (a sprite at scale 0) is never hit.
bool hits(const Node* node, const Vec2& p) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}
// Used as a lock against repeated taps: an object still playing its reaction does not take another
// one.
bool idle(const Node* node) { return node->getNumberOfRunningActions() == 0; }
void play(const char* file) { AudioEngine::getInstance().playEffect(file); }
std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

// Loads stem1.png to stemN.png and plays them without end. With 2 frames and a delay of 0.2 one
// round takes 0.4 seconds.
Action* frameLoop(const char* stem, int frames, float delay) {
    Animation* animation = Animation::create();
    for (int i = 1; i <= frames; ++i) animation->addSpriteFrameWithFile(numbered(stem, i) + ".png");
    animation->setDelayPerUnit(delay);
    return RepeatForever::create(Animate::create(animation));
}

// Up, then down with an elastic landing.
FiniteTimeAction* hop(float up, float height, float upTime) {
    // The two jumps cancel out, so the node ends where it began. hop(50, 10, 0.5f) rises 50 in
    // half a second and comes down in 0.1, 0.6 seconds in all.
    return Sequence::create(JumpBy::create(upTime, Vec2(0, up), height, 1),
                            EaseElasticInOut::create(JumpBy::create(0.1f, Vec2(0, -up), height, 1), 0.3f));
}

// The six stamp keys as a time, or nothing when never written (all 0) or
// when they do not read as a date.
struct Stamp {
    int year, month, day, hour, minute, second;
};
std::optional<Stamp> readStamp() {
    int v[6];
    bool written = false;
    for (int i = 0; i < 6; ++i) {
        v[i] = settings().getIntegerForKey(kStampKeys[i]);
        written = written || v[i] != 0;
    }
    // Integers that were not stored read as 0, so a single nonzero field is enough to count as
    // written.
    if (!written) return std::nullopt;
    const Stamp s{v[0], v[1], v[2], v[3], v[4], v[5]};
    // Keeps bad stored values from reaching the unsigned casts in secondsSinceStamp(). Second 60
    // is allowed because std::tm can report a leap second.
    if (s.year < 1 || s.year > 9999 || s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour < 0 ||
        s.hour > 23 || s.minute < 0 || s.minute > 59 || s.second < 0 || s.second > 60) {
        log("LivingroomView: the wheel's time stamp %d-%d-%d %d:%d:%d is no date; counted as never written", s.year,
            s.month, s.day, s.hour, s.minute, s.second);
        return std::nullopt;
    }
    return s;
}

// std::tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 11 becomes year 2000,
// month 12.
Stamp now() {
    WallClock& clock = WallClock::getInstance();
    const std::tm t = clock.localtime(clock.time());
    return Stamp{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// Seconds from the stamp to now; a stamp never written lies far back.
int64_t secondsSinceStamp() {
    const std::optional<Stamp> stamp = readStamp();
    // The largest value exceeds any cool-down, so a missing or unreadable stamp lets the wheel be
    // offered.
    if (!stamp) return INT64_MAX;
    const Stamp n = now();
    const Stamp& s = *stamp;
    return SettingPanal::calculate_seconds_between(uint32_t(s.year), uint32_t(s.month), uint32_t(s.day),
                                                   uint32_t(s.hour), uint32_t(s.minute), uint32_t(s.second),
                                                   uint32_t(n.year), uint32_t(n.month), uint32_t(n.day),
                                                   uint32_t(n.hour), uint32_t(n.minute), uint32_t(n.second));
}

// Writes the fields in the order of kStampKeys, which readStamp() relies on. The time is local, as
// in now(), so the two can be compared.
void writeStampNow() {
    const Stamp n = now();
    const int v[6] = {n.year, n.month, n.day, n.hour, n.minute, n.second};
    for (int i = 0; i < 6; ++i) settings().setIntegerForKey(kStampKeys[i], v[i]);
}

}  // namespace

LivingroomView::LivingroomView() : PanelScreen(ScreenKind::LivingroomView) {}
// Defined here, where CatActor.h is included: the owning pointer needs the complete type to delete
// the actor.
LivingroomView::~LivingroomView() = default;

Scene* LivingroomView::createScene() { return makeScene<LivingroomView>(); }

// Null until init() has made the actor.
SkeletonAnimation* LivingroomView::cat() const { return _cat ? _cat->cat : nullptr; }

// Needs roomScale, which init() sets before the first object is added. In a 2048 x 1536 window the
// scale is (2, 2) and the carpet's (512, 80) becomes (1024, 160).
Vec2 LivingroomView::scaled(const Vec2& designAt) const {
    return Vec2(designAt.x * roomScale.x, designAt.y * roomScale.y);
}

// Scales the picture by the same two factors as its position, so neighbouring pieces still meet
// when the window has other proportions than the design.
Sprite* LivingroomView::addObject(const char* file, const Vec2& designAt, int z) {
    Sprite* s = createSprite(this, file, scaled(designAt), 0, z);
    s->setScale(roomScale.x, roomScale.y);
    return s;
}

bool LivingroomView::init() {
    if (!PanelScreen::init()) return false;

    // The hooks are asked at the moment the actor needs an answer, so they report the room's
    // current state. They capture the room itself, which owns the actor.
    CatHooks hooks;
    hooks.onSofa = [this] { return isOnSofa; };
    hooks.speakers = [this] { return std::vector<Node*>(std::begin(speakers), std::end(speakers)); };
    hooks.ailmentSlotsHeld = [this] { return _slotsPending; };
    _cat = std::make_unique<CatActor>(this, statusPanel, CatProfile::LivingRoom(), std::move(hooks));
    _cat->ApplyEntryRule();

    // Touches are not swallowed, so other listeners get them too; guarded() keeps the room quiet
    // under a popup.
    listenTouches(this, /*swallow=*/false);
    const Size win = Director::getInstance()->getWinSize();
    // Must come before any addObject() call, which places and sizes by it.
    roomScale = Vec2(win.width / kDesignWidth, win.height / kDesignHeight);
    const Vec2 centre(kDesignWidth / 2, kDesignHeight / 2);

    // Among children of equal z the later one is drawn on top, so this order is also the drawing
    // order. Moving a line can hide an object behind the furniture. The front of the fish pot has
    // z 1 to cover the fish.
    addObject("lvr_bg.png", centre);
    addObject("lvr_carpet.png", kCarpetAt);
    addObject("lvr_sofa.png", kSofaAt);
    addObject("lvr_table.png", kTableAt);
    drawerUp = addObject("lvr_table_drawer_up_close.png", kDrawerUpAt);
    drawerDown = addObject("lvr_table_drawer_down_close.png", kDrawerDownAt);
    lampSwitch = addObject("lvr_switch_on.png", kSwitchAt);
    wallFrame = addObject("lvr_wall_frame.png", kFrameAt);
    const Size frameSize = wallFrame->getContentSize();
    // A child of the frame, so it turns with the frame when that wobbles, and its position is
    // counted from the frame's own corner, not the room's.
    framePicture = createSprite(wallFrame, numbered("m_jig_puzzle_", eng::random(1, kPuzzles)) + ".png",
                                Vec2(frameSize.width / 2, frameSize.height / 2) + kPuzzleInFrame, 0, 0);
    framePicture->setScale(kPuzzleScale);
    windowBack = addObject("lvr_window_back_day.png", kWindowBackAt);
    windowPane = addObject("lvr_window_open.png", kWindowAt);
    darkOverlay = addObject("bdr_light_off_overlay.png", centre, kDarkZ);
    darkOverlay->setVisible(false);
    addObject("lvr_fish_pot_table.png", kFishTableAt);
    addObject("lvr_fish_pot_back.png", kFishPotAt);
    fish = addObject("lvr_fish_pot_fish_1.png", kFishAt);
    fishEye = addObject("lvr_fish_pot_fish_eye_blink_3.png", kFishAt);
    fishPotFront = addObject("lvr_fish_pot_front.png", kFishPotAt, 1);
    for (int k = 0; k < 2; ++k) pillows[k] = addObject(numbered("lvr_sofa_pillow_", k + 1).append(".png").c_str(), kPillowAt[k]);
    camera = addObject("lvr_camera.png", kCameraAt);
    cameraFlash = addObject("lvr_camera_flash.png", kFlashAt);
    cameraFlash->setVisible(false);
    wheelButton = addObject("lvr_fortune_wheel.png", kWheelAt);

    // The fish flaps and swims to and fro; its eye swims along.
    auto swim = [] {
        // Ten to the left in 2 seconds, an instant flip, ten back and another flip: a 4-second
        // round that ends where it started. Each call makes a new action, as fish and eye need one
        // each.
        return RepeatForever::create(Sequence::create(MoveBy::create(2, Vec2(-10, 0)), ScaleTo::create(0, -1, 1),
                                                      MoveBy::create(2, Vec2(10, 0)), ScaleTo::create(0, 1, 1)));
    };
    // The flapping and the swimming are the two endless actions that onTouchBegan() counts to see
    // whether the fish is free. Give the fish a third and that count must change too, or taps on
    // it stop working.
    fish->runAction(frameLoop("lvr_fish_pot_fish_", 2, 0.2f));
    fish->runAction(swim());
    fishEye->runAction(swim());

    placeWheelButton();

    addObject("lvr_tv_stand.png", kTvStandAt);
    tvOff = addObject("lvr_tv_off.png", kTvAt);
    tvOn = addObject("lvr_tv_on.png", kTvAt);
    tvLyrics = addObject("lvr_tv_lyrics_ani_1.png", kTvAt);
    for (const Vec2& at : kSpeakerStandAt) addObject("lvr_speaker_stand.png", at);
    for (int k = 0; k < 4; ++k) speakers[k] = addObject("lvr_speaker.png", kSpeakerAt[k]);
    for (int k = 1; k <= kChannels; ++k) {
        channelNumbers[k] = addObject(numbered("lvr_no_", k).append(".png").c_str(), kChannelAt[k]);
        channelNumbers[k]->setVisible(false);
    }
    tvLyrics->runAction(frameLoop("lvr_tv_lyrics_ani_", 4, 0.1f));
    // The beat starts whether or not the TV is on; further down pauseSpeakers() freezes it when
    // the TV is off.
    for (Sprite* speaker : speakers)
        speaker->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.2f, 1.1f), EaseBackIn::create(ScaleTo::create(0.2f, 1.0f)))));

    _cat->Build();
    if (IsNightView) windowBack->setTexture("lvr_window_back_night.png");
    _cat->ArmHint();
    _cat->NormalAnimation();
    _cat->ScheduleIdleStep();
    _cat->ApplyCalmRule();

    // Both flags are stored in the negative: true means window shut and lamp off. A player with
    // nothing stored therefore enters a lit room with an open window.
    const bool windowShut = settings().getBoolForKey(StoreKeys::kIsWindowLiving);
    const bool lampOff = settings().getBoolForKey(StoreKeys::kIsLampLiving);
    windowPane->setTexture(windowShut ? "lvr_window_close.png" : "lvr_window_open.png");
    lampSwitch->setTexture(lampOff ? "lvr_switch_off.png" : "lvr_switch_on.png");
    refreshDarkOverlay();
    if (!lampOff) {
        // A lit room cheers the cat at every entry.
        statusPanel->IncreaseProgress(kHappiness, 1);
        _cat->ApplyEntryRule();
    }

    // 0 and kChannels are both accepted; anything outside, such as a damaged stored value, is
    // treated as off.
    if (CountTv < 0 || CountTv > kChannels) {
        log("LivingroomView: TV channel %d is none; the TV is off", CountTv);
        CountTv = 0;
    }
    if (isTvOn()) {
        showChannel(CountTv);
    } else {
        // The last number stays lit while the screen is dark, which is also how tapTv() leaves the
        // set after switching it off.
        showChannel(kChannels);
        tvOn->setVisible(false);
        tvLyrics->setVisible(false);
        pauseSpeakers(true);
    }

    // Narrows the whole room, children included. Touches still match because they are converted to
    // the room's own space.
    if (isIphone) setScaleX(kPhoneScaleX);
    // A photo taken on an earlier visit is still held in tex and replaces the puzzle picture.
    if (tex) showPhoto();
    schedule([this](float dt) { RandomAnimationFish(dt); }, 0.5f, kFishKey);
    return true;
}

void LivingroomView::update(float) {
    if (_cat) _cat->WalkStep();
}

// Dark needs the lamp off and no daylight: by day with the window open the overlay stays hidden
// even without the lamp. It reads the stored flags, so callers must store a change before calling
// it.
void LivingroomView::refreshDarkOverlay() {
    const bool lampOff = settings().getBoolForKey(StoreKeys::kIsLampLiving);
    const bool shut = settings().getBoolForKey(StoreKeys::kIsWindowLiving);
    darkOverlay->setVisible(lampOff && (IsNightView || shut));
}

// Lights one number and hides the others; 0 matches none and hides them all.
void LivingroomView::showChannel(int channel) {
    for (int k = 1; k <= kChannels; ++k) channelNumbers[k]->setVisible(k == channel);
}

// Pausing keeps the beat action on the speaker, so resume() picks it up without building it again.
void LivingroomView::pauseSpeakers(bool paused) {
    for (Sprite* speaker : speakers) {
        if (paused) speaker->pause();
        else speaker->resume();
    }
}

// ---------------------------------------------------------------- the cat

void LivingroomView::SetCatSkin(int skin) { _cat->SetCatSkin(skin); }
void LivingroomView::SetTop(int top) { _cat->SetTop(top); }
void LivingroomView::SetPupils(int pupils) { _cat->SetPupils(pupils); }
void LivingroomView::SetAilmentSlots(int ailment, bool shown) { _cat->SetAilmentSlots(ailment, shown); }
void LivingroomView::NormalAnimation() { _cat->NormalAnimation(); }
void LivingroomView::RandomAnimation(float) { _cat->RandomAnimation(); }
void LivingroomView::ShowHint() { _cat->ShowHint(); }
void LivingroomView::HideHint() { _cat->HideHint(); }
void LivingroomView::CatWalk() { _cat->CatWalk(); }
void LivingroomView::CatWalkBoring() { _cat->CatWalkBoring(); }
void LivingroomView::CatPick() { _cat->CatPick(); }
void LivingroomView::CatPickSofa() { _cat->CatPickSofa(); }
void LivingroomView::TapAnimation() { _cat->TapAnimation(); }

// A cat asleep in the bedroom is not here: it neither looks nor speaks,
// while the objects and the needs still answer.
void LivingroomView::angryLook() {
    if (catSleeps()) return;
    _cat->PlayReaction(numbered("angry", eng::random(1, 5)));
}

// On the sofa nothing happens, and a hurt cat just looks angry and gains nothing. Otherwise the
// need rises even while the cat sleeps elsewhere; only the reaction is left out. Passing 0, as
// tapFish() does, gives the reaction without the gain.
void LivingroomView::catResponse(int happiness) {
    if (isOnSofa) return;
    if (popUpNumber == kHospitalHint) {
        angryLook();
        return;
    }
    if (!catSleeps()) _cat->PlayReaction(numbered("exited", eng::random(1, 12)));
    if (happiness) statusPanel->IncreaseProgress(kHappiness, happiness);
    _cat->ApplyEntryRule();
}

// ---------------------------------------------------------------- objects

void LivingroomView::RandomAnimationFish(float) {
    // Runs twice a second and picks eye picture 1 or 2. Picture 3, set by tapFish(), therefore
    // lasts half a second at most.
    fishEye->setTexture(numbered("lvr_fish_pot_fish_eye_blink_", eng::random(1, 2)) + ".png");
}

void LivingroomView::FeathersParticle(int pillow) {
    ParticleSystemQuad* feathers = ParticleSystemQuad::create("Feathers.plist");
    if (!feathers) return;
    addChild(feathers, 0);
    feathers->setScale(roomScale.x, roomScale.y);
    // The pillow number counts from 1; any number but 1 means the second pillow.
    feathers->setPosition(scaled(kPillowAt[pillow == 1 ? 0 : 1]));
}

void LivingroomView::WaterParticle() {
    play("fish_jump_in.mp3");
    ParticleSystemQuad* splash = ParticleSystemQuad::create("WaterSplash.plist");
    if (!splash) return;
    addChild(splash, 0);
    splash->setScale(roomScale.x, roomScale.y);
    splash->setPosition(scaled(kWaterAt));
}

void LivingroomView::tapPillow(int k) {
    play("pillow.mp3");
    // The feathers come when the pillow lands. The empty one-second move after them keeps the
    // pillow busy, so with the 0.6-second hop it refuses taps for 1.6 seconds.
    pillows[k - 1]->runAction(Sequence::create(hop(50, 10, 0.5f), CallFunc::create([this, k] { FeathersParticle(k); }),
                                               MoveBy::create(1, Vec2(0, 0))));
    catResponse(1);
}

void LivingroomView::tapFish() {
    play("fish_jump_out.mp3");
    // The hop is a third action beside flapping and swimming, so the fish refuses taps until it is
    // back and has splashed.
    fish->runAction(Sequence::create(hop(100, 10, 0.5f), CallFunc::create([this] { WaterParticle(); })));
    fishEye->runAction(hop(100, 10, 0.5f));
    fishEye->setTexture("lvr_fish_pot_fish_eye_blink_3.png");
    catResponse(0);
}

void LivingroomView::tapTv() {
    // Moves nothing; it keeps the set busy for half a second so that quick taps do not skip
    // channels. It runs before the check for a hurt cat, so that answer is slowed as well.
    tvOff->runAction(MoveBy::create(0.5f, Vec2(0, 0)));
    if (popUpNumber == kHospitalHint) {
        angryLook();
        return;
    }
    // From off the set goes to channel 1, otherwise one further. From 9 it reaches 10, which is
    // stored and shown, then counts as off: the kitchen-style loop below ends with CountTv at 0
    // and the next tap starts at 1.
    CountTv = isTvOn() ? CountTv + 1 : 1;
    settings().setIntegerForKey(StoreKeys::kCountTv, CountTv);
    settings().flush();
    tvOn->setVisible(true);
    tvLyrics->setVisible(true);
    pauseSpeakers(false);
    if (!isOnSofa) {
        statusPanel->IncreaseProgress(kHappiness, 1);
        _cat->ApplyEntryRule();
        // There are dances for channels 1 to 5 only; on the higher ones the cat gains happiness
        // but does not dance.
        if (CountTv >= 1 && CountTv <= 5 && !catSleeps()) cat()->setAnimation(0, numbered("dance", CountTv), false);
    }
    showChannel(CountTv);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    if (CountTv < kChannels) {
        audio.playBackgroundMusic(danceMusicFile(), true);
        return;
    }
    // Off: the store keeps 10, the room 0.
    audio.playBackgroundMusic("bathroom_bg.mp3", true);
    CountTv = 0;
    tvOn->setVisible(false);
    tvLyrics->setVisible(false);
    cat()->clearTracks();
    _cat->NormalAnimation();
    pauseSpeakers(true);
}

void LivingroomView::tapFrame() {
    play("photo_frame.mp3");
    // Each swing turns 10 degrees and snaps back to 0. An action serves a single node, so the
    // frame and the photo each get their own, started together to turn in step.
    auto wobble = [] {
        return Sequence::create(RotateBy::create(0.3f, -10), RotateTo::create(0, 0), RotateBy::create(0.3f, 10),
                                RotateTo::create(0, 0));
    };
    wallFrame->runAction(wobble());
    if (Sprite* photo = photoSprite()) photo->runAction(wobble());
    catResponse(1);
}

void LivingroomView::tapLamp() {
    // The flag means off, so this branch switches the lamp on. Only switching on cheers the cat.
    if (settings().getBoolForKey(StoreKeys::kIsLampLiving)) {
        play("light_1_on.mp3");
        settings().setBoolForKey(StoreKeys::kIsLampLiving, false);
        lampSwitch->setTexture("lvr_switch_on.png");
        refreshDarkOverlay();
        statusPanel->IncreaseProgress(kHappiness, 1);
        _cat->ApplyEntryRule();
    } else {
        play("light_1_off.mp3");
        settings().setBoolForKey(StoreKeys::kIsLampLiving, true);
        lampSwitch->setTexture("lvr_switch_off.png");
        refreshDarkOverlay();
    }
}

void LivingroomView::tapWindow() {
    play("curtain_open_close.mp3");
    // The new state, the opposite of what is stored; it is saved before refreshDarkOverlay() reads
    // it.
    const bool shut = !settings().getBoolForKey(StoreKeys::kIsWindowLiving);
    settings().setBoolForKey(StoreKeys::kIsWindowLiving, shut);
    windowPane->setTexture(shut ? "lvr_window_close.png" : "lvr_window_open.png");
    refreshDarkOverlay();
}

void LivingroomView::tapDrawer(bool upper) {
    // A reference to the member, so the flip below changes the room's state. The sound is chosen
    // before the flip and the picture after it. The state is not stored, so a new room has both
    // drawers closed.
    bool& open = upper ? isDrawerUpOpen : isDrawerDownOpen;
    play(open ? "kitchen_cupboard_shut.mp3" : "kitchen_cupboard_open.mp3");
    open = !open;
    const char* picture = upper ? (open ? "lvr_table_drawer_up_open.png" : "lvr_table_drawer_up_close.png")
                                : (open ? "lvr_table_drawer_down_open.png" : "lvr_table_drawer_down_close.png");
    (upper ? drawerUp : drawerDown)->setTexture(picture);
}

// ---------------------------------------------------------------- the wheel

void LivingroomView::placeWheelButton() {
    // The count tells whether the wheel was tapped since the last reset. Tap once and it is 1; on
    // the next entry with no stamp, the count returns to 0, a stamp is written and the button
    // stays. Tap again, and an entry within six hours of that stamp finds the button moved away.
    const int count = settings().getIntegerForKey(kFortuneCount);
    if (count < 1) return;
    if (secondsSinceStamp() < kWheelCoolDown) {
        wheelButton->setPosition(scaled(kWheelAway));
        return;
    }
    // Six hours from now on, whether it is opened or not.
    settings().setIntegerForKey(kFortuneCount, 0);
    writeStampNow();
}

void LivingroomView::tapWheelButton() {
    play("btn.mp3");
    ++FortuneCount;
    // A negative stored count is read as 0, and the sum is made in 64 bits and capped, so the
    // count cannot overflow.
    const int64_t stored = std::max(0, settings().getIntegerForKey(kFortuneCount));
    const int count = int(std::min<int64_t>(stored + 1, INT32_MAX));
    settings().setIntegerForKey(kFortuneCount, count);
    // Only the first tap after a reset opens the wheel; further ones are just counted.
    if (count != 1) return;
    NativeInterface::showFullScreenAds();
    settings().flush();
    // The wheel has no create of its own: the opener allocates and initialises it.
    auto* wheel = new FourtuneWheel();
    if (!wheel->init()) {
        delete wheel;
        log("LivingroomView: the fortune wheel did not open");
        return;
    }
    // Gives up the opener's reference later, by which time addChild() has taken the room's own.
    // From then on the wheel lives as long as it stays in the room.
    wheel->autorelease();
    PlayExpressionSound = true;
    IsFortuneWheel = true;
    // This tag is what guarded() looks for, so the room ignores touches while the wheel is up.
    wheel->setTag(kPopupTag);
    addChild(wheel, kHighPopupZOrder);
    wheelButton->setPosition(kWheelGone);
}

// ---------------------------------------------------------------- the sofa and the fall

void LivingroomView::SofaBoring() {
    cat()->clearTracks();
    _cat->SetIdleList({"sofa_sit_still_bored1", "sofa_sit_still_bored2", "sofa_sit_still_bored3",
                       "sofa_sit_still_bored4", "sofa_sit_still_bored5", "sofa_sit_still_bored6"});
}

void LivingroomView::SofaJump() {
    cat()->clearTracks();
    _cat->SetIdleList({"sofa_jump1", "sofa_jump2", "sofa_jump3", "sofa_jump4", "sofa_jump5", "sofa_jump6"});
}

void LivingroomView::HurtAnimation() {
    cat()->clearTracks();
    _cat->SetIdleList({"injury_broken_still"});
}

// Unlike the other lists this one does not clear the tracks: FallAnimation() has just started
// sofa_jump6, and clearing would cut it off.
void LivingroomView::SofaFallAnimation() { _cat->SetIdleList({"floor_injury_still2", "floor_injury_still3"}); }

// Stopping a hop halfway leaves the pillow in the air, so its position is set again afterwards.
void LivingroomView::restPillows() {
    for (int k = 0; k < 2; ++k) {
        pillows[k]->stopAllActions();
        pillows[k]->setPosition(scaled(kPillowAt[k]));
    }
}

void LivingroomView::dropOnSofa() {
    statusPanel->IncreaseProgress(kHappiness, 1);
    _cat->ApplyEntryRule();
    // Each drop starts the countdown afresh; jumps from an earlier stay do not bring the fall
    // nearer.
    fallTicks = 0;
    _cat->HideHint();
    const bool bored = popUpNumber == kGameHint;
    if (bored) {
        isOnSofa = true;
        SofaBoring();
    } else {
        // The fall is timed only for a jumping cat. Moving the held cat or dropping it on the
        // floor cancels the timer.
        schedule([this](float dt) { FallAnimation(dt); }, kFallTick, kFallKey);
        isOnSofa = true;
        SofaJump();
    }
    cat()->runAction(EaseBackOut::create(MoveTo::create(kDropTime, kSeat)));
    if (!bored) {
        for (Sprite* pillow : pillows)
            pillow->runAction(RepeatForever::create(Sequence::create(hop(10, 3, 0.5f), MoveBy::create(0.5f, Vec2(0, 0)))));
    }
    _cat->isCatDragged = false;
}

// Also taken when a hurt cat is released over the sofa. The fall timer must stop here, or a cat
// already on the floor would still fall.
void LivingroomView::dropOnFloor() {
    restPillows();
    isOnSofa = false;
    unschedule(kFallKey);
    _cat->DropOnFloor();
    // An ailing cat limps on the floor.
    if (popUpNumber == kHospitalHint) _cat->SetIdleList({"injury_broken_still"});
}

void LivingroomView::FallAnimation(float) {
    // The first 14 ticks only count; the 15th, about 30 seconds after the drop, carries on to the
    // fall.
    if (++fallTicks < kFallTicks) return;
    IsTreatMentDone = false;
    SkeletonAnimation* c = cat();
    c->clearTracks();
    c->setAnimation(0, "sofa_jump6", false);
    AudioEngine& audio = AudioEngine::getInstance();
    // Silences the voice still sounding before the new one starts, and keeps the new id so that it
    // can be stopped in turn.
    audio.stopEffect(_cat->voiceEffectId);
    _cat->voiceEffectId = audio.playEffect("sofa_jump6.mp3");

    fallTicks = 0;
    popUpNumber = kHospitalHint;
    // The ailment is settled now, so leaving before the slots show still
    // takes the cat to the X-ray; the slots themselves wait for ShowSlots.
    whichInjary = kBrokenBones;
    _slotsPending = true;
    statusPanel->DecreaseProgress(kHealth, kFallHealthLoss);
    restPillows();
    isOnSofa = false;
    // Waits out the jump animation, then slides straight down: x is read now and kept. The wait
    // equals the delay of ShowSlots(), so the slots appear as the cat starts to drop.
    c->runAction(Sequence::create(DelayTime::create(kFallWait),
                                  EaseBackOut::create(MoveTo::create(kDropTime, Vec2(c->getPositionX(), kFloorY)))));
    SofaFallAnimation();
    _cat->HideHint();

    UserDefault& store = settings();
    // Clears all four ailments before setting the one for broken bones, so that exactly one is
    // marked in the store.
    for (int k = 1; k <= 4; ++k) {
        store.setBoolForKey(StoreKeys::isHospitalView(k), false);
        store.flush();
    }
    store.setBoolForKey(StoreKeys::isHospitalView(kBrokenBones), true);
    store.flush();
    scheduleOnce([this](float dt) { ShowSlots(dt); }, kFallWait, kSlotsKey);
    // One fall per stay: the timer ends itself here and is set again by the next drop on the sofa.
    unschedule(kFallKey);
}

void LivingroomView::ShowSlots(float) {
    whichInjary = kBrokenBones;
    // Lifted before the slots are requested, because the actor can ask through the
    // ailmentSlotsHeld hook whether they are still held back.
    _slotsPending = false;
    _cat->SetAilmentSlots(kBrokenBones, true);
}

void LivingroomView::HideSlot() {
    _cat->NormalAnimation();
    _cat->SetAilmentSlots(kBrokenBones, false);
}

// ---------------------------------------------------------------- the camera

void LivingroomView::tapCamera() {
    // Besides showing the tap, these 0.6 seconds keep the camera from taking a second one. While
    // the cat is on the sofa this is all that happens.
    camera->runAction(Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f)));
    if (isOnSofa) return;
    if (popUpNumber == kHospitalHint) {
        angryLook();
        return;
    }
    cameraFlash->runAction(Sequence::create(Show::create(), DelayTime::create(0.2f), Hide::create()));
    if (CapturePic()) framePicture->setVisible(false);
    play("camera shutter (1).mp3");
    cat()->setAnimation(0, numbered("take_picture", eng::random(1, 4)), false);
    statusPanel->IncreaseProgress(kHappiness, 1);
    _cat->ApplyEntryRule();
}

bool LivingroomView::CapturePic() {
    RenderTexture* shot = cameraPhoto.take(cat(), wallFrame, this);
    // When no picture was made, the previous photo and the puzzle picture are left as they are.
    if (!shot) return false;
    // The photo outlives the room: `tex` holds its own reference.
    Texture2D* picture = shot->getTexture();
    // The new texture is retained before the old one is released; the other way round could free
    // it if both were the same object.
    picture->retain();
    if (tex) tex->release();
    tex = picture;
    framePicture->setVisible(false);
    return true;
}

void LivingroomView::showPhoto() {
    cameraPhoto.show(tex, wallFrame, this);
    framePicture->setVisible(false);
}

// ---------------------------------------------------------------- touches

bool LivingroomView::guarded() const {
    return getChildByTag(kPopupTag) || (statusPanel && statusPanel->getChildByTag(kPopupTag));
}

bool LivingroomView::onTouchBegan(Touch* touch, Event*) {
    // In the room's own space, where the children's boxes are, so the narrowed phone layout needs
    // no correction.
    touchPoint = convertToNodeSpace(touch->getLocation());
    // Returns true to keep receiving this touch; the move and end handlers check for a popup again
    // themselves.
    if (guarded()) return true;
    const Vec2 p = touchPoint;
    _cat->HintTapped(p);
    // Picking up the cat uses up the touch, whereas a floor tap goes on to the objects as well.
    if (_cat->TryPick(p)) return true;
    if (!isOnSofa) _cat->FloorTap(p);

    // The first match wins, so the order settles overlapping boxes. A busy object counts as no
    // match and the touch goes on to the next test. Lamp, window and drawers have no busy check,
    // so every tap on them switches. The fish is tapped by its pot, which does not move.
    if (hits(wheelButton, p) && idle(wheelButton)) tapWheelButton();
    else if (hits(pillows[0], p) && idle(pillows[0])) tapPillow(1);
    else if (hits(pillows[1], p) && idle(pillows[1])) tapPillow(2);
    else if (hits(fishPotFront, p) && fish->getNumberOfRunningActions() == 2) tapFish();
    else if (hits(tvOff, p) && idle(tvOff)) tapTv();
    else if (hits(wallFrame, p) && idle(wallFrame)) tapFrame();
    else if (hits(camera, p) && idle(camera) && !catSleeps()) tapCamera();
    else if (hits(lampSwitch, p)) tapLamp();
    else if (hits(windowPane, p)) tapWindow();
    else if (hits(drawerUp, p)) tapDrawer(true);
    else if (hits(drawerDown, p)) tapDrawer(false);
    return true;
}

void LivingroomView::onTouchMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (guarded() || !_cat->isCatTouched) return;
    _cat->DragTo(touchPoint);
    // Moving the held cat takes it off the sofa in effect: the pillows settle and the fall is
    // cancelled, although isOnSofa changes only on a floor drop or a fall.
    restPillows();
    unschedule(kFallKey);
}

void LivingroomView::onTouchEnded(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (guarded()) return;
    if (!_cat->isCatTouched) {
        log("touch ended at %ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
        return;
    }
    _cat->EndPick();
    // The pose held at release decides: the sofa pick pose means the cat is over the sofa. A hurt
    // cat goes to the floor whatever the pose.
    if (CompareRunningAnimation(cat(), "sofa_cat_pick") && popUpNumber != kHospitalHint) dropOnSofa();
    else dropOnFloor();
}
