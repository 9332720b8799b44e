/*
 * Shows the hospital hall with the hurt cat, lets the player scroll the hall, drag or walk the cat
 * and water two plants, and opens the treatment for whichInjary. Touches are worked out in two
 * spaces, the reception's for the arrows and the hall's for things that scroll with it. The
 * treatment is a tagged child; while it is there touches are ignored, and a per-frame check
 * notices when it has gone and the cat is cured. State changes fill _idleList, and
 * RandomAnimation() feeds it to the cat one by one. Leaving settles the ailment first, then
 * removes the reception.
 */
#include "hospital/HospitalRecepScreen.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/HomeMusic.h"
#include "core/PanelScreen.h"
#include "core/StoreKeys.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/CatActor.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

// --- the hall ---
const Size kHallSize(5120, 768);
const float kExtraTilesX[] = {-512, -1536, 1536, 2560, -2560, 3584};
constexpr float kTileY = 384;
constexpr float kDoorY = 285;
constexpr float kLabelY = 559.565f;
const Vec2 kEntranceBack(512, 320.453f);
const Vec2 kEntranceLeft(418.819f, 316);
const Vec2 kEntranceRight(605.182f, 316);
const Vec2 kEntranceFrame(512, 384);
const Vec2 kLeftWatering(189.734f, 294.503f);
const Vec2 kRightWatering(830.485f, 294.503f);
const Vec2 kLeftPlant(189.734f, 194.503f);
const Vec2 kRightPlant(830.485f, 194.503f);
const Vec2 kJugAt(920.823f, 115.443f);
const Vec2 kWaterInJug(19, 66);
const Vec2 kSofas[] = {{-445, 172.326f}, {1464, 172.326f}};
const Vec2 kObject1(-734, 381.519f);
const Vec2 kObject2(1559, 370.346f);

// --- on the reception ---
constexpr float kArrowStartY = -120;
constexpr float kArrowY = 248;
constexpr float kRightArrowX = 952.461f;
constexpr float kLeftArrowX = 71.539f;
const Vec2 kLeftSensor(10, 384);
const Vec2 kRightSensor(1014, 384);
constexpr int kSensorZ = 30;
const Vec2 kHomeButton(58.167f, 722.833f);

// --- timings ---
constexpr float kInputLock = 2.0f;
constexpr float kArrowDelay = 0.5f;
constexpr float kArrowRise = 1.0f;
constexpr float kDoorSlide = 4.0f;
constexpr float kDoorShut = 6.0f;  // the doors stay open this long before they slide back
constexpr float kDoorSlideBy = 500;
// Counted from init(): the doors start back at 6 s and are shut at 10 s, so the sound comes
// midway.
constexpr float kDoorCloseSound = 8.0f;
constexpr float kEntryWalk = 1.3f;
constexpr float kSettle = 0.5f;
constexpr float kDischargeWalk = 8.0f;
constexpr float kJugBack = 0.5f;
constexpr float kJugSoundLength = 1.43f;
constexpr float kPulseStep = 0.1f;
constexpr float kWalkOutPerPoint = 8.0f / 1024.0f;
constexpr float kExitStep = 1.0f;
constexpr float kExitTail = 2.0f;  // the two exit moves after bye-bye

// --- the cat ---
const Vec2 kCatEntryEnd(430, 148);
constexpr float kCatStartX = 230;
constexpr float kCatStartY = 148;
constexpr int kCatTag = 1;
// Lies between the entrance's back wall at -2 and the door leaves at 0, so the doors cover the
// cat.
constexpr int kCatBehindDoors = -1;
constexpr int kCatInFront = 1000;
const Vec2 kBubbleOffset(120, 300);
constexpr float kFloorTop = 140;  // taps at or below this y are on the floor
constexpr float kWalkStep = 3;
// Wider than kWalkStep, so a cat walking on the floor can't step over its target: with the target
// at 500 it goes from 489 to 492 and stops there, 8 away.
constexpr float kArrival = 8;
// Lets dropCat() stop the settling move alone, without touching other actions on the cat.
constexpr int kSettleTag = 77;
const Vec2 kCentre(512, HospitalRecepScreen::kFloorY);
const Vec2 kExitUp(512, 120);
const Vec2 kExitOut(760, 120);

