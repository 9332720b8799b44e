/*
 * Builds the mini-game's frame and sets its tile rows going again after the hint or a pause. Both
 * static entry points take a plain layer, check its type and end in restartRows, which works from
 * currentRow on.
 */
#include "minigames/physics/jumpperKit.h"

#include "engine/Engine.h"

#include "core/MakeScene.h"

// Its play needs the scene's physics world.
eng::Scene* jumpperKit::createScene() { return makePhysicsScene<jumpperKit>(); }

bool jumpperKit::init() {
    if (!MiniGameLayer::init()) return false;
    buildFrame();
    return true;
}

namespace {
const eng::Vec2 kFallAgain(0, -10);

eng::PhysicsBody* bodyOf(eng::Node* node) { return node ? node->getPhysicsBody() : nullptr; }
}  // namespace

void jumpperKit::StartMoving(float) {}

void jumpperKit::startAfterHint(eng::Layer* game) {
    auto* jumper = dynamic_cast<jumpperKit*>(game);
    if (!jumper) return;
    // Enabled here as well because restartRows returns early while started is false.
    if (eng::PhysicsBody* body = bodyOf(jumper->cat)) body->setEnabled(true);
    jumper->restartRows();
}

void jumpperKit::resumeAfterPause(eng::Layer* game) {
    if (auto* jumper = dynamic_cast<jumpperKit*>(game)) jumper->restartRows();
}

void jumpperKit::restartRows() {
    // A negative row must stop here: cast to size_t it would become a huge index.
    if (!started || currentRow < 0) return;
    const size_t first = static_cast<size_t>(currentRow);
    // With currentRow 4 and 8 rows this covers rows 4 to 7, fewer than six.
    for (size_t r = first; r < first + kRestartRows && r < rows.size(); ++r) {
        for (int i = 0; i < kRestartTiles; ++i) {
            if (eng::PhysicsBody* body = bodyOf(cat)) {
                body->setEnabled(true);
                body->setVelocity(kFallAgain);
            }
            if (eng::Node* tile = rows[r][static_cast<size_t>(i)]) tile->resume();
            StartMoving(0);
        }
    }
}
