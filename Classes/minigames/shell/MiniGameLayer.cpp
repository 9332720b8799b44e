/*
 * Gives the mini-games their common run: frame, hint, pause and end. A game's build calls
 * buildFrame, or builds the HUD and calls arrangeHint itself; the hint then holds the game until
 * it closes. Pausing and ending both store the best score before their popup opens. What separates
 * the popups is whether they are added before or after the pause step and whether they carry
 * kPopupTag, the only thing hasPopup looks for.
 */
#include "minigames/shell/MiniGameLayer.h"

#include <string>

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "home/CatActor.h"
#include "minigames/shell/GameOverScene.h"
#include "minigames/shell/HintPopup.h"
#include "minigames/shell/MiniGameShell.h"
#include "minigames/shell/PauseScene.h"

using namespace eng;

namespace {

constexpr float kHintDelay = 0.1f;
constexpr int kPauseZ = 5000;
constexpr int kCrossZ = 10;
constexpr int kBurstZ = 999;
constexpr float kCrossGrowth = 1.1f;
constexpr int kEyeColours = 10;
const char* const kCatKey = "OctopusName";

// One parse of the mini-game cat for the whole run.
SkeletonCache& catCache() {
    // Created on the first call and kept until the program ends, so layers built later reuse the
    // skeleton data.
    static SkeletonCache cache;
    return cache;
}

}  // namespace

bool MiniGameLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool MiniGameLayer::initWithColor(const Color4B& color) {
    if (!LayerColor::initWithColor(color)) return false;
    const Size win = Director::getInstance()->getWinSize();
    // The HUD reads these factors, so a game has to call this before building its bar; until then
    // both are 1.
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;
    return true;
}

void MiniGameLayer::menuPauseCallback(Ref*) {
    MiniGameShell::applyBestScore();
    MiniGameShell::pauseThreeLevels(this);
    // Added after the pause step, so the popup itself keeps running. It has no tag, so hasPopup
    // does not report it.
    if (PauseScene* pause = PauseScene::create()) addChild(pause, kPauseZ);
}

void MiniGameLayer::showHint(float) {
    // The bar is paused on its own, apart from the three levels; buildFrame makes the HUD before
    // the hint so that the bar exists by now.
    if (_hud.timerBar) _hud.timerBar->pause();
    MiniGameShell::pauseThreeLevels(this);
    if (HintPopup* hint = HintPopup::create()) addChild(hint, kPopupZOrder, kPopupTag);
}

void MiniGameLayer::HintPopUp(float) {
    const MiniGameEntry* entry = MiniGameCatalog::entry(gameNumber());
    // Built in the layer's build, the popup is paused with the game; the
    // scene's entry resumes both.
    const bool atOnce = entry && entry->hintForm == HintForm::BAtOnce;
    HintPopup* hint = nullptr;
    if (atOnce && (hint = HintPopup::create())) addChild(hint, kHighPopupZOrder);
    if (_hud.timerBar) _hud.timerBar->pause();
    MiniGameShell::pauseThreeLevels(this);
    // In the delayed form the popup comes after the pause step and stays active over the paused
    // game. A number outside the catalogue also takes this path.
    if (!atOnce && (hint = HintPopup::create())) addChild(hint, kHighPopupZOrder);
}

bool MiniGameLayer::arrangeHint() {
    // False tells buildFrame that no popup will start the game, so it has to do so itself.
    if (!IsFromLevelScreen) return false;
    const MiniGameEntry* entry = MiniGameCatalog::entry(gameNumber());
    if (!entry) {
        log("mini-game %d has no hint", gameNumber());
        return false;
    }
    switch (entry->hintForm) {
        case HintForm::A: scheduleOnce(schedule_selector(MiniGameLayer::showHint), kHintDelay); break;
        case HintForm::BDelayed: scheduleOnce(schedule_selector(MiniGameLayer::HintPopUp), kHintDelay); break;
        case HintForm::BAtOnce: HintPopUp(0); break;
    }
    return true;
}

