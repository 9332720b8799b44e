#include "minigames/reflex/Sorting.h"

#include "core/MakeScene.h"

eng::Scene* Sorting::createScene() { return makeScene<Sorting>(); }
