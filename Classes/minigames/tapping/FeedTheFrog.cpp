/*
 * Sets up the layer in two steps, base init first, then the frame.
 */
#include "minigames/tapping/FeedTheFrog.h"

#include "core/MakeScene.h"

eng::Scene* FeedTheFrog::createScene() { return makeScene<FeedTheFrog>(); }

bool FeedTheFrog::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}