// --- scrolling and watering ---
constexpr int kArrowScroll = 24;
constexpr int kAutoScroll = 15;
constexpr uint8_t kDimmed = 150;
constexpr float kJugTilt = -30;
constexpr int kFirstGrowth = 50;
constexpr int kSecondGrowth = 100;
constexpr int kReactions = 15;

constexpr int kCuredRuns = 5;
constexpr int kStills = 13;
const std::vector<std::string> kInjuredIdle = {"injury1", "injury2", "injury3", "injury4", "injury5",
                                               "injury_still"};

bool catSleeps() { return UserDefault::getInstance().getBoolForKey(StoreKeys::kIsCatSleeping); }

AudioEngine& audio() { return AudioEngine::getInstance(); }
void click() { audio().playEffect("btn.mp3"); }

// A box of no area (the bubble shrunk to 0) is never hit.
bool hits(const Node* node, const Vec2& p) {
    const Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

Sprite* addPicture(Node* parent, const std::string& file, const Vec2& at, int z) {
    return createSprite(parent, file, at, 0, z);
}

}  // namespace

// Looked up by tag each time rather than kept in a pointer, so a treatment that removes itself
// needs no notice to the reception.
bool HospitalRecepScreen::treatmentOpen() const { return getChildByTag(kTreatmentTag) != nullptr; }

// Decides how leaving works: over the menu the home music is started again, elsewhere the room in
// the parent is updated.
bool HospitalRecepScreen::overMenu() const { return getParent() && getParent()->getName() == kMiniGameMenuName; }

// ---------------------------------------------------------------- creation

bool HospitalRecepScreen::init() {
    if (!Layer::init()) return false;
    _win = Director::getInstance()->getWinSize();
    _sx = _win.width / 1024.0f;
    _sy = _win.height / 768.0f;

    // Cleared for the new visit; left set, it could make CheckOpacity() discharge the cat before
    // any treatment.
    IsTreatMentDone = false;
    // A mute flag left by an earlier reception would keep this cat silent.
    PlayExpressionSoundHospital = false;

    buildHall();

    // Nothing reacts for the first two seconds: the touch handler waits for
    // the left plant's actions, this empty move and later its growth pulse.
    _leftPlant->runAction(MoveBy::create(kInputLock, Vec2::ZERO));

    const float inset = 2 * I5Width;
    _rightArrow = addPicture(this, "btn_next.png", Vec2(kRightArrowX + inset, kArrowStartY), 0);
    _leftArrow = addPicture(this, "btn_back.png", Vec2(kLeftArrowX - inset, kArrowStartY), 0);
    for (Sprite* arrow : {_rightArrow, _leftArrow})
        arrow->runAction(Sequence::create(
            DelayTime::create(kArrowDelay),
            EaseBounceOut::create(MoveTo::create(kArrowRise, Vec2(arrow->getPositionX(), kArrowY)))));

    _leftSensor = Sprite::create();
    _leftSensor->setPosition(kLeftSensor);
    _leftSensor->setVisible(false);
    addChild(_leftSensor, kSensorZ);
    _rightSensor = Sprite::create();
    _rightSensor->setPosition(kRightSensor);
    _rightSensor->setVisible(false);
    addChild(_rightSensor, kSensorZ);

    listenTouches(this, /*swallow=*/false);
    // Runs each frame, and is needed for more than scrolling, since it also starts the discharge.
    schedule(schedule_selector(HospitalRecepScreen::CheckOpacity));

    AddAnimals();

    // Two actions run side by side on each leaf. The way back waits until 6 s, after the 4 s way
    // out, and as both are relative moves of 500 the leaf ends where it began.
    _entranceLeft->runAction(MoveBy::create(kDoorSlide, Vec2(-kDoorSlideBy, 0)));
    _entranceLeft->runAction(
        Sequence::create(DelayTime::create(kDoorShut), MoveBy::create(kDoorSlide, Vec2(kDoorSlideBy, 0))));
    _entranceRight->runAction(MoveBy::create(kDoorSlide, Vec2(kDoorSlideBy, 0)));
    _entranceRight->runAction(
        Sequence::create(DelayTime::create(kDoorShut), MoveBy::create(kDoorSlide, Vec2(-kDoorSlideBy, 0))));
    audio().playEffect("sliding_door_open.mp3");
    scheduleOnce(schedule_selector(HospitalRecepScreen::Doorclose), kDoorCloseSound);

    _homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* sender) { buttonAction(sender); });
    _homeButton->setPosition(Vec2(kHomeButton.x - inset, kHomeButton.y));
    Menu* menu = Menu::createWithItem(_homeButton);
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    return true;
}

