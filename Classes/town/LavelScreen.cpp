#include "town/LavelScreen.h"

#include "core/GameConstants.h"
#include "core/MakeScene.h"

eng::Scene* LavelScreen::createScene() { return makeScene<LavelScreen>(); }

bool LavelScreen::init() {
    if (!PanelScreen::init()) return false;
    setName(kTownMapName);
    return true;
}

void LavelScreen::SetCatSkin(int) {}
void LavelScreen::SetTop(int) {}
void LavelScreen::SetPupils(int) {}
