#include "core/SplashScreen.h"

#include "core/GameHelpers.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "town/LavelScreen.h"

using namespace eng;

Scene* SplashScreen::createScene() {
    Scene* scene = Scene::create();
    if (SplashScreen* layer = SplashScreen::create()) scene->addChild(layer);
    return scene;
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    // The wide copy fills the sides, the narrow one sits over it.
    createSprite(this, "Default-Landscape~ipad.png", centre, 0, 0)->setScaleX(1.25f);
    createSprite(this, "Default-Landscape~ipad.png", centre, 0, 0)->setScaleX(0.85f);
    scheduleOnce(schedule_selector(SplashScreen::Navigation), 1.0f);
    return true;
}

void SplashScreen::Navigation(float) { Director::getInstance()->replaceScene(LavelScreen::createScene()); }