// Among pictures of equal z the later one lies on top, so the entrance frame, added after the door
// leaves, covers them where they overlap.
void HospitalRecepScreen::buildHall() {
    _hall = Layer::create();
    _hall->setPosition(Vec2::ZERO);
    _hall->setContentSize(kHallSize);
    addChild(_hall);

    // The middle picture sits at -2, below the cat's -1, or it would hide the cat during its
    // entry.
    addPicture(_hall, "hr_bg.png", Vec2(512, kTileY), -2);
    for (float x : kExtraTilesX) addPicture(_hall, "hr_bg.png", Vec2(x, kTileY), 0);
    addPicture(_hall, "hr_entrance_back.png", kEntranceBack, -2);
    _entranceLeft = addPicture(_hall, "hr_entrance_door_left.png", kEntranceLeft, 0);
    _entranceRight = addPicture(_hall, "hr_entrance_door_right.png", kEntranceRight, 0);
    addPicture(_hall, "hr_entrance_bg.png", kEntranceFrame, 0);

    _leftWater = addPicture(_hall, "hr_r_plant_1.png", kLeftWatering, 0);
    _rightWater = addPicture(_hall, "hr_r_plant_1.png", kRightWatering, 0);
    // Invisible, half-size areas 100 points above the plants; the jug must overlap one of them to
    // pour.
    for (Sprite* area : {_leftWater, _rightWater}) {
        area->setScale(0.5f);
        area->setVisible(false);
    }
    _leftPlant = addPicture(_hall, "hr_r_plant_1.png", kLeftPlant, 0);
    _rightPlant = addPicture(_hall, "hr_r_plant_1.png", kRightPlant, 0);

    _jug = addPicture(_hall, "hr_water_jug.png", kJugAt, 1);
    _water = ParticleSystemQuad::create("WaterPot.plist");
    _water->setPosition(kWaterInJug);
    _water->setVisible(false);
    _jug->addChild(_water, 0);

    for (const Vec2& at : kSofas) addPicture(_hall, "hr_sofa.png", at, 0);
    addPicture(_hall, "hr_object_1.png", kObject1, 0);
    addPicture(_hall, "hr_object_2.png", kObject2, 0);

    for (int k = 1; k <= InjuryKind::kCount; ++k) {
        const InjuryKind* kind = InjuryKind::of(k);
        addPicture(_hall, kind->doorLabel, Vec2(kind->labelX, kLabelY), 0);
    }
    for (int k = 1; k <= InjuryKind::kCount; ++k)
        _doors[k] = addPicture(_hall, InjuryKind::doorPicture(k), Vec2(InjuryKind::of(k)->doorX, kDoorY), 0);
}

// ---------------------------------------------------------------- the cat

void HospitalRecepScreen::AddAnimals() {
    // Loaded from its files every time: no parse cache.
    _cat = SkeletonAnimation::createWithData(CatActor::LoadSkeleton(kSkeletonJson, kSkeletonAtlas)->getSkeletonData());
    _cat->setAnimation(0, "run_bored_ani", true);
    CatActor::SetCatSkin(_cat, WhichCat);
    _cat->setPosition(kCatStartX + _sx, kCatStartY);
    _hall->addChild(_cat, kCatBehindDoors);
    _cat->setScale(1, 1);

    // Starts from a cat with no ailment, dirt or bandage showing; WhichInjury() at the end then
    // turns on the one it came for.
    for (int k = 1; k <= InjuryKind::kCount; ++k) CatActor::SetAilmentSlots(_cat, k, false);
    CatActor::HideDirtSlots(_cat);
    for (const std::string& slot : InjuryKind::allBandageSlots()) CatActor::SetSlotAlpha(_cat, slot, 0);
    CatActor::SetTop(_cat, TopNo);
    CatActor::SetPupils(_cat, PupilsNo);

    // The entry has two parts of 1.3 s: up to the doorway behind the doors, then in front of them
    // to the floor line. The idle animations start at 2.6 s.
    _cat->runAction(MoveTo::create(kEntryWalk, kCatEntryEnd));
    _cat->runAction(Sequence::create(DelayTime::create(kEntryWalk), CallFunc::create([this] { IncreaseOrder(); }),
                                     MoveTo::create(kEntryWalk, Vec2(kCatEntryEnd.x, kFloorY)),
                                     CallFunc::create([this] { AddAnimalsCry(); })));
    _cat->setTag(kCatTag);
    WhichInjury(whichInjary);
}

