#pragma once
// Mini-game 3, colour toggling. A stand-in until the game is built: its scene
// holds an empty layer that the back key pops.
#include "core/BackKeyLayer.h"

namespace eng { class Scene; }

class TapFrogColor : public BackKeyLayer {
public:
    static eng::Scene* createScene();
    CREATE_FUNC(TapFrogColor);
};