void MiniGameLayer::buildFrame(const MiniGameHudOptions& options) {
    const MiniGameEntry* entry = MiniGameCatalog::entry(gameNumber());
    MiniGameHudOptions frame = options;
    // The catalogue overrides the caller's choice: a row with 0 seconds gets no timer even if
    // options.timer is true.
    frame.timer = entry && entry->startTimerSeconds > 0;
    _hud.build(this, frame);
    applyWideScreen(nullptr);
    // No hint: what its close would start, starts now.
    if (!arrangeHint()) MiniGameShell::startTableSteps(this, gameNumber());
}

Layer* MiniGameLayer::gameOver(GameOverVariant variant) {
    // A second end in the same run would pay the bonus and show the ad again.
    if (_gameOver) return nullptr;
    // Set before the popup is created and not reset here, so the step is spent even if that
    // creation fails.
    _gameOver = true;
    MiniGameShell::applyBestScore();
    if (variant != GameOverVariant::StopSchedules) MiniGameShell::pauseThreeLevels(this);
    // Otherwise a tap on pause could open a PauseScene during the game-over step.
    if (_hud.pauseItem) _hud.pauseItem->setEnabled(false);
    GameOverScene* popup = GameOverScene::create();
    if (popup) addChild(popup, kPopupZOrder, kPopupTag);
    // Drops the layer's own schedules, including a delayed hint that has not appeared yet.
    if (variant != GameOverVariant::PauseKeepSchedules) unscheduleAllCallbacks();
    return popup;
}

bool MiniGameLayer::hasPopup() const { return getChildByTag(kPopupTag) != nullptr; }

void MiniGameLayer::applyWideScreen(Node* background, float backgroundScaleX) {
    if (!isIphone) return;
    // The background is a child of the squeezed layer, so the two scales multiply; its own has to
    // exceed 1 to offset the squeeze.
    if (background) background->setScaleX(backgroundScaleX);
    setScaleX(kWideScreenLayerScaleX);
}

SkeletonAnimation* MiniGameLayer::createMiniGameCat(const std::string& animation, bool loop) {
    SkeletonDataHolder* holder = catCache().get(kCatKey);
    if (!holder) {
        holder = CatActor::LoadSkeleton("minigame.json", "minigame.atlas");
        catCache().insert(kCatKey, holder);
    }
    SkeletonAnimation* cat = SkeletonAnimation::createWithHolder(holder);
    cat->update(0);
    cat->setAnimation(0, animation, loop);
    CatActor::SetCatSkin(cat, WhichCat);
    // Each eye has one slot per colour. All ten pairs are hidden first, then the pair of PupilsNo
    // is shown: 3 leaves c_pupil_3_l and c_pupil_3_r visible.
    for (int k = 1; k <= kEyeColours; ++k) {
        CatActor::SetSlotAlpha(cat, numberedName("c_pupil_%d_l", k), 0);
        CatActor::SetSlotAlpha(cat, numberedName("c_pupil_%d_r", k), 0);
    }
    CatActor::SetSlotAlpha(cat, numberedName("c_pupil_%d_l", PupilsNo), 1);
    CatActor::SetSlotAlpha(cat, numberedName("c_pupil_%d_r", PupilsNo), 1);
    return cat;
}

void MiniGameLayer::ShowParticle(const Vec2& position, const std::string& soundPattern, int soundCount) {
    // A count of 0 gives a silent burst and avoids the empty range 1..0. With 3, k is 1, 2 or 3
    // and fills the %d of the pattern.
    if (soundCount >= 1) {
        const int k = eng::random(1, soundCount);
        AudioEngine::getInstance().playEffect(numberedName(soundPattern, k));
    }
    AddParticle(this, "CoinBlast.plist", position, false, false, kBurstZ);
}

void MiniGameLayer::showWrongTapCross(const Vec2& position, float seconds, bool grow) {
    Sprite* cross = createSprite(this, "cross.png", position, 0, kCrossZ);
    // Starts invisible so that FadeIn has something to raise.
    cross->setOpacity(0);
    // The steps run one after the other, so growing doubles the time: with 0.5 the cross is gone
    // after 1 s, without growth after 0.5 s.
    if (grow)
        cross->runAction(
            Sequence::create(FadeIn::create(seconds), ScaleTo::create(seconds, kCrossGrowth), RemoveSelf::create()));
    else
        cross->runAction(Sequence::create(FadeIn::create(seconds), RemoveSelf::create()));
}