// The bubble is a child of the cat, so it follows the cat's moves, and its hit test is made in the
// cat's own space.
void HospitalRecepScreen::WhichInjury(int kind) {
    CatActor::SetAilmentSlots(_cat, kind, true);
    // Asked for by number: an unknown ailment asks for a picture of its own.
    _bubble = Sprite::create(InjuryKind::hintPicture(kind));
    const Size& catSize = _cat->getContentSize();
    _bubble->setPosition(Vec2(catSize.width, catSize.height) + kBubbleOffset);
    _cat->addChild(_bubble);
}

void HospitalRecepScreen::IncreaseOrder() { _cat->setLocalZOrder(kCatInFront); }
void HospitalRecepScreen::ChangeOrder() { _cat->setLocalZOrder(kCatBehindDoors); }

void HospitalRecepScreen::AddAnimalsCry() {
    NormalAnimation();
    schedule(schedule_selector(HospitalRecepScreen::RandomAnimation));
}

// Clearing the tracks drops what is playing and queued, so RandomAnimation() picks from the new
// list on its next run. A cured cat gets 65 entries, 13 names five times over; the repeats leave
// the odds of each name at 1 in 13.
void HospitalRecepScreen::NormalAnimation() {
    _cat->clearTracks();
    _idleList.clear();
    if (IsTreatMentDone) {
        for (int run = 0; run < kCuredRuns; ++run)
            for (int n = 1; n <= kStills; ++n) _idleList.push_back("still" + std::to_string(n));
    } else {
        _idleList = kInjuredIdle;
    }
}

void HospitalRecepScreen::CatWalk() {
    _cat->clearTracks();
    _idleList = {IsTreatMentDone ? "run_normal_ani" : "run_bored_ani"};
}

void HospitalRecepScreen::CatPick() {
    _cat->clearTracks();
    _idleList = {"cat_pick"};
}

// Pulls the hall back to the limit when MoveScreen() has gone past it, and lights an arrow again
// on a call that finds the hall not beyond that arrow's side.
void HospitalRecepScreen::clampHall() {
    const float x = _hall->getPositionX();
    if (x > kHallLimit) _hall->setPositionX(kHallLimit);
    else _leftArrow->setOpacity(255);
    if (_hall->getPositionX() < -kHallLimit) _hall->setPositionX(-kHallLimit);
    else _rightArrow->setOpacity(255);
}

// Queues the name behind the current animation. One the skeleton lacks is logged once and then
// skipped quietly, since the same name can be drawn again on many frames.
void HospitalRecepScreen::queueIdle(const std::string& name) {
    if (_cat->findAnimation(name)) {
        _cat->addAnimation(0, name, false, 0);
        return;
    }
    if (std::find(_missingReported.begin(), _missingReported.end(), name) != _missingReported.end()) return;
    _missingReported.push_back(name);
    log("HospitalRecepScreen: the cat has no animation \"%s\"; it plays nothing", name.c_str());
}

// Keeps one animation queued behind the current one, and gives the current one its voice, a sound
// file of the same name. The hall is clamped ahead of the early returns, so that happens on each
// call.
void HospitalRecepScreen::RandomAnimation(float) {
    clampHall();
    const TrackEntry* current = _cat->getCurrent(0);
    if (current && current->getNext()) return;
    if (_idleList.empty()) return;
    queueIdle(_idleList[RandomSource::getInstance().arc4random() % _idleList.size()]);

    // Read again, because on an empty track the animation just queued may now be the current one.
    current = _cat->getCurrent(0);
    if (!current || !current->getAnimation()) return;
    audio().stopEffect(_voiceId);
    if (PlayExpressionSoundHospital || catSleeps()) return;
    _voiceId = audio().playEffect(current->getAnimation()->getName() + ".mp3");
}

// ---------------------------------------------------------------- per frame

