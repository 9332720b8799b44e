/*
 * Runs the fever treatment as a drag-and-drop chain. A touch on a tray icon selects its tool; each
 * move then puts the large picture under the finger and the small invisible _tip at the working
 * point, and the tool's handler checks whether it has reached its goal. The thermometer and the
 * ice bag switch touches off and leave the rest to a one-shot callback, which parks the tool and
 * sets its flag in _done. A tray can be used only while its layer stands at x 0. When update()
 * finds all the flags set, the completion follows a second later.
 */
#include "hospital/FeverView.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/ui/ProgressActions.h"
#include "engine/ui/ProgressTimer.h"
#include "home/CatActor.h"
#include "hospital/InjuryKind.h"

using namespace eng;

namespace {

// Rows of the table below are indexed by tool number less one, so their order must match the Tool
// enum in FeverView. iconAt is unscaled; init() applies the screen scale.
struct Tool {
    const char* icon;
    const char* dragged;
    Vec2 iconAt;
};
const Tool kToolTable[FeverView::kTools] = {
    {"thermometer_dis.png", "thermometer.png", {918.908f, 565}},
    {"ice_bag_dis.png", "ice_bag.png", {917.344f, 413}},
    {"pills_1_dis.png", "pills_1_dis.png", {922.661f, 223}},
    {"pills_2_dis.png", "pills_2_dis.png", {922.661f, 223}},
    {"pills_3_dis.png", "pills_3_dis.png", {922.661f, 223}},
    {"cream_dis.png", "cream.png", {923.748f, 539}},
    {"maginifying_glass_dis.png", "maginifying_glass_dis.png", {917, 373}},
};
const Vec2 kWoundTable[FeverView::kWounds] = {
    {618.577f, 223.034f}, {278.306f, 209.124f}, {435.984f, 487.058f}, {184.969f, 488.38f},
    {164.329f, 309.272f}, {679.094f, 339.669f}, {534.316f, 591.045f},
};
const Vec2 kVirusPoints[10] = {{398, 650}, {236, 576}, {155, 420}, {245, 224}, {499, 175},
                               {631, 370}, {613, 506}, {362, 473}, {502, 370}, {308, 308}};
// The ice bag leaves the gauge at 75, then the pills take it to 50, 25 and 0. Entry 0 is not read,
// because swallow() counts the pill before it looks here.
const float kPillGauge[] = {100, 50, 25, 0};  // by pills eaten

const Vec2 kBed(373, 368);
const Vec2 kCat(352, -153);
const Vec2 kForehead(413.973f, 565);
const Vec2 kMouth(470, 170);
const Vec2 kSmallVirusA(165, 590);
const Vec2 kSmallVirusB(182, 636);
const Vec2 kLaserIcon(702, 136);
const Vec2 kBeamStart(1702, 136);
const Vec2 kThermometerInMouth(634, 156);
const Vec2 kIceBagOnHead(412, 590);
const Vec2 kThermometerTip(-150, 40);
const Vec2 kCreamTip(-105, 60);
const Vec2 kLaserTip(-130, 120);
constexpr float kTrayX = 904;
constexpr float kBottleX = 922;
constexpr float kBottleY = 223;
// Tools on a layer that is not at x 0 are dead to touch, so this also keeps the second tray locked
// until swallow() slides it to 0.
constexpr float kLayer2Away = 555555;
constexpr float kAway = 5555;
constexpr int kToolZ = 100;
constexpr int kPillZ = 99;
constexpr uint8_t kCreamStep = 5;
// With steps of 5, a wound at 255 is down to 10 after 49 touch moves and is cleared by the 50th,
// since 10 is below 11. Clearing it early also keeps the uint8_t subtraction from wrapping.
constexpr uint8_t kCreamLast = 11;
constexpr int kLaserHits = 99;  // destroyed on the hit after this many
constexpr float kBackgroundStretch = 1.2f;
const char* const kStill = "fever_still_1";

AudioEngine& audio() { return AudioEngine::getInstance(); }

Animation* frames(const char* pattern, int last) {
    Animation* animation = Animation::create();
    for (int n = 1; n <= last; ++n) animation->addSpriteFrameWithFile(numberedName(pattern, n));
    animation->setDelayPerUnit(0.1f);
    return animation;
}

// Parsed once for every fever visit of the run.
SkeletonCache& catCache() {
    static SkeletonCache cache;
    return cache;
}

}  // namespace

