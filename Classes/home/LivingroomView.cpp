#include "home/LivingroomView.h"

#include "engine/core/Scene.h"

#include "core/GameGlobals.h"
#include "core/SettingPanal.h"

using namespace eng;

Scene* LivingroomView::createScene() {
    Scene* scene = Scene::create();
    if (LivingroomView* layer = LivingroomView::create()) scene->addChild(layer);
    return scene;
}

bool LivingroomView::init() {
    if (!Layer::init()) return false;
    // Before the panel: it disables the button of the screen it is built on.
    WhichLavel = 3;
    statusPanel = SettingPanal::create();
    if (statusPanel) addChild(statusPanel, 1000);
    return true;
}

void LivingroomView::SetCatSkin(int) {}
void LivingroomView::SetTop(int) {}
void LivingroomView::SetPupils(int) {}