void HospitalRecepScreen::update(float) {
    if (!_walking) {
        _walking = true;
        CatWalk();
    }
    const Vec2 at = _cat->getPosition();
    const float target = float(_walkTargetX);
    if ((std::fabs(at.x - target) <= kArrival && std::fabs(at.y - kFloorY) <= kArrival) || at.x == target) {
        unscheduleUpdate();
        _cat->clearTracks();
        NormalAnimation();
        _walking = false;
    } else if (at.x > target) {
        _cat->setPositionX(at.x - kWalkStep);
        _cat->setScaleX(-1);
    } else {
        _cat->setPositionX(at.x + kWalkStep);
        _cat->setScaleX(1);
    }
}

// The discharge starts in the first frame in which the cure flag is set and the treatment layer
// has gone. _dischargeDone keeps it from starting again.
void HospitalRecepScreen::CheckOpacity(float) {
    autoScroll();
    if (IsTreatMentDone && whichInjary > 0 && !_dischargeDone && !treatmentOpen()) discharge();
}

// Scrolls 15 points a frame while the cat is near an edge of the screen. The sensors are points at
// x 10 and 1014, both at y 384. In the reception's space the left one is reached with the cat's x
// from about -90 to 160, the right one from about 864 to 1014 and only while its y is between
// about 234 and 384.
void HospitalRecepScreen::autoScroll() {
    const Vec2 p = convertToNodeSpace(_hall->convertToWorldSpace(_cat->getPosition()));
    if (Rect(p.x - 150, p.y, 250, 250).intersectsRect(_leftSensor->getBoundingBox()) &&
        _leftArrow->getOpacity() == 255 && !_arrowScrolling) {
        _scrollStep = kAutoScroll;
        MoveScreen(0);
    }
    if (Rect(p.x, p.y, 150, 150).intersectsRect(_rightSensor->getBoundingBox()) &&
        _rightArrow->getOpacity() == 255 && !_arrowScrolling) {
        _scrollStep = -kAutoScroll;
        MoveScreen(0);
    }
}

// Moves the hall one step, either from the schedule of a held arrow or by a direct call from
// autoScroll(). Past a limit the arrow is dimmed and the schedule ended, though this call still
// adds its step; clampHall() then brings the hall back.
void HospitalRecepScreen::MoveScreen(float) {
    const SEL_SCHEDULE self = schedule_selector(HospitalRecepScreen::MoveScreen);
    if (_hall->getPositionX() > kHallLimit) {
        unschedule(self);
        _leftArrow->setOpacity(kDimmed);
    } else {
        _leftArrow->setOpacity(255);
    }
    if (_hall->getPositionX() < -kHallLimit) {
        unschedule(self);
        _rightArrow->setOpacity(kDimmed);
    } else {
        _rightArrow->setOpacity(255);
    }
    _hall->setPositionX(_hall->getPositionX() + float(_scrollStep));
}

void HospitalRecepScreen::Doorclose(float) { audio().playEffect("sliding_door_close.mp3"); }

void HospitalRecepScreen::StartSound(float) { _jugSoundLock = false; }

// ---------------------------------------------------------------- treatment

void HospitalRecepScreen::openTreatment(bool withClick) {
    audio().stopEffect(_voiceId);
    // RandomAnimation() goes on running under the treatment; this flag keeps it silent.
    PlayExpressionSoundHospital = true;
    unschedule(schedule_selector(HospitalRecepScreen::Doorclose));
    if (withClick) click();

    const InjuryKind* kind = InjuryKind::of(whichInjary);
    if (!kind) return;
    // A treatment that can't be built leaves the cat, the bubble and the hall where they are, so
    // the bubble can be tapped again.
    Layer* treatment = kind->createTreatment();
    if (!treatment) {
        log("HospitalRecepScreen: the treatment of ailment %d could not be built", kind->kind);
        return;
    }
    addChild(treatment, 99, kTreatmentTag);
    _cat->setPosition(kind->doorX, kFloorY);
    if (!kind->bubbleStaysOnTreatment) _bubble->setScale(0);
    _hall->setPosition(kind->hallX, 0);
}

