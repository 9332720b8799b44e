#include "minigames/tapping/TapFrogColor.h"

#include "core/MakeScene.h"

eng::Scene* TapFrogColor::createScene() { return makeScene<TapFrogColor>(); }