// Finds the point of the dragged picture that does the work, as an offset from the finger. At
// scale 1 a touch at (620, 130) puts the thermometer's tip at (470, 170), the centre of the mouth
// target. The cream's offset is not scaled, and the other tools work right at the finger.
Vec2 FeverView::tipFor(int tool, const Vec2& t) const {
    switch (tool) {
        case Thermometer: return Vec2(t.x + kThermometerTip.x * _sx, t.y + kThermometerTip.y * _sy);
        case Cream: return t + kCreamTip;
        default: return t;
    }
}

Vec2 FeverView::laserTipFor(const Vec2& t) { return t + kLaserTip; }

bool FeverView::init() {
    if (!Layer::init()) return false;
    const Size win = measureWindow();
    const Vec2 centre(win.width / 2, win.height / 2);
    const float inset = 2 * I5Width;

    listenTouches(this, /*swallow=*/false);
    whichInjary = InjuryKind::kFever;

    _background = picture(this, "hospital_tail_bg-01.jpg", centre);
    if (isIphone) _background->setScaleX(kBackgroundStretch);
    addHomeButton();
    picture(this, "bed.png", at(kBed.x, kBed.y));

    SkeletonDataHolder* holder = catCache().get("CatName");
    if (!holder) {
        holder = CatActor::LoadSkeleton("hospital.json", "hospital.atlas");
        catCache().insert("CatName", holder);
    }
    _cat = SkeletonAnimation::createWithHolder(holder);
    CatActor::SetCatSkin(_cat, WhichCat);
    _cat->setToSetupPose();
    _cat->setAnimation(0, kStill, true);
    _cat->setPosition(kCat);
    _cat->setScale(_sx, _sy);
    addChild(_cat);

    _forehead = picture(this, "ice_bag_wound.png", at(kForehead.x, kForehead.y));
    for (int n = 0; n < kWounds; ++n) _wounds[n] = picture(this, "cream_wound_6.png", at(kWoundTable[n].x, kWoundTable[n].y));
    _tray = picture(this, "tray.png", Vec2(kTrayX + inset * _sx, 384 * _sy));

    // Both layers must exist before the icon loop below, because layerOf() hands them out as
    // parents: tools 1 to 5 go on the first, 6 and 7 on the second.
    _layer1 = Layer::create();
    _layer1->setPosition(Vec2::ZERO);
    addChild(_layer1);
    _layer2 = Layer::create();
    _layer2->setPosition(Vec2(kLayer2Away, 0));
    addChild(_layer2);
    const Vec2 bottle(kBottleX + inset * _sx, kBottleY * _sy);
    picture(_layer1, "pill_bottle_back_dis.png", bottle);
    for (int n = 0; n < kTools; ++n) {
        const Vec2& p = kToolTable[n].iconAt;
        _icons[n] = createSprite(layerOf(n + 1), kToolTable[n].icon, Vec2(p.x * _sx + inset, p.y * _sy), 0, 0);
        _icons[n]->setScale(_sx);
    }
    // The bottle covers the three pills, which lie on top of each other.
    picture(_layer1, "pill_bottle_front_dis.png", bottle);
    _cap = picture(_layer1, "pill_bottle_cap_dis.png", bottle);

    _smallVirus[0] = createSprite(this, "virus.png", kSmallVirusA, 0, 0);
    _smallVirus[1] = createSprite(this, "virus.png", kSmallVirusB, 0, 0);
    for (Sprite* v : _smallVirus) {
        v->setScale(0.3f * _sx);
        v->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1, Vec2(0, -5)), MoveBy::create(1, Vec2(0, 5)))));
    }
    for (int n = 0; n < kTools; ++n) _dragged[n] = picture(this, kToolTable[n].dragged, kParking);
    // Kept invisible: the cap picture only lends its size to the target that the thermometer and
    // the pills must touch.
    _mouth = picture(this, "pill_bottle_cap_dis.png", at(kMouth.x, kMouth.y));
    _mouth->setVisible(false);
    // One hit box shared by the thermometer, ice bag, cream, magnifier and laser, moved to the
    // working point on each touch move. The pills are tested with their own picture instead.
    _tip = createSprite(this, "pill_bottle_cap_dis.png", kParking, 0, 0);
    _tip->setScale(0.5f * _sx);
    _tip->setVisible(false);

    const Vec2 gauge(101 * _sx - inset, 384 * _sy);
    _gaugeBack = createSprite(this, "thermometer_back.png", gauge, 0, 0);
    _gauge = ProgressTimer::create(Sprite::create("thermometer_center.png"));
    _gauge->setType(ProgressTimer::Type::BAR);
    // A midpoint at the bottom and a change rate of 1 in y alone make the bar fill upwards.
    _gauge->setMidpoint(Vec2(0, 0));
    _gauge->setBarChangeRate(Vec2(0, 1));
    _gauge->setPercentage(0);
    _gauge->setPosition(gauge);
    addChild(_gauge);
    _gaugeFront = createSprite(this, "thermometer_front.png", gauge, 0, 0);
    for (Node* part : {static_cast<Node*>(_gaugeBack), static_cast<Node*>(_gauge), static_cast<Node*>(_gaugeFront)})
        part->setScale(0);

    _closeUp = createSprite(this, "magnifying.png", centre, 0, 0);
    _closeUp->setScale(_sx);
    _closeUp->setVisible(false);

    // Each virus starts at a random point and loops through six random legs of 4 to 6 s. It moves
    // from now on, even while it is still hidden.
    for (Sprite*& v : _viruses) {
        const Vec2& start = kVirusPoints[random(1, 10) - 1];
        v = createSprite(this, "virus.png", start, 1, 0);
        v->setScale(_sx);
        v->setVisible(false);
        std::vector<FiniteTimeAction*> wander;
        for (int m = 0; m < 6; ++m) {
            const Vec2& to = kVirusPoints[random(1, 10) - 1];
            wander.push_back(MoveTo::create(float(random(4, 6)), to));
        }
        v->runAction(RepeatForever::create(Sequence::create(wander)));
    }

    _laserIcon = createSprite(this, "lasser_dis.png", kLaserIcon, 0, 0);
    _laserIcon->setScale(_sx);
    _laserIcon->setVisible(false);
    _beam = createSprite(this, "lasser_1.png", kBeamStart, 0, 0);
    _beam->setScale(_sx);
    Animation* beam = frames("lasser_%d.png", 2);
    _beam->runAction(RepeatForever::create(Animate::create(beam)));

    scheduleUpdate();
    return true;
}

