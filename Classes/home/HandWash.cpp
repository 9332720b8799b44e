/*
 * Runs a hand-washing scene in which the player drags the cat's paws under a tap until their dirt
 * fades. Node tags hold the state: a touch marks the soap or a paw as held, moves drag whatever is
 * marked, and the end of the touch clears the marks. Each move also starts or stops a timer per
 * paw, depending on whether the paw overlaps the falling water, and that timer fades dirt only
 * while the tap runs. The soap adds sound and bubbles but does not affect the dirt.
 */
#include "home/HandWash.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/core/ListenTouches.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "home/BathRoom.h"

using namespace eng;

namespace {

// Parking spot for the soap particles: they are moved out of sight instead of being stopped or
// hidden.
const Vec2 kFar(100000, 100000);
const Vec2 kSoapHome(829.958f, 643.231f);
constexpr float kSoapBackTime = 0.5f;
constexpr float kStepTime = 0.1f;
// At one step per 0.1 s, the basin takes about 100 steps, or ten seconds of running water, to
// fill.
constexpr float kWaterStep = 0.01f;
// Must divide 255. 51 steps of 5 end exactly at 0, after about five seconds; with a step of 10 the
// opacity would go from 5 to 251 by unsigned wrap-around and the dirt would come back.
constexpr uint8_t kDirtStep = 5;
constexpr float kRubLength = 6.41f;
// The background is scaled inside a layer that is itself squeezed, and 1.2 * 0.85 = 1.02, so it
// still spans slightly more than its normal width.
constexpr float kWideScreenBackgroundX = 1.2f;
constexpr float kWideScreenScaleX = 0.85f;

// Each paw keeps to its own band under the basin (open bounds).
constexpr float kPawMinY = -457, kPawMaxY = -157;
// The two x ranges do not overlap, so the paws cannot change sides. The start positions lie inside
// the bands; a paw placed outside could still be dragged back in.
constexpr float kLeftMinX = 100, kLeftMaxX = 400;
constexpr float kRightMinX = 600, kRightMaxX = 925;

// Timers are started and stopped by these keys, so each must stay unique within the layer.
const char* const kWaterKey = "scaleWater";
const char* const kLeftKey = "HandWash1";
const char* const kRightKey = "HandWash2";
const char* const kRubKey = "StartSound";

// A null node or an empty box counts as a miss. The box is in the parent's space, so this suits
// only direct children of the layer, whose space touchPoint shares.
bool hits(const Node* node, const Vec2& p) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}
bool meet(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace

Scene* HandWash::createScene() { return makeScene<HandWash>(); }

bool HandWash::init() {
    if (!Layer::init()) return false;
    // Without swallowing, touches handled here still go on to other listeners.
    listenTouches(this, /*swallow=*/false);

    background = createSprite(this, "hw_bg.png", Vec2(512, 384), 0, 0);
    sink = createSprite(this, "hw_sink.png", Vec2(509.497f, 386.72f), 0, 1);
    basinWater = createSprite(this, "hw_water.png", Vec2(507.029f, 353.345f), 0, 2);
    basinWater->setScale(0);
    mug = createSprite(this, "hw_mug.png", Vec2(242.709f, 631.889f), 0, 3);
    const Size& mugSize = mug->getContentSize();
    brush = createSprite(mug, "hw_brush.png", Vec2(mugSize.width / 2, mugSize.height / 2), 0, 0);
    tap = createSprite(this, "hw_pipe_top.png", Vec2(511.666f, 608.356f), kTapOff, 7);

    // Art exists here for cats 1 to 11; any other number is logged and falls back to cat 1, so the
    // file names below stay within the set.
    if (WhichCat < 1 || WhichCat > 11) log("HandWash: no paws of cat %d; cat 1's are shown", WhichCat);
    const int cat = WhichCat >= 1 && WhichCat <= 11 ? WhichCat : 1;
    char leftName[32], rightName[32];
    std::snprintf(leftName, sizeof leftName, "hw_cat_%d_arm_left.png", cat);
    std::snprintf(rightName, sizeof rightName, "hw_cat_%d_arm_right.png", cat);
    leftPaw = createSprite(this, leftName, Vec2(296.418f, -229.956f), Vec2(0.5f, 0), 0, 4);
    // Being a child of the paw, the dirt follows it through every drag and needs no moving of its
    // own.
    leftDirt = createSprite(leftPaw, "hw_dirt_arm_left.png", Vec2(168, 357), 0, 4);
    rightPaw = createSprite(this, rightName, Vec2(725.582f, -229.956f), Vec2(0.5f, 0), 0, 4);
    rightDirt = createSprite(rightPaw, "hw_dirt_arm_right.png", Vec2(174, 359), 0, 4);
    leftDirt->setOpacity(255);
    rightDirt->setOpacity(255);

    soap = createSprite(this, "hw_soap.png", kSoapHome, 0, 10);
    soapParticle = AddParticle(this, "SoapPartical.plist", kFar, false, false, 5);

    splash = createSprite(this, "hw_splash_1.png", Vec2(508, 424), 10, 6);
    splash->setVisible(false);
    Animation* falling = Animation::create();
    falling->addSpriteFrameWithFile("hw_splash_1.png");
    falling->addSpriteFrameWithFile("hw_splash_2.png");
    falling->setDelayPerUnit(kStepTime);
    // The two frames loop from the start, even while the splash is hidden; the tap only switches
    // its visibility.
    splash->runAction(RepeatForever::create(Animate::create(falling)));
    waterParticle = AddParticle(this, "HandWashWaterPartical.plist", Vec2(508, 404), false, false, 5);
    if (waterParticle) waterParticle->setVisible(false);

    homeButton = MenuItemImage::create("btn_home.png", "btn_home.png", [this](Ref* s) { buttonAction(s); });
    homeButton->setPosition(Vec2(56.5f - 2 * I5Width, 726.804f));
    homeButton->setTag(0);
    homeMenu = Menu::createWithItem(homeButton);
    homeMenu->setPosition(Vec2::ZERO);
    addChild(homeMenu, 100);

    if (isIphone) {
        // Touches need no correction for this scaling, since convertTouch maps them back into the
        // layer's own space.
        background->setScaleX(kWideScreenBackgroundX);
        setScaleX(kWideScreenScaleX);
    }
    return true;
}

void HandWash::convertTouch(Touch* touch) { touchPoint = convertToNodeSpace(touch->getLocation()); }

// The first hit wins, so one touch grabs one thing: soap lying over a paw is taken before the paw,
// and the right paw before the left. A touch on nothing is claimed as well.
bool HandWash::onTouchBegan(Touch* touch, Event*) {
    convertTouch(touch);
    if (hits(mug, touchPoint)) {
        // Taps are ignored until the one-second spin is over, so turns do not pile up.
        if (mug->getNumberOfRunningActions() == 0) {
            audio().playEffect("brush_touch.mp3");
            const bool odd = RandomSource::getInstance().rand() % 2 != 0;
            mug->runAction(RotateBy::create(1.0f, odd ? -600.0f : 600.0f));
        }
    } else if (hits(tap, touchPoint)) {
        toggleTap();
    } else if (hits(soap, touchPoint)) {
        // Soap still gliding home cannot be grabbed, otherwise its MoveTo would pull against the
        // finger.
        if (soap->getNumberOfRunningActions() == 0) {
            audio().playEffect("btn.mp3");
            soap->setTag(kHeld);
        }
    } else if (hits(rightPaw, touchPoint)) {
        rightPaw->setTag(kHeld);
        // Keeps the paw from jumping to the finger. With the paw at (725, -230) and the touch at
        // (700, 100) the offset is (25, -330); moving the finger to (720, 110) puts the paw at
        // (745, -220).
        grabOffset = rightPaw->getPosition() - touchPoint;
    } else if (hits(leftPaw, touchPoint)) {
        leftPaw->setTag(kHeld);
        grabOffset = leftPaw->getPosition() - touchPoint;
    }
    return true;
}

void HandWash::toggleTap() {
    if (tap->getTag() == kTapOff) {
        // The sound loops, so its id is kept for stopping it when the tap closes or the screen is
        // left.
        waterSoundId = audio().playEffect("sink_water.mp3", true);
        tap->setTag(kTapRunning);
        splash->setVisible(true);
        if (waterParticle) waterParticle->setVisible(true);
        schedule([this](float) { scaleWater(); }, kStepTime, kWaterKey);
        return;
    }
    audio().stopEffect(waterSoundId);
    tap->setTag(kTapOff);
    splash->setVisible(false);
    if (waterParticle) waterParticle->setVisible(false);
    // Closing the tap only pauses the filling; the next opening continues from the scale reached
    // so far.
    unschedule(kWaterKey);
}

// Once the basin is full the timer removes itself. Opening the tap again then costs one tick that
// changes nothing.
void HandWash::scaleWater() {
    // The basin keeps what it has; it never drains.
    if (basinWater->getScale() < 1) basinWater->setScale(basinWater->getScale() + kWaterStep);
    else unschedule(kWaterKey);
}

void HandWash::onTouchMoved(Touch* touch, Event*) {
    convertTouch(touch);
    if (soap->getTag() == kHeld) {
        soap->setPosition(touchPoint);
        if (meet(soap, leftPaw) || meet(soap, rightPaw)) {
            if (soapParticle) soapParticle->setPosition(touchPoint);
            // Moves arrive many times a second; the flag keeps them from stacking copies of the
            // sound. StartSound clears it after 6.41 seconds, and the next move over a paw plays
            // the sound again.
            if (!isRubSoundPlaying) {
                isRubSoundPlaying = true;
                rubSoundId = audio().playEffect("hand_rub.mp3");
                scheduleOnce([this](float dt) { StartSound(dt); }, kRubLength, kRubKey);
            }
        } else if (soapParticle) {
            soapParticle->setPosition(kFar);
        }
    }
    if (leftPaw->getTag() == kHeld) dragPaw(leftPaw, kLeftMinX, kLeftMaxX);
    if (rightPaw->getTag() == kHeld) dragPaw(rightPaw, kRightMinX, kRightMaxX);
    // Both paws are checked on every move, whatever is being dragged.
    washWhileUnder(leftPaw, isLeftWashScheduled, kLeftKey, &HandWash::HandWash1);
    washWhileUnder(rightPaw, isRightWashScheduled, kRightKey, &HandWash::HandWash2);
}

void HandWash::dragPaw(Sprite* paw, float minX, float maxX) {
    const Vec2 to = touchPoint + grabOffset;
    // Outside the band the paw stays where it is rather than sliding along the edge.
    if (to.y > kPawMinY && to.y < kPawMaxY && to.x > minX && to.x < maxX) paw->setPosition(to);
}

// The flag mirrors the timer, so schedule is called once on entering the water and not on every
// move within it. Overlap is tested only on moves, so a paw let go under the water keeps its timer
// and goes on washing.
void HandWash::washWhileUnder(Sprite* paw, bool& scheduled, const char* key, void (HandWash::*step)()) {
    // The falling water's box counts whether the tap runs or not; the step itself asks.
    if (meet(paw, splash)) {
        if (scheduled) return;
        scheduled = true;
        schedule([this, step](float) { (this->*step)(); }, kStepTime, key);
        return;
    }
    scheduled = false;
    unschedule(key);
}

void HandWash::fade(Sprite* dirt) {
    // The zero test comes before the subtraction and stops the unsigned value from wrapping.
    if (dirt->getOpacity() == 0 || tap->getTag() != kTapRunning) return;
    dirt->setOpacity(static_cast<uint8_t>(dirt->getOpacity() - kDirtStep));
}

void HandWash::HandWash1() { fade(leftDirt); }
void HandWash::HandWash2() { fade(rightDirt); }

// Ends a rub segment, despite the name: it stops the sound and lets onTouchMoved begin another.
void HandWash::StartSound(float) {
    audio().stopEffect(rubSoundId);
    isRubSoundPlaying = false;
}

void HandWash::onTouchEnded(Touch* touch, Event*) {
    convertTouch(touch);
    log("%ld,%ld", std::lround(touchPoint.x), std::lround(touchPoint.y));
    audio().stopEffect(rubSoundId);
    isRubSoundPlaying = false;
    if (soap->getTag() == kHeld) {
        soap->runAction(MoveTo::create(kSoapBackTime, kSoapHome));
        // The tag is cleared while the soap is still on its half-second way home; the running
        // action is what blocks a new grab meanwhile.
        soap->setTag(0);
        if (soapParticle) soapParticle->setPosition(kFar);
    }
    // The paws stay where they were dropped; only the soap returns.
    leftPaw->setTag(0);
    rightPaw->setTag(0);
}

void HandWash::buttonAction(Ref*) {
    audio().stopEffect(rubSoundId);
    isRubSoundPlaying = false;
    // The looping water sound is played by the shared audio engine, not by this layer, so it is
    // stopped before the scene is replaced.
    audio().stopEffect(waterSoundId);
    ScaleInOutEffectOnce(homeButton);
    Director::getInstance()->replaceScene(BathRoom::createScene());
}
