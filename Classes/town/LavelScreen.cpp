#include "town/LavelScreen.h"

#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

using namespace eng;

Scene* LavelScreen::createScene() {
    Scene* scene = Scene::create();
    if (LavelScreen* layer = LavelScreen::create()) scene->addChild(layer);
    return scene;
}

bool LavelScreen::init() {
    if (!Layer::init()) return false;
    setName("lavelScreen");
    // Before the panel: it disables the button of the screen it is built on.
    WhichLavel = 6;
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, 1000);
    return true;
}

void LavelScreen::SetCatSkin(int) {}
void LavelScreen::SetTop(int) {}
void LavelScreen::SetPupils(int) {}
