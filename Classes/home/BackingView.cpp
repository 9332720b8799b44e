/*
 * Runs a three-step baking game in which the tags of flour, water and blender record progress: a
 * tool is usable while its own tag is not kDone and the tool before it is done. A touch picks
 * heldTool, moves drag it, and reaching the bowl starts a scripted pour that locks input until the
 * tool is home. Blending works differently: update runs while the blender is held and shifts the
 * dough pictures' opacity a little each frame the blade is in the bowl. The finished dough or the
 * home button tells the parent kitchen and then removes the layer.
 */
#include "home/BackingView.h"

#include <cmath>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/ImageChange.h"
#include "core/MakeScene.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/KitchenRoom.h"

using namespace eng;

namespace {

const Vec2 kCentre(512, 384);
const Vec2 kTableAt(512, 124.193f);
const Vec2 kFlourHome(215.343f, 558.356f);
const Vec2 kWaterHome(512, 551.508f);
const Vec2 kBlenderHome(794.585f, 533.438f);
const Vec2 kBladeAt(10, 98);  // on the blender
const Vec2 kBowlAt(512, 259.661f);
const Vec2 kPourAt(537, 345);
const Vec2 kFlourDustAt(539, 401);
const Vec2 kBlenderDustAt(505, 313);
const Vec2 kMixAt(510.718f, 274.012f);
const Vec2 kHomeAt(56.5f, 726.804f);  // less twice the wide-screen inset
const Vec2 kFlourPourAt(624, 413);
const Vec2 kWaterPourAt(696, 475);
constexpr float kBowlSide = 60;  // the bowl's catch square, centred on the bowl
// A thin strip, x 410 to 585 and y 345 to 355, that the blade must touch for the dough to advance.
const Rect kBlendingRect(410, 345, 175, 10);

constexpr int kDone = 10;       // a tool's tag once its step is done
constexpr int kHeldZ = 21;
constexpr float kReturn = 0.5f;
constexpr float kTilt = -50;
constexpr float kPourHold = 3;
// Equals the 0.5 s move plus the 0.2 s tilt of a pour, so sound, dust and stream begin once the
// tool is tipped.
constexpr float kSoundDelay = 0.7f;
constexpr float kFlourSound = 5.95f;
constexpr float kBlenderSound = 1.72f;
constexpr uint8_t kFull = 255;
// 30 frames of 0.1 s last 3 s, the same as kPourHold; change them together or the stream and the
// tilt fall out of step.
constexpr int kPourFrames = 30;
constexpr float kFrameTime = 0.1f;
// The largest 32-bit count. At 0.1 s a round the spin would last over 13 years, so in practice it
// ends when it is stopped.
constexpr unsigned kSpinForever = 4294967295u;

bool hasArea(const Rect& r) { return r.size.width > 0 && r.size.height > 0; }
// A box without width or height counts as not hit, whatever point is asked about.
bool hits(const Node* node, const Vec2& p) {
    const Rect box = node->getBoundingBox();
    return hasArea(box) && box.containsPoint(p);
}
bool busy(const Node* node) { return node->getNumberOfRunningActions() > 0; }

// For a bowl at (512, 259.661) this is x 482 to 542 and y 229.661 to 289.661, regardless of the
// picture's size.
Rect bowlRect(const Node* bowl) {
    const Vec2 c = bowl->getPosition();
    return Rect(c.x - kBowlSide / 2, c.y - kBowlSide / 2, kBowlSide, kBowlSide);
}

// Move and turn run side by side, so the tool is upright after 0.1 s and home after 0.5 s. The
// blender needs the turn because picking it up rotates it.
ActionInterval* backHome(const Vec2& home) {
    return Spawn::create(MoveTo::create(kReturn, home), RotateTo::create(0.1f, 0));
}

}  // namespace

Scene* BackingView::createScene() { return makeScene<BackingView>(); }

BackingView::~BackingView() = default;

