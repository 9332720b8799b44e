#include "home/KitchenRoom.h"

#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

using namespace eng;

Scene* KitchenRoom::createScene() {
    Scene* scene = Scene::create();
    if (KitchenRoom* layer = KitchenRoom::create()) scene->addChild(layer);
    return scene;
}

bool KitchenRoom::init() {
    if (!Layer::init()) return false;
    // Before the panel: it disables the button of the screen it is built on.
    WhichLavel = 2;
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, 1000);
    return true;
}

void KitchenRoom::addFruits(int) {}
void KitchenRoom::SetCatSkin(int) {}
void KitchenRoom::SetTop(int) {}
void KitchenRoom::SetPupils(int) {}
