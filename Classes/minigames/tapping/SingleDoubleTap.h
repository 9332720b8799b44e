#pragma once
// Mini-game 15, stone hopping. A stand-in until the game is built: its scene
// holds an empty layer that the back key pops.
#include "core/BackKeyLayer.h"

namespace eng { class Scene; }

class SingleDoubleTap : public BackKeyLayer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(SingleDoubleTap);
};
