#include "minigames/board/CardMatch.h"

#include "core/MakeScene.h"

eng::Scene* CardMatch::createScene() { return makeScene<CardMatch>(); }
