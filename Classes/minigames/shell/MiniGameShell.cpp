/*
 * Carries a mini-game run from its launch to the way home. launch stores the game number in the
 * global WhichGameMiniGame, and the steps that follow read it back to pick the game's catalogue
 * row and builders, so it has to stay put for the whole run. SCORE and CoinCount are shared in the
 * same way: the best score and the leaderboard must be served before retry zeroes them. Null nodes
 * and games without a row are skipped, and the popup helpers at the end touch none of this state.
 */
#include "minigames/shell/MiniGameShell.h"

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/HomeMusic.h"
#include "core/NativeInterface.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameLayer.h"

using namespace eng;

namespace {

constexpr int kTileGame = 14;  // its banner would cover the tiles
constexpr int kTowerGame = 2;  // its crane loops as an effect
constexpr float kOpenSeconds = 0.5f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kBounceScale = 0.9f;

// Stops at grandchildren; deeper nodes are left as they are. The child lists are walked by
// reference, so f must not add or remove nodes.
template <class F>
void forThreeLevels(Node* node, F f) {
    if (!node) return;
    f(node);
    for (Node* child : node->getChildrenRef()) {
        f(child);
        for (Node* grandchild : child->getChildrenRef()) f(grandchild);
    }
}

// A speed of 0 or less means the catalogue row asks for no change, and a running scene without a
// physics world is left alone.
void setRunningPhysicsSpeed(float speed) {
    if (speed <= 0) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) world->setSpeed(speed);
}

}  // namespace

bool MiniGameShell::launch(int game) {
    if (!MiniGameCatalog::isGame(game)) return false;
    // The game's build reads its number (the hint picture, the best score).
    const int before = WhichGameMiniGame;
    WhichGameMiniGame = game;
    Scene* scene = MiniGameCatalog::createScene(game);
    if (!scene) {
        WhichGameMiniGame = before;
        return false;
    }
    isMiniGamePlay = true;
    if (game == kTileGame) NativeInterface::RemoveAdBannerIfExist();
    Director::getInstance()->pushScene(scene);
    return true;
}

void MiniGameShell::applyBestScore() {
    if (SCORE > NativeInterface::getScoreMiniGame(WhichGameMiniGame))
        NativeInterface::setScoreMiniGame(WhichGameMiniGame, SCORE);
}

// Leaves CoinCount as it is, so a second call would add the same coins again; retry zeroes it
// straight after.
void MiniGameShell::payOut() { NativeInterface::AddCoins(CoinCount); }

void MiniGameShell::pauseThreeLevels(Node* node) {
    forThreeLevels(node, [](Node* n) { n->pause(); });
}

void MiniGameShell::resumeThreeLevels(Node* node) {
    forThreeLevels(node, [](Node* n) { n->resume(); });
}

// Mirrors the choice of builder in retry without building anything, so a popup can tell beforehand
// whether it is about to go.
bool MiniGameShell::canRetry(int game) {
    const MiniGameEntry* entry = MiniGameCatalog::entry(game);
    if (!entry) return false;
    const MiniGameBuilders& builders = MiniGameCatalog::builders(game);
    return entry->retryForm == RetryForm::Scene ? builders.createScene != nullptr : builders.createLayer != nullptr;
}

void MiniGameShell::retry(Node* game, bool fromPause) {
    SCORE = 0;
    payOut();
    CoinCount = 0;
    const int n = WhichGameMiniGame;
    const MiniGameEntry* entry = MiniGameCatalog::entry(n);
    if (!entry) return;
    if (fromPause && n == kTowerGame) AudioEngine::getInstance().stopAllEffects();

    if (entry->retryForm == RetryForm::Scene) {
        // Built before the pop, so a failed build leaves the current game on the stack.
        Scene* fresh = MiniGameCatalog::createScene(n);
        if (!fresh) return;
        Director* director = Director::getInstance();
        director->popScene();
        director->pushScene(fresh);
        return;
    }
    // The holder is fetched while game is still attached, since the removal below cuts that link.
    Node* holder = game ? game->getParent() : nullptr;
    if (!holder) {
        log("mini-game %d: no scene to rebuild in", n);
        return;
    }
    Layer* fresh = MiniGameCatalog::createLayer(n);
    if (!fresh) return;
    holder->addChild(fresh, kPopupZOrder, kPopupTag);
    // The old layer and the popup on it go here; the caller, a button of that
    // popup, must not touch either afterwards.
    game->removeFromParentAndCleanup(true);
    // After the removal only locals are used; a row speed of 0 leaves the new run's physics alone.
    if (fromPause) setRunningPhysicsSpeed(entry->pauseRetryPhysicsSpeed);
}

// A node that is no Layer still gets its table steps and the resume, just not the game's own start
// step.
void MiniGameShell::startAfterHint(Node* game) {
    if (!game) return;
    const int n = WhichGameMiniGame;
    auto extra = MiniGameCatalog::builders(n).startAfterHint;
    auto* layer = dynamic_cast<Layer*>(game);
    startTableSteps(game, n);
    // The tiles restart from the resumed rows.
    if (n == kTileGame) {
        resumeThreeLevels(game);
        if (extra && layer) extra(layer);
        return;
    }
    if (extra && layer) extra(layer);
    resumeThreeLevels(game);
}

void MiniGameShell::startTableSteps(Node* game, int n) {
    const MiniGameEntry* entry = MiniGameCatalog::entry(n);
    if (!game || !entry) return;
    // The clock needs a MiniGameLayer for its HUD, while the update step works on a plain node.
    auto* miniGame = dynamic_cast<MiniGameLayer*>(game);
    if (entry->startTimerSeconds > 0 && miniGame) miniGame->hud().runCountdown(entry->startTimerSeconds);
    if (entry->startsUpdate) game->scheduleUpdate();
}

void MiniGameShell::resumeAfterPause(Node* game) {
    if (!game) return;
    resumeThreeLevels(game);
    const int n = WhichGameMiniGame;
    if (const MiniGameEntry* entry = MiniGameCatalog::entry(n)) setRunningPhysicsSpeed(entry->resumePhysicsSpeed);
    auto* layer = dynamic_cast<Layer*>(game);
    if (auto extra = MiniGameCatalog::builders(n).resumeAfterPause; extra && layer) extra(layer);
}

void MiniGameShell::returnHome() {
    // Submitted first, while SCORE and the game number still belong to this run; an empty
    // leaderboard name means no submission.
    const std::string leaderboard = MiniGameCatalog::leaderboard(WhichGameMiniGame);
    if (!leaderboard.empty()) NativeInterface::SubmitHighScore(SCORE, leaderboard);

    if (FlagMiniGame) {
        // Back on the menu the next game shows its hint again.
        IsFromLevelScreen = true;
        AudioEngine& audio = AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("minigame_bg.mp3", true);
    } else {
        playTownMapMusic();
    }

    if (WhichGameMiniGame == kTileGame) NativeInterface::ShowAdBanner(true);
    if (WhichGameMiniGame == kTowerGame) AudioEngine::getInstance().stopAllEffects();
    isFountanSoundOn = false;
    Director::getInstance()->popScene();
}

void MiniGameShell::playButtonSound() { AudioEngine::getInstance().playEffect("btn.mp3"); }

void MiniGameShell::bounce(Node* button) {
    if (!button) return;
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    // Returns to the scale read above, per axis: 1.0 dips to 0.9 and is back after 0.2 s in all.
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
    // The wait matches the content's shrink, so the popup goes once its content has reached zero.
    popup->runAction(Sequence::create(DelayTime::create(kCloseSeconds), RemoveSelf::create(), nullptr));
}