// Sends the cured cat towards the middle of the hall in 8 s, whatever the distance, with its
// ailment replaced by bandages.
void HospitalRecepScreen::discharge() {
    _cat->setScale(_cat->getPositionX() < 512 ? 1 : -1, 1);
    CatWalk();
    _cat->runAction(
        Sequence::create(MoveTo::create(kDischargeWalk, kCentre), CallFunc::create([this] { NormalAnimation(); })));
    _bubble->setVisible(false);
    // The marks of all ailments are cleared before this one's own bandages are shown, so the order
    // can't be swapped.
    for (int k = 1; k <= InjuryKind::kCount; ++k) CatActor::SetAilmentSlots(_cat, k, false);
    CatActor::HideDirtSlots(_cat);
    for (const std::string& slot : InjuryKind::allBandageSlots()) CatActor::SetSlotAlpha(_cat, slot, 0);
    if (const InjuryKind* kind = InjuryKind::of(whichInjary)) {
        for (const std::string& slot : kind->bandageSlots) CatActor::SetSlotAlpha(_cat, slot, 1);
        if (kind->kind == InjuryKind::kBrokenBones && WhichLavel == roomIdOf(ScreenKind::LivingroomView) &&
            !overMenu() && PanelScreen::isKind(getParent(), ScreenKind::LivingroomView))
            PanelScreen::of(getParent())->HideSlot();
    }
    _dischargeDone = true;
}

// ---------------------------------------------------------------- touches

bool HospitalRecepScreen::onTouchBegan(Touch* touch, Event*) {
    // Targets are tried in order: jug, arrows, bubble, cat, then floor. Returning false drops the
    // touch, so no move or end follows.
    if (treatmentOpen() || _leftPlant->getNumberOfRunningActions() > 0) return false;
    const Vec2 world = touch->getLocation();
    const Vec2 p = convertToNodeSpace(world);
    const Vec2 h = _hall->convertToNodeSpace(world);

    if (_jug->getBoundingBox().containsPoint(h) && _jug->getNumberOfRunningActions() == 0) {
        click();
        _jugHeld = true;
        return true;
    }
    const SEL_SCHEDULE move = schedule_selector(HospitalRecepScreen::MoveScreen);
    if (_rightArrow->getBoundingBox().containsPoint(p) && _rightArrow->getOpacity() == 255) {
        click();
        _arrowScrolling = true;
        _scrollStep = -kArrowScroll;
        schedule(move);
    }
    if (_leftArrow->getBoundingBox().containsPoint(p) && _leftArrow->getOpacity() == 255) {
        click();
        _arrowScrolling = true;
        _scrollStep = kArrowScroll;
        schedule(move);
    }

    if (!IsTreatMentDone && hits(_bubble, _cat->convertToNodeSpace(world))) {
        openTreatment(/*withClick=*/true);
        NormalAnimation();
        // Taps are accepted from 2 s but the entry ends at 2.6 s, and stopAllActions() below cuts
        // it off. The step at its end that schedules RandomAnimation() would then be lost, so it
        // is done here.
        schedule(schedule_selector(HospitalRecepScreen::RandomAnimation));
        _cat->stopAllActions();
        _dragging = false;
        return false;
    }
    if (_cat->getBoundingBox().containsPoint(h) && !_catLocked) {
        _dragging = true;
        // A drag ends a walk in progress; the offset taken below keeps the cat from jumping to the
        // finger.
        _walking = false;
        unscheduleUpdate();
        _dragOffset = _cat->getPosition() - h;
        return true;
    }
    // Floor taps are ignored while an action still moves the cat, such as the entry, the settling
    // or the discharge.
    if (_cat->getNumberOfRunningActions() > 0) return true;

    if (p.y <= kFloorTop) {
        // A cat not exactly on the floor line is put there at once, below the finger; one that is
        // there walks. For a walk in progress only the target changes.
        if (_cat->getPositionY() != kFloorY) {
            _cat->setPosition(h.x, kFloorY);
            _cat->clearTracks();
            NormalAnimation();
        } else {
            _walkTargetX = int(h.x);
            if (!_walking) scheduleUpdate();
        }
    } else {
        _cat->setScaleX(_cat->getPositionX() > h.x ? -1 : 1);
    }
    return true;
}

void HospitalRecepScreen::onTouchMoved(Touch* touch, Event*) {
    if (treatmentOpen()) return;
    const Vec2 h = _hall->convertToNodeSpace(touch->getLocation());
    if (_jugHeld) water(h);
    if (_dragging) {
        _cat->setPosition(h + _dragOffset);
        CatPick();
    }
}

