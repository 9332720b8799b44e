#include "minigames/board/Simon.h"

#include "core/MakeScene.h"

eng::Scene* Simon::createScene() { return makeScene<Simon>(); }
