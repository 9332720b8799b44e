#include "minigames/physics/CarRacing.h"

#include "core/MakeScene.h"

eng::Scene* CarRacing::createScene() { return makeScene<CarRacing>(); }
