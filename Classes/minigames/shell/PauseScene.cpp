/*
 * Shows the pause popup and turns its three buttons into calls on MiniGameShell. init lays the
 * buttons and labels out from 1024 by 768 design coordinates, reads the score and the best once,
 * and starts the opening animation last. buttonCallback then switches on the pressed item's tag
 * and, for resume and retry, passes getParent() as the game to act on. Once _closing is set no
 * further press gets through, because the popup or its scene is on the way out.
 */
#include "minigames/shell/PauseScene.h"

#include <string>

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"
#include "minigames/shell/MiniGameShell.h"

using namespace eng;

namespace {

const Vec2 kCentre(512, 384);
constexpr int kContentZ = 1;
constexpr int kFrontZ = 5;
const char* const kFont = "Amaranth-Regular.otf";
const Color3B kYellow(255, 255, 0);

struct ButtonRow {
    int tag;
    const char* picture;
    Vec2 at;
};
// init hands these out by index to _home, _resume and _retry, so the order matters.
const ButtonRow kButtons[] = {
    {PauseScene::kHomeTag, "Setting_btn_home.png", {620.753f, 288.069f}},
    {PauseScene::kResumeTag, "Setting_btn_resume.png", {403.822f, 288.069f}},
    {PauseScene::kRetryTag, "Setting_btn_retry.png", {512, 288.069f}},
};

const Vec2 kScoreCaption(433.874f, 444.219f);
const Vec2 kBestCaption(444, 391.436f);
const Vec2 kScoreValue(548.874f, 444.219f);
const Vec2 kBestValue(548.09f, 391.436f);

}  // namespace

Scene* PauseScene::createScene() { return makeScene<PauseScene>(); }

bool PauseScene::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;
    // Design point to window: at 2048 by 1536 both factors are 2, so (512, 384) lands on (1024,
    // 768).
    auto at = [this](const Vec2& p) { return Vec2(p.x * _sx, p.y * _sy); };

    createSprite(this, "bg_overlay.png", kCentre, 0, 0);
    _content = Layer::create();
    addChild(_content, kContentZ);
    createSprite(_content, "bg_GamePaused.png", kCentre, 0, 0);

    MenuItemImage* items[3] = {};
    for (int i = 0; i < 3; ++i) {
        const ButtonRow& row = kButtons[i];
        items[i] = createImageItem(row.picture, at(row.at), _sx, row.tag, [this](Ref* sender) { buttonCallback(sender); });
    }
    _home = items[0];
    _resume = items[1];
    _retry = items[2];
    Menu* menu = Menu::create(_home, _resume, _retry, nullptr);
    menu->setPosition(Vec2::ZERO);
    _content->addChild(menu, kFrontZ);

    createLabelWithTTF(_content, "Score:", kFont, at(kScoreCaption), 30, kYellow, 1, kFrontZ);
    createLabelWithTTF(_content, "Best:", kFont, at(kBestCaption), 30, kYellow, 1, kFrontZ);
    // Taken once at build time; the label does not follow later changes of SCORE.
    _score = createLabelWithTTF(_content, std::to_string(SCORE), kFont, at(kScoreValue), 35, kYellow, 0, kFrontZ);
    _best = createLabelWithTTF(_content, std::to_string(NativeInterface::getScoreMiniGame(WhichGameMiniGame)), kFont,
                               at(kBestValue), 35, kYellow, 0, kFrontZ);

    MiniGameShell::openContent(_content);
    return true;
}

MenuItemImage* PauseScene::item(int tag) const {
    switch (tag) {
        case kHomeTag: return _home;
        case kResumeTag: return _resume;
        case kRetryTag: return _retry;
        default: return nullptr;
    }
}

void PauseScene::buttonCallback(Ref* sender) {
    // A press while it closes or leaves would resume, pay or pop again.
    if (_closing) return;
    MiniGameShell::playButtonSound();
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kHomeTag:
            _closing = true;
            // Pays before returnHome pops the scene that holds this popup.
            MiniGameShell::payOut();
            MiniGameShell::bounce(_home);
            MiniGameShell::returnHome();
            break;
        case kResumeTag:
            _closing = true;
            // Needs the parent while the popup is still attached; closePopup removes it 0.2 s
            // later.
            MiniGameShell::resumeAfterPause(getParent());
            MiniGameShell::bounce(_resume);
            MiniGameShell::closePopup(this, _content);
            break;
        case kRetryTag:
            // Outside the table a retry only pays, and the popup stays usable.
            if (MiniGameShell::canRetry(WhichGameMiniGame)) _closing = true;
            // Bounced first, since the button is gone after a retry that rebuilds the game.
            MiniGameShell::bounce(_retry);
            // This popup dies in here with the old game layer.
            MiniGameShell::retry(getParent(), true);
            // No member may be touched from here on: this may already be destroyed.
            return;
        default: break;
    }
}
