#pragma once
// The one place that builds a screen from its kind. The status panel, the
// shop frame, the town map's dispatch and the mini-game menu open screens
// through it, so none of them includes another screen's header.
//
// Declared here in core, the bottom layer of the game; defined in
// Classes/Screens.cpp, above every screen folder, which is the only file that
// includes them all. A new screen kind is a value in ScreenKind and a case
// there; a new mini-game is one row of the mini-game table there.
#include <cstdint>

#include "core/ScreenKind.h"

namespace eng {
class Layer;
class Scene;
}  // namespace eng

class Screens {
public:
    Screens() = delete;

    // A new scene holding the screen, from the screen's own createScene.
    static eng::Scene* createScene(ScreenKind kind);

    // A new scene holding mini-game `game` (1..31); null, with a log line,
    // for a number that has no game.
    static eng::Scene* createMiniGameScene(int game);

    // A new shop frame (MainShopScreen) with its opened-page field preset to
    // `cameFrom` (−1: record nothing) and `page` opened, not yet added to a
    // parent; null when its initialisation fails.
    static eng::Layer* createShopFrame(int page, int32_t cameFrom);

    // A new hospital reception (HospitalRecepScreen), not yet added to a
    // parent; null when its initialisation fails.
    static eng::Layer* createHospitalReception();
};
