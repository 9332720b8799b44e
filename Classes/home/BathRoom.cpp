#include "home/BathRoom.h"

#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

using namespace eng;

Scene* BathRoom::createScene() {
    Scene* scene = Scene::create();
    if (BathRoom* layer = BathRoom::create()) scene->addChild(layer);
    return scene;
}

bool BathRoom::init() {
    if (!Layer::init()) return false;
    // Before the panel: it disables the button of the screen it is built on.
    WhichLavel = 1;
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, 1000);
    return true;
}

void BathRoom::addBottles() {}
void BathRoom::SetCatSkin(int) {}
void BathRoom::SetTop(int) {}
void BathRoom::SetPupils(int) {}
