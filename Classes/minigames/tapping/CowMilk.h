#pragma once
// Mini-game 20, cow milking. A stand-in until the game is built: its scene
// holds an empty layer that the back key pops.
#include "core/BackKeyLayer.h"

namespace eng { class Scene; }

class CowMilk : public BackKeyLayer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(CowMilk);
};
