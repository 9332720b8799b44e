#include "minigames/reflex/WhackTheMole.h"

#include "core/MakeScene.h"

eng::Scene* WhackTheMole::createScene() { return makeScene<WhackTheMole>(); }
