#include "minigames/reflex/SortTheFruit.h"

#include "core/MakeScene.h"

eng::Scene* SortTheFruit::createScene() { return makeScene<SortTheFruit>(); }
