/*
 * Runs the tail treatment as a drag-and-drop scene with one tool in the hand at a time. A touch on
 * an icon picks the tool, moves drag it and do its work, and the release sends it back and checks
 * whether the next stage may begin. Node tags carry the state of the bodies and the tray, and the
 * dirt's opacity shows how far it is rubbed off. Once all bodies and both spots are gone, the
 * bandage roll replaces the other icons; a bandage dropped on the tail schedules the completion,
 * which removes the layer.
 */
#include "hospital/Hospital_tail.h"

#include <cstdio>
#include <string>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {


// One row per foreign body. The rows with a blister must come first, because init() and
// moveTweezers() pair row k with _blisters[k] for k below kBlisters.
struct Body {
    const char* picture;  // "%d" takes WhichCat
    Vec2 at;
    bool inLayerSpace;    // else a point of the tail
    bool blister;
    Vec2 blisterAt;       // a point of the tail
};
// x values before the inset shift of 2 · I5Width.
const Body kBodyTable[Hospital_tail::kBodies] = {
    {"HTail_thorn_1_2.png", {458, 301}, true, true, {368, 46}},
    {"HTail_thron_2_2.png", {404, 430}, true, true, {318, 175}},
    {"HTail_thron_2_2.png", {626, 373}, true, true, {541, 116}},
    {"HTail_glass_1_2.png", {519, 402}, true, true, {417, 163}},
    {"HTail_glass_2_2.png", {378, 333}, true, true, {274, 99}},
    {"HTail_glass_2_2.png", {657, 472}, true, true, {555, 239}},
    {"HTail_c%d_hair.png", {388, 224}, false, false, {}},
    {"HTail_c%d_hair.png", {281, 29}, false, false, {}},
    {"HTail_c%d_hair.png", {501, 65}, false, false, {}},
};
const Vec2 kDirt[2] = {{431, 102}, {498, 187}};

constexpr float kCottonSquare = 60;
// From the finger to the gripping point: a touch at (600, 400) puts the tip at (377, 330).
const Vec2 kTipOffset(-223, -70);
// Opacity taken from a spot per rubbing move; from 255 it takes 51 moves to reach 0.
constexpr uint8_t kRubStep = 5;
constexpr float kRubSound = 3.07f;
constexpr float kTrayMove = 500;
constexpr float kTrayTime = 1.0f;
constexpr float kBack = 0.5f;
// The icon starts growing at 0.4 s and is full size at 0.5 s, just as the dragged copy arrives
// after kBack.
constexpr float kIconWait = 0.4f;
constexpr float kIconGrow = 0.1f;
constexpr float kFall = -800;
constexpr float kFallTime = 1.0f;
constexpr float kBlisterFade = 1.0f;
// Longer than the 0.5 s of backToIcon(), so the tool released last has landed and its icon is full
// size before the icons slide.
constexpr float kSwapDelay = 0.6f;
constexpr float kSwapMove = 500;
constexpr float kSwapTime = 1.0f;
const Vec2 kBandageOnTail(388, 169);
constexpr float kBandageSlide = 0.5f;
constexpr float kDoneAfter = 1.0f;
constexpr float kBackgroundStretch = 1.2f;

// A pattern without %d comes back unchanged, which lets plain and per-cat pictures share one
// table. Names are cut at 63 characters.
std::string withCat(const char* pattern) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, WhichCat);
    return name;
}

AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace

