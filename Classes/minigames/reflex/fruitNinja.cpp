#include "minigames/reflex/fruitNinja.h"

#include "core/MakeScene.h"

eng::Scene* fruitNinja::createScene() { return makeScene<fruitNinja>(); }
