#include "home/KitchenRoom.h"

#include "core/MakeScene.h"

eng::Scene* KitchenRoom::createScene() { return makeScene<KitchenRoom>(); }

void KitchenRoom::addFruits(int) {}

void KitchenRoom::refreshAfterShop() {
    addFruits(0);
    PanelScreen::refreshAfterShop();
}

void KitchenRoom::SetCatSkin(int) {}
void KitchenRoom::SetTop(int) {}
void KitchenRoom::SetPupils(int) {}
