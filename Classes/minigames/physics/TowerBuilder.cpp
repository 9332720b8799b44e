#include "minigames/physics/TowerBuilder.h"

#include "core/MakeScene.h"

eng::Scene* TowerBuilder::createScene() { return makeScene<TowerBuilder>(); }
