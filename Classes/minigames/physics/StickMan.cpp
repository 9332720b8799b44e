#include "minigames/physics/StickMan.h"

#include "core/MakeScene.h"

eng::Scene* StickMan::createScene() { return makeScene<StickMan>(); }
