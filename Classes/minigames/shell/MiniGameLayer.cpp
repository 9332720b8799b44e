#include "minigames/shell/MiniGameLayer.h"

#include "engine/skeleton/SkeletonAnimation.h"

// Stand-in until the frame is built.
bool MiniGameLayer::init() { return initWithColor(eng::Color4B(0, 0, 0, 0)); }
bool MiniGameLayer::initWithColor(const eng::Color4B& color) { return LayerColor::initWithColor(color); }
void MiniGameLayer::menuPauseCallback(eng::Ref*) {}
void MiniGameLayer::showHint(float) {}
void MiniGameLayer::HintPopUp(float) {}
bool MiniGameLayer::arrangeHint() { return false; }
void MiniGameLayer::buildFrame(const MiniGameHudOptions& options) { _hud.build(this, options); }
eng::Layer* MiniGameLayer::gameOver(GameOverVariant) {
    _gameOver = true;
    return nullptr;
}
bool MiniGameLayer::hasPopup() const { return getChildByTag(5000) != nullptr; }
void MiniGameLayer::applyWideScreen(eng::Node*, float) {}
eng::SkeletonAnimation* MiniGameLayer::createMiniGameCat(const std::string&, bool) { return nullptr; }
void MiniGameLayer::ShowParticle(const eng::Vec2&, const std::string&, int) {}
void MiniGameLayer::showWrongTapCross(const eng::Vec2&, float, bool) {}
