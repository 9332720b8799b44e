/*
 * Draws the launch picture twice at the window's centre and arms a timer in init; when it fires,
 * Navigation replaces this scene with the one Screens builds for LavelScreen.
 */
#include "core/SplashScreen.h"

#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "core/Screens.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

using namespace eng;

Scene* SplashScreen::createScene() { return makeScene<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    // The wide copy fills the sides, the narrow one sits over it.
    createSprite(this, "Default-Landscape~ipad.png", centre, 0, 0)->setScaleX(1.25f);
    createSprite(this, "Default-Landscape~ipad.png", centre, 0, 0)->setScaleX(0.85f);
    // One-shot, so the scene change is asked for once and not every second.
    scheduleOnce(schedule_selector(SplashScreen::Navigation), 1.0f);
    return true;
}

void SplashScreen::Navigation(float) { Director::getInstance()->replaceScene(Screens::createScene(ScreenKind::LavelScreen)); }