// Selects at most one tray tool, the first in number order whose icon is hit. The three pills
// share one position, so the lowest one still lying there is taken first; an eaten pill's icon
// ends up parked elsewhere.
bool FeverView::onTouchBegan(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    // _magnifierUsed closes the tray while the close-up is open; fire() clears it after the last
    // virus.
    for (int n = 1; n <= kTools && !_magnifierUsed; ++n) {
        Layer* layer = layerOf(n);
        Sprite* icon = _icons[n - 1];
        // A layer away from x 0 is off stage or still sliding, so its tools can't be picked.
        if (layer->getPositionX() != 0 || icon->getOpacity() != 255) continue;
        if (!icon->getBoundingBox().containsPoint(layer->convertToNodeSpace(touch->getLocation()))) continue;
        _selected[n] = true;
        audio().playEffect("btn.mp3");
        break;
    }
    // The laser icon's visibility plays no part.
    if (_laserIcon->getBoundingBox().containsPoint(_touch) && _layer2->getPositionX() == 0) _laserSelected = true;
    return true;
}

void FeverView::onTouchMoved(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    if (_laserSelected) fire();
    for (int n = 1; n <= kTools; ++n) {
        if (!_selected[n]) continue;
        Sprite* dragged = _dragged[n - 1];
        dragged->setLocalZOrder(kToolZ);
        // Checked again here, as the tray may slide off while a tool is still held.
        if (layerOf(n)->getPositionX() != 0) continue;
        _icons[n - 1]->setVisible(false);
        dragged->setPosition(_touch);
        _tip->setPosition(tipFor(n, _touch));
        switch (n) {
            case Thermometer: measure(); break;
            case IceBag: cool(); break;
            case Pill1:
            case Pill2:
            case Pill3: swallow(n); break;
            case Cream: spread(); break;
            case Magnifier: magnify(); break;
        }
    }
}

