/*
 * Builds a layer of five page pictures, three buttons and an animated cat, placed in 1024 by 768
 * design units that _scale stretches to the window. The page in view is kept in the global
 * CountTutorial: turn changes it, update reads it to dim the arrow buttons, and onTouchBegan reads
 * it to refuse a turn past either end. A turn slides two pages at once, and sliding holds off the
 * next one until no page or arrow has a running action. Closing sets _closing, after which touches
 * do nothing, and removes the layer a moment later.
 */
#include "core/TutorialScreen.h"

#include <cstdio>

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/core/ListenTouches.h"
#include "engine/core/Touch.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

namespace {
constexpr float kPageShift = 3000.0f;
constexpr float kSlideTime = 0.2f;
constexpr uint8_t kDimmed = 150;
}  // namespace

Scene* TutorialScreen::createScene() { return makeScene<TutorialScreen>(); }

Sprite* TutorialScreen::add(const char* file, const Vec2& designPosition, int z) {
    Sprite* s = createSprite(this, file, at(designPosition.x, designPosition.y), 0, z);
    s->setScale(_scale.x, _scale.y);
    return s;
}

bool TutorialScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // Must be set before the first add or at call, since both multiply by it. A 2048 by 1152
    // window gives (2, 1.5).
    _scale = Vec2(win.width / 1024.0f, win.height / 768.0f);
    // The counter outlives the layer, so it is reset here to match page 1, the one placed in view
    // below.
    CountTutorial = 1;

    add("bg_overlay.png", Vec2(512, 384), 0);
    add("Setting_tutorial_bg.png", Vec2(512, 384), 0);
    for (int i = 0; i < kPages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Setting_tutorial_%d.png", i + 1);
        // Page 1 in view, the rest waiting off the right edge.
        _pages[i] = add(name, Vec2(512 + (i == 0 ? 0 : kPageShift), 400), 0);
    }
    _next = add("btn_next.png", Vec2(900, 90), 0);
    _back = add("btn_back.png", Vec2(124, 90), 0);
    _close = add("fw_indicator_close.png", Vec2(930, 690), 0);

    _cat = SkeletonAnimation::createWithJsonFile("minigame.json", "minigame.atlas");
    _cat->setSkin("c1");
    _cat->setAnimation(0, "12_odd_man_out_still_1", true);
    _cat->setPosition(at(150, 150));
    _cat->setScale(_scale.x, _scale.y);
    addChild(_cat, 1);

    listenTouches(this, /*swallow=*/false);
    scheduleUpdate();
    return true;
}

void TutorialScreen::update(float) {
    _next->setOpacity(CountTutorial >= kPages ? kDimmed : 255);
    _back->setOpacity(CountTutorial <= 1 ? kDimmed : 255);
}

bool TutorialScreen::sliding() const {
    if (_next->getNumberOfRunningActions() || _back->getNumberOfRunningActions()) return true;
    for (Sprite* page : _pages)
        if (page->getNumberOfRunningActions()) return true;
    return false;
}

bool TutorialScreen::onTouchBegan(Touch* touch, Event*) {
    if (_closing) return true;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (_close->getBoundingBox().containsPoint(p)) {
        close();
    } else if (_next->getBoundingBox().containsPoint(p)) {
        // The opacity is the page check: the update dims a button at its end page.
        if (_next->getOpacity() == 255 && CountTutorial < kPages && !sliding()) turn(+1);
    } else if (_back->getBoundingBox().containsPoint(p)) {
        if (_back->getOpacity() == 255 && CountTutorial > 1 && !sliding()) turn(-1);
    }
    return true;
}

void TutorialScreen::onTouchEnded(Touch*, Event*) { log("touch ended"); }

// The caller has checked that the target page exists; the indexes are not checked here. From page
// 2 with +1, current is _pages[1], coming is _pages[2] and CountTutorial ends at 3.
void TutorialScreen::turn(int direction) {
    AudioEngine::getInstance().playEffect("btn.mp3");
    Sprite* current = _pages[CountTutorial - 1];
    Sprite* coming = _pages[CountTutorial - 1 + direction];
    const float shift = kPageShift * _scale.x;
    current->runAction(MoveBy::create(kSlideTime, Vec2(-direction * shift, 0)));
    // The coming page waits on the far side of the direction of travel.
    coming->setPosition(current->getPosition() + Vec2(direction * shift, 0));
    // The caller starts no turn during a slide, so current's position is the resting place. Read
    // in mid-slide, it would leave the coming page off its spot.
    coming->runAction(MoveTo::create(kSlideTime, current->getPosition()));
    CountTutorial += direction;
}

void TutorialScreen::close() {
    _closing = true;
    AudioEngine::getInstance().playEffect("btn.mp3");
    ScaleInOutEffectOnce(_close);
    // The layer stays 0.2 s longer while the button's effect plays; _closing keeps a second tap
    // from queuing another removal.
    runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
}
