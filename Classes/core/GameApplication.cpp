#include "core/GameApplication.h"

#include "engine/Engine.h"
#include "engine/core/Scene.h"

using namespace eng;

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("Zintarobelle"));
    Size frame = director->getOpenGLView()->getFrameSize();
    if (frame.width > frame.height)
        director->getOpenGLView()->setDesignResolutionSize(1024, 768);
    else
        director->getOpenGLView()->setDesignResolutionSize(768, 1024);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(Scene::create());
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
