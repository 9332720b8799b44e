#pragma once
// Mini-game 24, the space shooter. A stand-in until the game is built: its scene
// holds an empty layer that the back key pops.
#include "core/BackKeyLayer.h"

namespace eng { class Scene; }

class SpaceRokate : public BackKeyLayer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(SpaceRokate);
};