void FeverView::fire() {
    _beam->setPosition(_touch);
    _tip->setPosition(laserTipFor(_touch));
    _laserIcon->setVisible(false);
    for (int n = 0; n < kViruses; ++n) {
        Sprite* v = _viruses[n];
        // Opacity 255 marks a live virus. A destroyed one drops to 254, which the eye can't tell
        // apart but which keeps it from being hit or counted again.
        if (!meets(v, _tip) || v->getOpacity() != 255) continue;
        ++_virusHits[n];
        v->runAction(Repeat::create(
            Sequence::create(ScaleTo::create(0.1f, 0.9f * _sx, _sy), ScaleTo::create(0.1f, _sx, _sy)), 5));
        // The sound can start again only after StartSound() or a lifted finger frees the lock.
        // Without it each touch move on a virus would start another copy.
        if (!_soundLock) {
            _soundId = audio().playEffect("laser.mp3");
            _soundLock = true;
            scheduleOnce(schedule_selector(FeverView::StartSound), 0.16f);
        }
        // The 99th hit still stops here; the 100th goes on to the blast.
        if (_virusHits[n] <= kLaserHits) continue;
        audio().playEffect("bacteria_blast (1).mp3");
        ++_destroyed;
        // Ends the wandering and any running pulse, so the blast plays on the spot where the virus
        // was hit.
        v->stopAllActions();
        v->setOpacity(254);
        v->runAction(Sequence::create(Animate::create(frames("v_blast_%d.png", 9)), Hide::create()));
    }
    if (_destroyed <= 3 || _done[LaserDone]) return;
    // Dropping the selection keeps onTouchEnded() from parking the beam and showing the icon again
    // while both slide off. Clearing _magnifierUsed opens the tray again, in case the cream is
    // still to be used.
    _laserSelected = false;
    _magnifierUsed = false;
    _closeUp->runAction(Sequence::create(DelayTime::create(1), MoveBy::create(1, Vec2(-1200, 0))));
    for (Sprite* s : {_laserIcon, _beam})
        s->runAction(Sequence::create(DelayTime::create(1), MoveBy::create(1, Vec2(1200, 0))));
    _done[LaserDone] = true;
}

void FeverView::moveGauge(float seconds, float percent) { _gauge->runAction(ProgressTo::create(seconds, percent)); }

// Reads the fever when the tip reaches the mouth. After the first reading it only plays a short
// reaction, so the gauge is filled once.
void FeverView::measure() {
    if (!meets(_tip, _mouth)) return;
    if (_done[ThermometerDone]) {
        _cat->setAnimation(0, "fever_still_2", false);
        _cat->addAnimation(0, kStill, true, 0);
        return;
    }
    audio().playEffect("thermometer_in.mp3");
    audio().playEffect("thermometer_up.mp3");
    // With the selection cleared, onTouchEnded() leaves the thermometer in the mouth until
    // ThermometerUseOver() parks it.
    _selected[Thermometer] = false;
    // Nothing reacts while the fever is read.
    Touch_Disable();
    _dragged[Thermometer - 1]->setPosition(kThermometerInMouth);
    _cat->setAnimation(0, "fever_thermomiter_2", true);
    for (Node* part : {static_cast<Node*>(_gaugeBack), static_cast<Node*>(_gauge), static_cast<Node*>(_gaugeFront)})
        part->runAction(EaseBackOut::create(ScaleTo::create(0.5f, _sx)));
    _gauge->runAction(Sequence::create(DelayTime::create(0.5f), ProgressTo::create(3, 100)));
    scheduleOnce(schedule_selector(FeverView::ThermometerUseOver), 3);
}