// The tail has to exist before the bodies, blisters and dirt, which are its children. Each tool is
// made twice: a picture to touch, and a copy for dragging that waits at kParking.
bool Hospital_tail::init() {
    if (!Layer::init()) return false;
    _removed = 0;
    IsTreatMentDone = false;
    listenTouches(this, /*swallow=*/false);
    const float i = I5Width;

    Sprite* background = createSprite(this, "HTail_hospital_tail_bg-01.jpg", Vec2(512, 384), 0, 0);
    if (isIphone) background->setScaleX(kBackgroundStretch);
    addHomeButton();
    createSprite(this, "HTail_towel.png", Vec2(442.981f - 2.5f * i, 379), 0, 0);
    createSprite(this, withCat("HTail_c%d_body.png"), Vec2(68.127f - 2 * i, 388.728f), 0, 2);
    _tail = createSprite(this, withCat("HTail_c%d_tail.png"), Vec2(90 - 2 * i, 402), Vec2(0, 0.6f), 0, 0);

    for (int k = 0; k < kBodies; ++k) {
        const Body& b = kBodyTable[k];
        const Vec2 at(b.at.x - 2 * i, b.at.y);
        // Layer points are turned into tail points through world space. For an unscaled tail the
        // first thorn gets x = (458 - 2i) - (90 - 2i) = 368, the x of its blister.
        const Vec2 inTail = b.inLayerSpace ? _tail->convertToNodeSpace(convertToWorldSpace(at)) : at;
        Sprite* body = createSprite(_tail, withCat(b.picture), inTail, kInTail, 3);
        // Moving the anchor to the foot would lift the picture by half its height, so the next
        // line lowers it by that much. From here on a body's position means its foot.
        body->setAnchorPoint(Vec2(0.5f, 0));
        body->setPositionY(body->getPositionY() - body->getContentSize().height / 2);
        _bodies[k] = body;
    }
    for (int k = 0; k < kBlisters; ++k) {
        const Vec2& at = kBodyTable[k].blisterAt;
        _blisters[k] = createSprite(_tail, "HTail_blood_blister_wound.png", Vec2(at.x - 2 * i, at.y), 0, 3);
    }
    _dirt[0] = createSprite(_tail, "HTail_dirt_1.png", Vec2(kDirt[0].x - 2 * i, kDirt[0].y), 0, 2);
    _dirt[1] = createSprite(_tail, "HTail_dirt_2.png", Vec2(kDirt[1].x - 2 * i, kDirt[1].y), 0, 2);

    createSprite(this, "HTail_panel_hospital_game.png", Vec2(915 + 2 * i, 386), 0, 5);
    _tweezersIcon = createSprite(this, "HTail_plucker_1.png", Vec2(901 + 2 * i, 563), 0, 5);
    _cottonIcon = createSprite(this, "HTail_cotton.png", Vec2(898 + 2 * i, 273), 0, 5);
    _roll = createSprite(this, "HTail_bandage_roll.png", Vec2(1403 + 2 * i, 410), 0, 5);
    _tweezers = createSprite(this, "HTail_plucker_1.png", kParking, Vec2(1, 0.7f), 0, 15);
    _cotton = createSprite(this, "HTail_cotton.png", kParking, 0, 15);
    _bandage = createSprite(this, "HTail_bandage.png", kParking, 0, 15);
    _tip = createSprite(this, "HTail_dumy.png", kParking, 0, 15);
    // Waits beyond the left edge. With I5Width 0, sliding by kTrayMove takes it from x = -361 to
    // 139. It shares the tag values of the bodies: kInTail is withdrawn, kHeld is out.
    _tray = createSprite(this, "HTail_hand_tray.png", Vec2(-361 - 2 * i, 640), kInTail, 10);
    return true;
}