bool BackingView::init() {
    if (!Layer::init()) return false;

    background = createSprite(this, "bk_bg.png", kCentre, 0, 0);
    table = createSprite(this, "bk_kit_table.png", kTableAt, 0, 1);
    flour = createSprite(this, "bk_flour_1.png", kFlourHome, 0, 21);
    water = createSprite(this, "bk_water_1.png", kWaterHome, 0, 20);
    blender = createSprite(this, "bk_blender_1.png", kBlenderHome, 0, 20);
    // As a child of the blender the marker follows its moves and rotation, and it still supplies a
    // position and size while hidden.
    bladeMarker = createSprite(blender, "bk_blender_dumy.png", kBladeAt, 0, 0);
    bladeMarker->setVisible(false);
    bowlBack = createSprite(this, "bk_bowl_back.png", kBowlAt, 0, 1);
    bowlFront = createSprite(this, "bk_bowl_front.png", kBowlAt, 0, 20);
    pourStream = createSprite(this, "bk_water_pour_1.png", kPourAt, 0, 1);
    pourStream->setVisible(false);
    // The particle pointer may be null, so each later use of either dust is guarded as well.
    flourDust = AddParticle(this, "florPartical.plist", kFlourDustAt, false, false, 20);
    if (flourDust) flourDust->setVisible(false);
    blenderDust = AddParticle(this, "florPartical2.plist", kBlenderDustAt, false, false, 20);
    if (blenderDust) blenderDust->setVisible(false);
    // The dough pictures share z 1 with the bowl's back and lie under the bowl's front at z 20,
    // which makes them look inside the bowl. All start transparent.
    for (int k = 0; k < kMixes; ++k) {
        mixes[k] = createSprite(this, "bk_baking_mix_" + std::to_string(k + 1) + ".png", kMixAt, 0, 1);
        mixes[k]->setOpacity(0);
    }

    homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { buttonAction(s); });
    homeButton->setPosition(Vec2(kHomeAt.x - 2 * I5Width, kHomeAt.y));
    homeButton->setTag(0);
    homeMenu = Menu::createWithItem(homeButton);
    homeMenu->setPosition(Vec2::ZERO);
    addChild(homeMenu, 100);

    // The close-up takes every touch; the kitchen below keeps none.
    listenTouches(this, /*swallow=*/true);
    return true;
}

void BackingView::onExit() {
    // A corner that leaves in the middle of a pour must not keep the app's input.
    if (_inputLocked) Touch_Enable(0);
    Layer::onExit();
}

// Clearing the flag keeps onExit from switching input on a second time. The float is unused and
// gives the method the shape of a timer callback.
void BackingView::Touch_Enable(float) {
    _inputLocked = false;
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void BackingView::Touch_Disable() { Director::getInstance()->getEventDispatcher()->setEnabled(false); }

// Flag and dispatcher have to change together: Touch_Disable alone would leave onExit unaware that
// input must be restored.
void BackingView::lockInput() {
    _inputLocked = true;
    Touch_Disable();
}

void BackingView::stopEffect() {
    AudioEngine::getInstance().stopEffect(effectId);
    isEffectPlaying = false;
}

// ---------------------------------------------------------------- touches

bool BackingView::onTouchBegan(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    AudioEngine& audio = AudioEngine::getInstance();
    // The branches enforce the order flour, water, blender. A tool still moving is busy and cannot
    // be grabbed, and a finished one falls through to the tests after it.
    if (hits(flour, touchPoint) && !busy(flour) && flour->getTag() != kDone) {
        audio.playEffect("btn.mp3");
        heldTool = kFlourTool;
        flour->setLocalZOrder(kHeldZ);
    } else if (hits(water, touchPoint) && !busy(water) && flour->getTag() == kDone && water->getTag() != kDone) {
        audio.playEffect("btn.mp3");
        heldTool = kWaterTool;
        water->setLocalZOrder(kHeldZ);
    } else if (hits(blender, touchPoint) && !busy(blender) && water->getTag() == kDone &&
               blender->getTag() != kDone) {
        audio.playEffect("btn.mp3");
        // update is on just while the blender is held; onTouchEnded and doughDone each switch it
        // off again.
        scheduleUpdate();
        heldTool = kBlenderTool;
        blender->setLocalZOrder(kHeldZ);
        blender->runAction(RotateTo::create(0.2f, -90));
    }
    return true;
}

void BackingView::onTouchMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    const Rect bowl = bowlRect(bowlBack);
    switch (heldTool) {
        case kFlourTool:
            flour->setPosition(touchPoint);
            // The pour starts during the drag, without waiting for the release. It sets the tag
            // and clears heldTool, so later moves neither repeat it nor drag the flour.
            if (flour->getTag() != kDone && flour->getBoundingBox().intersectsRect(bowl)) pourFlour();
            break;
        case kWaterTool:
            water->setPosition(touchPoint);
            if (water->getTag() != kDone && flour->getTag() == kDone && water->getBoundingBox().intersectsRect(bowl))
                pourWater();
            break;
        // No bowl test here: update does it each frame, so blending goes on even when the finger
        // rests.
        case kBlenderTool: blender->setPosition(touchPoint); break;
        default: break;
    }
}

