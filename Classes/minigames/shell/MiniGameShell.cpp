#include "minigames/shell/MiniGameShell.h"

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "minigames/shell/MiniGameCatalog.h"

using namespace eng;

namespace {

constexpr int kTileGame = 14;  // its banner would cover the tiles
constexpr float kOpenSeconds = 0.5f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kBounceScale = 0.9f;

template <class F>
void forThreeLevels(Node* node, F f) {
    if (!node) return;
    f(node);
    for (Node* child : node->getChildrenRef()) {
        f(child);
        for (Node* grandchild : child->getChildrenRef()) f(grandchild);
    }
}

}  // namespace

bool MiniGameShell::launch(int game) {
    if (!MiniGameCatalog::isGame(game)) return false;
    Scene* scene = MiniGameCatalog::createScene(game);
    if (!scene) return false;
    isMiniGamePlay = true;
    WhichGameMiniGame = game;
    if (game == kTileGame) NativeInterface::RemoveAdBannerIfExist();
    Director::getInstance()->pushScene(scene);
    return true;
}

void MiniGameShell::applyBestScore() {
    if (SCORE > NativeInterface::getScoreMiniGame(WhichGameMiniGame))
        NativeInterface::setScoreMiniGame(WhichGameMiniGame, SCORE);
}

void MiniGameShell::payOut() { NativeInterface::AddCoins(CoinCount); }

void MiniGameShell::pauseThreeLevels(Node* node) {
    forThreeLevels(node, [](Node* n) { n->pause(); });
}

void MiniGameShell::resumeThreeLevels(Node* node) {
    forThreeLevels(node, [](Node* n) { n->resume(); });
}

// Still to be built with the popups.
void MiniGameShell::retry(Layer*, bool) {}
void MiniGameShell::startAfterHint(Layer*) {}
void MiniGameShell::resumeAfterPause(Layer*) {}
void MiniGameShell::returnHome() {}

void MiniGameShell::playButtonSound() { AudioEngine::getInstance().playEffect("btn.mp3"); }

void MiniGameShell::bounce(Node* button) {
    if (!button) return;
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    button->runAction(Sequence::create(ScaleTo::create(kBounceSeconds, kBounceScale * sx, kBounceScale * sy),
                                       ScaleTo::create(kBounceSeconds, sx, sy), nullptr));
}

void MiniGameShell::openContent(Node* content) {
    if (!content) return;
    content->setScale(0);
    content->runAction(ScaleTo::create(kOpenSeconds, 1));
}

void MiniGameShell::closePopup(Node* popup, Node* content) {
    if (!popup) return;
    if (content) content->runAction(ScaleTo::create(kCloseSeconds, 0));
    popup->runAction(Sequence::create(DelayTime::create(kCloseSeconds), RemoveSelf::create(), nullptr));
}
