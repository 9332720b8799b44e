#include "home/BathRoom.h"

#include "core/MakeScene.h"

eng::Scene* BathRoom::createScene() { return makeScene<BathRoom>(); }

void BathRoom::addBottles() {}

void BathRoom::refreshAfterShop() {
    addBottles();
    PanelScreen::refreshAfterShop();
}

void BathRoom::SetCatSkin(int) {}
void BathRoom::SetTop(int) {}
void BathRoom::SetPupils(int) {}