void FeverView::cool() {
    // Needs the fever to have been read. The fade started below takes the forehead mark to 0, so
    // the bag works only once.
    if (!meets(_tip, _forehead) || _forehead->getOpacity() <= 200 || !_done[ThermometerDone]) return;
    audio().playEffect("ice_bag.mp3");
    audio().playEffect("thermometer_down (1).mp3");
    _forehead->runAction(FadeTo::create(0.5f, 0));
    _selected[IceBag] = false;
    Touch_Disable();
    _dragged[IceBag - 1]->setPosition(kIceBagOnHead);
    scheduleOnce(schedule_selector(FeverView::IceBagUseOver), 2);
    moveGauge(2, 75);
}

void FeverView::swallow(int pill) {
    Sprite* dragged = _dragged[pill - 1];
    if (pill == Pill1) dragged->setLocalZOrder(kPillZ);
    Sprite* icon = _icons[pill - 1];
    if (!meets(dragged, _mouth) || icon->getOpacity() <= 200) return;
    // The first pill counts only after the ice bag step, whose end also takes the cap off the
    // bottle.
    if (pill == Pill1 && !_done[IceBagDone]) return;
    audio().playEffect("tab_eat.mp3");
    ++_pillsEaten;
    // The shrunken icon is parked to uncover the next pill for onTouchBegan().
    icon->runAction(Sequence::create(ScaleTo::create(1, 0), Place::create(kParking)));
    dragged->runAction(ScaleTo::create(1, 0));
    _selected[pill] = false;
    _cat->setAnimation(0, "fever_thermomiter_1", true);
    dragged->setPosition(_mouth->getPosition() + Vec2(0, 40 * _sy));
    // Ends 0.2 s before the gauge slides away after the third pill. min() keeps the index inside
    // the table.
    moveGauge(0.8f, kPillGauge[std::min(_pillsEaten, 3)]);
    scheduleOnce(schedule_selector(FeverView::ChangeAnimation), 1);
    if (_pillsEaten != 3) return;
    // The second tray slides in.
    _layer1->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, Vec2(kAway, 0))));
    for (Node* part : {static_cast<Node*>(_gaugeBack), static_cast<Node*>(_gauge), static_cast<Node*>(_gaugeFront)})
        part->runAction(
            Sequence::create(DelayTime::create(1), EaseBackOut::create(MoveBy::create(0.5f, Vec2(-kAway, 0)))));
    _layer2->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, Vec2::ZERO)));
    _done[PillsDone] = true;
}

// Fades each wound under the cream a little per touch move and scatters a flake that shrinks away
// in 2 s. The step ends only when all wounds, touched in this call or not, are at opacity 0.
void FeverView::spread() {
    bool healed = true;
    for (Sprite* wound : _wounds) {
        if (wound->isVisible() && wound->getOpacity() != 0 && meets(wound, _tip)) {
            const uint8_t o = wound->getOpacity();
            if (o < kCreamLast) {
                wound->setOpacity(0);
            } else {
                if (!_soundLock) {
                    _soundId = audio().playEffect("paste.mp3");
                    _soundLock = true;
                    scheduleOnce(schedule_selector(FeverView::StartSound), 1.96f);
                }
                wound->setOpacity(o - kCreamStep);
                const Vec2 flakeAt = wound->getPosition() + Vec2(float(random(-5, 10)), float(random(-5, 10)));
                Sprite* flake = createSprite(this, "f_cream_particle.png", flakeAt, 0, 0);
                flake->setScale(1.5f * _sx);
                flake->runAction(
                    RepeatForever::create(Sequence::create(RotateBy::create(1, -15), RotateBy::create(1, 15))));
                flake->runAction(Sequence::create(ScaleTo::create(2, 0), RemoveSelf::create()));
            }
        }
        healed = healed && wound->getOpacity() == 0;
    }
    if (!healed) return;
    audio().stopEffect(_soundId);
    _soundLock = false;
    // The cream goes back to the tray by itself. Picked up again later, it is put back on the
    // first move, since the wounds stay healed.
    _selected[Cream] = false;
    _icons[Cream - 1]->setVisible(true);
    park(_dragged[Cream - 1]);
    _done[CreamDone] = true;
}

