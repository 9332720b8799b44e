#include "home/BedRoomView.h"

#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

using namespace eng;

Scene* BedRoomView::createScene() {
    Scene* scene = Scene::create();
    if (BedRoomView* layer = BedRoomView::create()) scene->addChild(layer);
    return scene;
}

bool BedRoomView::init() {
    if (!Layer::init()) return false;
    // Before the panel: it disables the button of the screen it is built on.
    WhichLavel = 4;
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, 1000);
    return true;
}

void BedRoomView::SetCatSkin(int) {}
void BedRoomView::SetTop(int) {}
void BedRoomView::SetPupils(int) {}
