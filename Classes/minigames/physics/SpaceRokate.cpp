#include "minigames/physics/SpaceRokate.h"

#include "core/MakeScene.h"

eng::Scene* SpaceRokate::createScene() { return makeScene<SpaceRokate>(); }
