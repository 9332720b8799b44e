#include "minigames/tapping/CowMilk.h"

#include "core/MakeScene.h"

eng::Scene* CowMilk::createScene() { return makeScene<CowMilk>(); }