void HospitalRecepScreen::onTouchEnded(Touch* touch, Event*) {
    if (treatmentOpen()) return;
    const Vec2 h = _hall->convertToNodeSpace(touch->getLocation());
    _jugSoundLock = false;
    unschedule(schedule_selector(HospitalRecepScreen::MoveScreen));
    _arrowScrolling = false;
    if (_jugHeld) {
        _jugHeld = false;
        // The jug drops to its resting height at the x where it was let go, not back to its first
        // place.
        _jug->runAction(MoveTo::create(kJugBack, Vec2(h.x, kJugAt.y)));
        _jug->setRotation(0);
        _water->setVisible(false);
    }
    if (_dragging) {
        // Returns afterwards, so letting go of the cat on the entrance does not count as a tap on
        // the doors.
        dropCat();
        return;
    }
    const bool onEntrance =
        _entranceLeft->getBoundingBox().containsPoint(h) || _entranceRight->getBoundingBox().containsPoint(h);
    // No action may be running on the cat, so a second tap during walkOut() doesn't start it
    // again.
    if (onEntrance && _cat->getNumberOfRunningActions() == 0) leaveByEntrance();
}

// Settles the cat on the floor, unless it is untreated and overlaps the door of its own ailment,
// which opens the treatment.
void HospitalRecepScreen::dropCat() {
    _dragging = false;
    Action* settle = EaseBackOut::create(MoveTo::create(kSettle, Vec2(_cat->getPositionX(), kFloorY)));
    settle->setTag(kSettleTag);
    _cat->runAction(settle);
    _cat->clearTracks();
    NormalAnimation();
    for (int k = 1; k <= InjuryKind::kCount; ++k) {
        if (k != whichInjary || IsTreatMentDone) continue;
        if (!_cat->getBoundingBox().intersectsRect(_doors[k]->getBoundingBox())) continue;
        // The cat stands at the door, not where the settle would take it.
        _cat->stopActionByTag(kSettleTag);
        openTreatment(/*withClick=*/false);
    }
}

// ---------------------------------------------------------------- watering

void HospitalRecepScreen::water(const Vec2& h) {
    _jug->setPosition(h);
    Sprite* target = nullptr;
    int count = 0;
    // The right plant is tested first. Counts go up once per touch move, so a finger held still
    // waters nothing.
    if (_jug->getBoundingBox().intersectsRect(_rightWater->getBoundingBox())) {
        count = ++_pourRight;
        target = _rightPlant;
    } else if (_jug->getBoundingBox().intersectsRect(_leftWater->getBoundingBox())) {
        count = ++_pourLeft;
        target = _leftPlant;
    } else {
        _jugSoundLock = false;
        _jug->setRotation(0);
        _water->setVisible(false);
        return;
    }
    _jug->setRotation(kJugTilt);
    _water->setVisible(true);
    if (!_jugSoundLock) {
        _jugSoundLock = true;
        audio().playEffect("jug_sound.mp3");
        scheduleOnce(schedule_selector(HospitalRecepScreen::StartSound), kJugSoundLength);
    }
    // Tests for equality, not a minimum, so each growth happens once however long the pouring goes
    // on.
    if (count == kFirstGrowth) grow(target, "pot (1).mp3", "hr_r_plant_2.png");
    else if (count == kSecondGrowth) grow(target, "pot (2).mp3", "hr_r_plant_3.png");
}

void HospitalRecepScreen::grow(Sprite* plant, const char* sound, const char* picture) {
    audio().playEffect(sound);
    auto pulse = [](float to) { return EaseBounceInOut::create(ScaleTo::create(kPulseStep, to)); };
    plant->runAction(Sequence::create(pulse(1.1f), pulse(1.0f), pulse(1.1f), pulse(1.0f)));
    plant->setTexture(picture);
    catReaction();
}

void HospitalRecepScreen::catReaction() {
    // Heard whatever the mute flags say.
    const std::string name = "exited" + std::to_string(random(1, kReactions));
    _cat->setAnimation(0, name, false);
    audio().stopEffect(_voiceId);
    _voiceId = audio().playEffect(name + ".mp3");
}

// ---------------------------------------------------------------- leaving