// Direct children of the layer, and nodes without a parent, already have a usable position; others
// go through world space.
Vec2 Hospital_tail::inLayer(const Node* node) const {
    const Node* parent = node->getParent();
    return parent == this || !parent ? node->getPosition()
                                     : convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

// Takes the unscaled content size and centres it on the position, whatever the anchor is.
Rect Hospital_tail::sizedAround(const Node* node) const {
    const Vec2 at = inLayer(node);
    const Size& s = node->getContentSize();
    return Rect(at.x - s.width / 2, at.y - s.height / 2, s.width, s.height);
}

Rect Hospital_tail::bodyRect(const Sprite* body) const { return sizedAround(body); }

// The point is given in the new parent's space, so callers convert it while the node still hangs
// in the old one.
void Hospital_tail::reparent(Node* node, Node* into, const Vec2& at, int z) {
    // Removal drops the old parent's reference; without this extra one the node could be destroyed
    // before addChild() takes its own.
    node->retain();
    // No cleanup, so the node's running actions survive the move.
    node->removeFromParentAndCleanup(false);
    node->setPosition(at);
    into->addChild(node, z);
    node->release();
}

bool Hospital_tail::onTouchBegan(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    if (_tweezersIcon->getBoundingBox().containsPoint(_touch)) {
        audio().playEffect("btn.mp3");
        _tool = Tweezers;
        _tweezersIcon->setScale(0);
        _tweezers->setPosition(_touch);
    } else if (_cottonIcon->getBoundingBox().containsPoint(_touch)) {
        audio().playEffect("btn.mp3");
        _tool = Cotton;
        _cottonIcon->setScale(0);
        _cotton->setPosition(_touch);
    } else if (_roll->getBoundingBox().containsPoint(_touch)) {
        audio().playEffect("btn.mp3");
        _roll->setScale(0);
        _bandage->setPosition(_touch);
        _tool = Bandage;
    }
    // Claimed even when no icon was hit; _tool then stays None and the moves that follow do
    // nothing.
    return true;
}

void Hospital_tail::onTouchMoved(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    switch (_tool) {
        case Bandage: _bandage->setPosition(_touch); break;
        case Cotton:
            _cotton->setPosition(_touch);
            rub();
            break;
        case Tweezers: moveTweezers(); break;
        default: break;
    }
}

// Each move takes one step of opacity from every spot that the cotton's 60 by 60 square overlaps,
// so the speed of cleaning follows the number of move events.
void Hospital_tail::rub() {
    const Vec2 at = _cotton->getPosition();
    const Rect square(at.x - kCottonSquare / 2, at.y - kCottonSquare / 2, kCottonSquare, kCottonSquare);
    for (Sprite* spot : _dirt) {
        if (!square.intersectsRect(sizedAround(spot))) continue;
        // The lock keeps the sound from restarting on every move. StartSound() releases it after
        // kRubSound, and the next rub plays the sound again.
        if (!_soundLock) {
            _soundId = audio().playEffect("towel_&_hand_rubbing.mp3");
            _soundLock = true;
            scheduleOnce(schedule_selector(Hospital_tail::StartSound), kRubSound);
        }
        // The comparison prevents the unsigned opacity from wrapping below zero: 5 goes to 0, not
        // to a large value.
        if (spot->getOpacity() != 0) spot->setOpacity(spot->getOpacity() > kRubStep ? spot->getOpacity() - kRubStep : 0);
    }
    if (_dirt[0]->getOpacity() == 0 && _dirt[1]->getOpacity() == 0) {
        audio().stopEffect(_soundId);
        _soundLock = false;
    }
}

// Works in two passes: the first lets the tip grip a body and calls the tray out, the second drops
// a held body once it meets the tray.
void Hospital_tail::moveTweezers() {
    _tweezers->setPosition(_touch);
    _tip->setPosition(_touch + kTipOffset);
    const Rect tip = _tip->getBoundingBox();
    for (int k = 0; k < kBodies; ++k) {
        Sprite* body = _bodies[k];
        // The tray's tag also serves as a lock. It turns kHeld at the first grip, so further
        // bodies under the tip fail this test and just one is carried at a time.
        if (!tip.intersectsRect(bodyRect(body)) || body->getTag() != kInTail || _tray->getTag() != kInTail) continue;
        audio().playEffect("tweezers_pick_up.mp3");
        _tweezers->setTexture("HTail_plucker_2.png");
        _tray->runAction(EaseBackInOut::create(MoveBy::create(kTrayTime, Vec2(kTrayMove, 0))));
        audio().playEffect("plate_in.mp3");
        _tray->setTag(kHeld);
        body->setTag(kHeld);
        if (k < kBlisters) _blisters[k]->runAction(FadeOut::create(kBlisterFade));
        const Size& t = _tip->getContentSize();
        // As a child of the tip, the body follows the finger without being moved itself.
        reparent(body, _tip, Vec2(t.width / 2, t.height / 2), body->getLocalZOrder());
    }
    // The tray counts as out from the moment it starts sliding, so the box test uses its current
    // place and a drop can happen before it stops.
    for (Sprite* body : _bodies) {
        if (body->getTag() != kHeld || _tray->getTag() != kHeld) continue;
        // Both boxes in this layer's space: the body hangs in the tip.
        if (!_tray->getBoundingBox().intersectsRect(bodyRect(body))) continue;
        audio().playEffect("tweezers_on_tray.mp3");
        ++_removed;
        _tweezers->setTexture("HTail_plucker_1.png");
        audio().playEffect("plate_out.mp3");
        _tray->runAction(EaseBackInOut::create(MoveBy::create(kTrayTime, Vec2(-kTrayMove, 0))));
        // Frees the tray for the next body, while kRemoved keeps the delivered one out of both
        // passes.
        _tray->setTag(kInTail);
        body->setTag(kRemoved);
        // The random part spreads the bodies over the tray so they don't all land on one spot.
        const float x = _tray->getContentSize().width / 2 + 50 + float(RandomSource::getInstance().rand() % 120);
        reparent(body, _tray, Vec2(x, 20), body->getLocalZOrder());
    }
}

void Hospital_tail::onTouchEnded(Touch* touch, Event*) {
    audio().stopEffect(_soundId);
    _soundLock = false;
    _touch = convertToNodeSpace(touch->getLocation());
    switch (_tool) {
        case Tweezers: endTweezers(); break;
        case Cotton: endCotton(); break;
        case Bandage: endBandage(); break;
        default: break;
    }
    // Checked after the tool's own end step, so a body let go by this very release is already
    // counted. _swapped lets the icons slide just once, since they move by relative distances.
    if (!_swapped && _removed == kBodies && _dirt[0]->getOpacity() == 0 && _dirt[1]->getOpacity() == 0) {
        _swapped = true;
        for (Sprite* icon : {_cottonIcon, _tweezersIcon})
            icon->runAction(
                Sequence::create(DelayTime::create(kSwapDelay), MoveBy::create(kSwapTime, Vec2(kSwapMove, 0))));
        // With I5Width 0 the roll goes from x = 1403 to 903, into the column the other two icons
        // leave.
        _roll->runAction(Sequence::create(DelayTime::create(kSwapDelay), MoveBy::create(kSwapTime, Vec2(-kSwapMove, 0))));
    }
    _tool = None;
    log("Vec2(%.0f,%.0f)", _touch.x, _touch.y);
}

// The dragged copy flies to the icon and is then parked, while the icon, scaled to 0 since the
// touch began, grows back. Both positions are in this layer's space.
void Hospital_tail::backToIcon(Sprite* dragged, Sprite* icon) {
    dragged->runAction(Sequence::create(MoveTo::create(kBack, icon->getPosition()), Place::create(kParking)));
    icon->runAction(Sequence::create(DelayTime::create(kIconWait), ScaleTo::create(kIconGrow, 1)));
}

// A body still in the tweezers at release falls off the screen, turning once. The tray goes back
// and the body counts, so the treatment can't get stuck on a missed drop.
void Hospital_tail::endTweezers() {
    for (Sprite* body : _bodies) {
        if (body->getTag() != kHeld || _tray->getTag() != kHeld) continue;
        // Let go over the floor: it counts as removed all the same.
        ++_removed;
        _tweezers->setTexture("HTail_plucker_1.png");
        _tray->runAction(EaseBackInOut::create(MoveBy::create(kTrayTime, Vec2(-kTrayMove, 0))));
        audio().playEffect("plate_out.mp3");
        _tray->setTag(kInTail);
        body->setTag(kRemoved);
        // The tip is a child of this layer, so its position can be used without conversion.
        reparent(body, this, _tip->getPosition(), 15);
        body->runAction(Spawn::create(MoveBy::create(kFallTime, Vec2(0, kFall)), RotateBy::create(kFallTime, 360)));
    }
    backToIcon(_tweezers, _tweezersIcon);
    // Parked last, because the loop above reads the tip's position as the start of the fall.
    _tip->setPosition(kParking);
}

void Hospital_tail::endCotton() { backToIcon(_cotton, _cottonIcon); }

void Hospital_tail::endBandage() {
    // Missing the tail costs nothing: the bandage returns and the roll grows back for another try.
    if (!_bandage->getBoundingBox().intersectsRect(_tail->getBoundingBox())) {
        backToIcon(_bandage, _roll);
        return;
    }
    audio().playEffect("tail_bandage.mp3");
    // The slide below takes 0.5 s, so the bandage has been in place for half a second when the
    // completion starts.
    scheduleOnce(schedule_selector(Hospital_tail::viewDone), kDoneAfter);
    // The argument is worked out before the move, while the bandage's position is still in this
    // layer's space.
    reparent(_bandage, _tail, _tail->convertToNodeSpace(convertToWorldSpace(_bandage->getPosition())), 10);
    _bandage->runAction(MoveTo::create(kBandageSlide, kBandageOnTail));
}

void Hospital_tail::StartSound(float) {
    audio().stopEffect(_soundId);
    _soundLock = false;
}

// The guard comes first so that a second call can't repeat the ad, the stars or the removal.
void Hospital_tail::viewDone(float) {
    if (!beginCompletion()) return;
    showCompletionAd();
    addStarCollection(Vec2(512, 384));
    markCured();
    PlayExpressionSound = false;
    removeAfterDelay();
}