void BackingView::onTouchEnded(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    stopEffect();
    // A pour or the finished dough has already set heldTool to kNoTool, so a release after either
    // adds no second trip home.
    switch (heldTool) {
        case kBlenderTool:
            unscheduleUpdate();
            if (blenderDust) blenderDust->setVisible(false);
            // The spin must be stopped before the return starts. Left running, it would keep the
            // blender busy and impossible to pick up again.
            blender->stopAllActions();
            blender->runAction(backHome(kBlenderHome));
            break;
        case kWaterTool: water->runAction(MoveTo::create(kReturn, kWaterHome)); break;
        case kFlourTool: flour->runAction(MoveTo::create(kReturn, kFlourHome)); break;
        default: break;
    }
    heldTool = kNoTool;
    log("%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
}

// ---------------------------------------------------------------- pours

// Each pour holds all input of the app until the tool is back home (4.4 s).
void BackingView::pourFlour() {
    lockInput();
    scheduleOnce([this](float dt) { backingSound(dt); }, kSoundDelay, "backingSound");
    // 0.5 + 0.2 + 3 + 0.2 + 0.5 gives the 4.4 s, and the callback at the end is what hands input
    // back.
    flour->runAction(Sequence::create(MoveTo::create(kReturn, kFlourPourAt), RotateTo::create(0.2f, kTilt),
                                      DelayTime::create(kPourHold), RotateTo::create(0.2f, 0),
                                      MoveTo::create(kReturn, kFlourHome),
                                      CallFunc::create([this] { Touch_Enable(0); })));
    if (flourDust)
        flourDust->runAction(Sequence::create(DelayTime::create(kSoundDelay), Show::create(),
                                              DelayTime::create(kPourHold), Hide::create()));
    mixes[0]->runAction(Sequence::create(DelayTime::create(0.8f), FadeIn::create(kPourHold)));
    // Marked done at the start of the pour, not at its end, so the bowl test cannot start it
    // twice.
    flour->setTag(kDone);
    heldTool = kNoTool;
}

void BackingView::pourWater() {
    lockInput();
    scheduleOnce([this](float dt) { waterSound(dt); }, kSoundDelay, "waterSound");
    // The picture changes once the tool is tipped and again after the hold, so bk_water_3.png is
    // the one that stays.
    water->runAction(Sequence::create(MoveTo::create(kReturn, kWaterPourAt), RotateTo::create(0.2f, kTilt),
                                      ImageChange::create("bk_water_2.png", 0), DelayTime::create(kPourHold),
                                      ImageChange::create("bk_water_3.png", 0), RotateTo::create(0.2f, 0),
                                      MoveTo::create(kReturn, kWaterHome),
                                      CallFunc::create([this] { Touch_Enable(0); })));
    Animation* stream = Animation::create();
    for (int k = 0; k < kPourFrames; ++k)
        stream->addSpriteFrameWithFile(k % 2 == 0 ? "bk_water_pour_1.png" : "bk_water_pour_2.png");
    stream->setDelayPerUnit(kFrameTime);
    pourStream->runAction(
        Sequence::create(DelayTime::create(kSoundDelay), Show::create(), Animate::create(stream), Hide::create()));
    // The first dough picture fades out while the second fades in, both from 0.8 s to 3.8 s, so
    // the change is over before input returns at 4.4 s.
    mixes[0]->runAction(Sequence::create(DelayTime::create(0.8f), FadeOut::create(kPourHold)));
    mixes[1]->runAction(Sequence::create(DelayTime::create(0.8f), FadeIn::create(kPourHold)));
    water->setTag(kDone);
    heldTool = kNoTool;
}

void BackingView::backingSound(float) {
    if (isEffectPlaying) return;
    isEffectPlaying = true;
    effectId = AudioEngine::getInstance().playEffect("flour.mp3");
    scheduleOnce([this](float dt) { StartSound(dt); }, kFlourSound, "StartSound");
}

// Stores no effect id, so stopEffect does not reach this sound and isEffectPlaying stays as it
// was.
void BackingView::waterSound(float) { AudioEngine::getInstance().playEffect("water.mp3"); }

// Despite its name this stops the current effect. Clearing the flag lets the next update start the
// blender sound again, which repeats it about every 1.72 s.
void BackingView::StartSound(float) { stopEffect(); }

// ---------------------------------------------------------------- blending

void BackingView::update(float) {
    // The marker's position is in the blender's space; converted to world space it can be compared
    // with kBlendingRect.
    const Vec2 blade = blender->convertToWorldSpace(bladeMarker->getPosition());
    log("point=%f,%f", blade.x, blade.y);
    if (flour->getTag() != kDone || water->getTag() != kDone || blender->getTag() == kDone) return;

    const Size marker = bladeMarker->getContentSize();
    // Centred on the blade and not rotated with it. A 20 by 20 marker at (500, 350) covers 490 to
    // 510 by 340 to 360 and meets the strip.
    const Rect bladeRect(blade.x - marker.width / 2, blade.y - marker.height / 2, marker.width, marker.height);
    if (!bladeRect.intersectsRect(kBlendingRect)) {
        stopEffect();
        log("outSide");
        if (blenderDust) blenderDust->setVisible(false);
        // Only the tagged spin is stopped, because the pick-up rotation may still be running and
        // has to finish. The opacities stay, so blending resumes where it left off.
        blender->stopActionByTag(kSpinTag);
        return;
    }
    AudioEngine& audio = AudioEngine::getInstance();
    if (!isEffectPlaying) {
        isEffectPlaying = true;
        effectId = audio.playEffect("blander.mp3");
        scheduleOnce([this](float dt) { StartSound(dt); }, kBlenderSound, "StartSound");
    }
    // Holds the spin back until the pick-up rotation has ended, and afterwards prevents a new spin
    // from being added each frame.
    if (!busy(blender)) {
        Animation* spin = Animation::create();
        spin->addSpriteFrameWithFile("bk_blender_1.png");
        spin->addSpriteFrameWithFile("bk_blender_2.png");
        spin->setDelayPerUnit(0.05f);
        Action* action = Repeat::create(Animate::create(spin), kSpinForever);
        action->setTag(kSpinTag);
        blender->runAction(action);
    }
    // The dust shows before the step, which hides it when the dough is done.
    if (blenderDust) blenderDust->setVisible(true);
    changeTexcherOfMix();
}

void BackingView::changeTexcherOfMix() {
    Sprite* second = mixes[1];
    Sprite* third = mixes[2];
    Sprite* fourth = mixes[3];
    // Fades out one step per call while the third picture rises; the zero test keeps the opacity
    // from going below 0.
    if (second->getOpacity() != 0) second->setOpacity(second->getOpacity() - 1);
    // The flag is needed because the third picture drops to 254 on the first step of phase two,
    // and the opacity test alone would then send it back up.
    if (third->getOpacity() == kFull || isMixPhaseTwo) {
        // Tested before the step, so neither opacity leaves 0 to 255. Starting from 0, the third
        // picture rises for 255 calls, the fourth for 255 more, and call 511 finishes the dough:
        // about 8.5 s at 60 frames a second.
        if (fourth->getOpacity() == kFull) {
            doughDone();
            return;
        }
        isMixPhaseTwo = true;
        third->setOpacity(third->getOpacity() - 1);
        fourth->setOpacity(fourth->getOpacity() + 1);
    } else {
        third->setOpacity(third->getOpacity() + 1);
    }
}

void BackingView::doughDone() {
    PlayExpressionSound = false;
    stopEffect();
    AudioEngine::getInstance().playEffect("baking_complete.mp3");
    if (blenderDust) blenderDust->setVisible(false);
    // The tag stops the blender from being picked up again, and clearing heldTool stops the finger
    // still on the screen from dragging it.
    blender->setTag(kDone);
    heldTool = kNoTool;
    unscheduleUpdate();
    blender->stopAllActions();
    blender->runAction(backHome(kBlenderHome));
    AddParticle(this, "starCollection.plist", kCentre, false, false, 22);
    // The kitchen is found through getParent, so it has to be told before the layer is removed.
    tellKitchen(2);
    // Removal comes after 0.9 s, which leaves room for the blender's 0.5 s trip home.
    runAction(Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.2f), RemoveSelf::create()));
}

void BackingView::tellKitchen(int mode) {
    // With no parent, or a parent that is not a KitchenRoom, as when createScene makes the corner
    // its own scene, the cast gives null and only a log line follows.
    if (auto* kitchen = dynamic_cast<KitchenRoom*>(getParent())) kitchen->changeTable(mode);
    else log("BackingView: not over the kitchen; nothing to tell");
}

// Leaves at whatever stage the dough is, with mode 1 in place of 2, and removes the layer after
// 0.4 + 0.2 = 0.6 s.
void BackingView::buttonAction(Ref* sender) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    PlayExpressionSound = false;
    ScaleInOutEffectOnce(dynamic_cast<Node*>(sender));
    tellKitchen(1);
    runAction(Sequence::create(DelayTime::create(0.4f), FadeOut::create(0.2f), RemoveSelf::create()));
}
