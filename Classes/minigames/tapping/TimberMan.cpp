#include "minigames/tapping/TimberMan.h"

#include "core/MakeScene.h"

eng::Scene* TimberMan::createScene() { return makeScene<TimberMan>(); }