// Opens the close-up once: the small viruses hidden here are the condition for entering.
void FeverView::magnify() {
    if (!_smallVirus[0]->isVisible() || !meets(_tip, _smallVirus[0])) return;
    _magnifierUsed = true;
    audio().playEffect("magnifying.mp3");
    _selected[Magnifier] = false;
    _icons[Magnifier - 1]->setVisible(true);
    park(_dragged[Magnifier - 1]);
    for (Sprite* v : _smallVirus) v->setVisible(false);
    _closeUp->setVisible(true);
    for (Sprite* v : _viruses) v->setVisible(true);
    _laserIcon->setVisible(true);
    _laserIcon->runAction(EaseBackIn::create(MoveTo::create(1, kLaserIcon)));
}

// Ends whatever the finger was doing. Tools still selected have not finished their step and return
// to the tray; the finished ones have already cleared their own selection.
void FeverView::onTouchEnded(Touch* touch, Event*) {
    _touch = convertToNodeSpace(touch->getLocation());
    audio().stopEffect(_soundId);
    _soundLock = false;
    if (_laserSelected) {
        _laserSelected = false;
        park(_beam);
        park(_tip);
        _laserIcon->setVisible(true);
    }
    for (int n = 1; n <= kTools; ++n) {
        if (!_selected[n]) continue;
        _selected[n] = false;
        _icons[n - 1]->setVisible(true);
        park(_dragged[n - 1]);
    }
    log("Vec2(%2.0f,%2.0f)", _touch.x, _touch.y);
}

void FeverView::StartSound(float) {
    audio().stopEffect(_soundId);
    _soundLock = false;
}

void FeverView::ThermometerUseOver(float) {
    _done[ThermometerDone] = true;
    Touch_Enable();
    _icons[Thermometer - 1]->setVisible(true);
    park(_dragged[Thermometer - 1]);
    park(_tip);
    _selected[Thermometer] = false;
    _cat->setAnimation(0, kStill, true);
}

void FeverView::IceBagUseOver(float) {
    Touch_Enable();
    _icons[IceBag - 1]->setVisible(true);
    park(_dragged[IceBag - 1]);
    park(_tip);
    _selected[IceBag] = false;
    _cap->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, 100 * _sy)), MoveBy::create(0.3f, Vec2(500 * _sx, 0))));
    _done[IceBagDone] = true;
}

void FeverView::ChangeAnimation(float) { _cat->setAnimation(0, kStill, true); }

// Polls the flags each frame, since the cream and the laser may finish in either order.
void FeverView::update(float) {
    for (bool done : _done)
        if (!done) return;
    // Stops the poll first; otherwise each further frame would schedule the completion again.
    unscheduleUpdate();
    scheduleOnce(schedule_selector(FeverView::LevelCompleteParticle), 1);
}

void FeverView::LevelCompleteParticle(float) {
    if (!beginCompletion()) return;
    showCompletionAd();
    audio().playEffect("toilet_flush_exited.mp3");
    addStarCollection(Vec2(512, 384));
    _cat->setAnimation(0, "fever_happy", false);
    _layer2->setPosition(Vec2(kAway, 0));
    _tray->setPosition(Vec2(kAway, 0));
    markCured();
    removeAfterDelay();
}