void HospitalRecepScreen::settleAilment() {
    // The visit is marked as no longer pending before the number is reset, since setVisitPending()
    // needs it. Without a cure the number stays, and updateRoom() can show the ailment in the
    // room.
    if (IsTreatMentDone) {
        popUpNumber = 0;
        InjuryKind::setVisitPending(whichInjary, false);
        whichInjary = 0;
    }
    PlayExpressionSound = false;
}

void HospitalRecepScreen::updateRoom() {
    // After a cure whichInjary is already 0 here, because both ways out run settleAilment() first.
    if (!InjuryKind::isKnown(whichInjary) || WhichLavel < 1 || WhichLavel > 4) return;
    if (PanelScreen::isKind(getParent(), screenOfRoom(WhichLavel)))
        PanelScreen::of(getParent())->ShowAilmentSlots(whichInjary);
}

void HospitalRecepScreen::playHomeMusic() {
    playTownMapMusic();
    if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
}

void HospitalRecepScreen::buttonAction(Ref*) {
    ScaleInOutEffectOnce(_homeButton);
    settleAilment();
    const float bye = GetAnimationDuration(_cat, "bye_bye");
    if (!overMenu()) {
        updateRoom();
        runAction(Sequence::create(DelayTime::create(bye), RemoveSelf::create()));
    } else {
        if (IsTreatMentDone) popUpNumber = 0;
        playHomeMusic();
        runAction(Sequence::create(DelayTime::create(bye), RemoveSelf::create()));
        Director::getInstance()->popScene();
    }
    // Effects are stopped before the click, or the click would be cut off too.
    audio().stopAllEffects();
    click();
    // Stops the per-frame checks; the removal above is an action, not a scheduled callback, and
    // still runs.
    unscheduleAllCallbacks();
}

void HospitalRecepScreen::leaveByEntrance() {
    settleAilment();
    if (overMenu()) {
        if (IsTreatMentDone) popUpNumber = 0;
        playHomeMusic();
    } else {
        updateRoom();
        audio().stopAllEffects();
        click();
        // Must come before walkOut(), which schedules ByeByeAnimationCallback(), or the goodbye
        // would be cancelled with the rest.
        unscheduleAllCallbacks();
        PlayExpressionSound = false;
    }
    walkOut();
}

// Times the whole exit from the walk to the middle. With the cat 256 points away t is 2 s: bye_bye
// starts then, and the reception is removed t + bye + 2 s after the start, just as the two exit
// moves of 1 s each end.
void HospitalRecepScreen::walkOut() {
    const float t = std::fabs(_cat->getPositionX() - 512) * kWalkOutPerPoint;
    const float bye = GetAnimationDuration(_cat, "bye_bye");
    scheduleOnce(schedule_selector(HospitalRecepScreen::ByeByeAnimationCallback), t);
    CatWalk();
    _cat->runAction(Sequence::create(MoveTo::create(t, kCentre), CallFunc::create([this] { NormalAnimation(); })));
    // The cat goes behind the doors and out of sight; it leaves the stage with
    // the reception, so nothing of the reception ever reaches a removed cat.
    _cat->runAction(Sequence::create(
        DelayTime::create(t), DelayTime::create(bye), MoveTo::create(kExitStep, kExitUp),
        CallFunc::create([this] { _cat->setScale(1, 1); }), CallFunc::create([this] { ChangeOrder(); }),
        MoveTo::create(kExitStep, kExitOut), Hide::create()));
    runAction(Sequence::create(DelayTime::create(bye), DelayTime::create(t + kExitTail), RemoveSelf::create()));
}

// Locks the cat against dragging, since a drag would fight with the exit moves that walkOut() has
// queued.
void HospitalRecepScreen::ByeByeAnimationCallback(float) {
    _catLocked = true;
    audio().playEffect("sliding_door_open.mp3");
    _entranceLeft->runAction(MoveBy::create(kDoorSlide, Vec2(-kDoorSlideBy, 0)));
    _entranceRight->runAction(MoveBy::create(kDoorSlide, Vec2(kDoorSlideBy, 0)));
    _cat->setAnimation(0, "bye_bye", false);
    audio().stopEffect(_voiceId);
    audio().playEffect("bye_bye.mp3");
    _cat->addAnimation(0, "run_bored_ani", true, 0);
}
