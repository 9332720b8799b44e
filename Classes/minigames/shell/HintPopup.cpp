/*
 * Shows the how-to-play picture of the game in WhichGameMiniGame and starts that game when closed.
 * init looks the picture up in MiniGameCatalog and puts it with the close button in a content
 * layer; buttonCallback then starts the parent game and hands the content to MiniGameShell to
 * close.
 */
#include "minigames/shell/HintPopup.h"

#include "engine/Engine.h"

#include "core/GameGlobals.h"
#include "core/GameHelpers.h"
#include "minigames/shell/MiniGameCatalog.h"
#include "minigames/shell/MiniGameShell.h"

using namespace eng;

namespace {
const Vec2 kCentre(512, 384);
const Vec2 kClose(512, 162.597f);
constexpr float kOverlayStretch = 1.2f;
constexpr int kMenuZ = 5;
}  // namespace

bool HintPopup::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    _sx = win.width / 1024.0f;
    _sy = win.height / 768.0f;

    _overlay = Sprite::create("bg_overlay.png");
    _overlay->setPosition(kCentre);
    if (isIphone) _overlay->setScaleX(kOverlayStretch);
    addChild(_overlay);

    _content = Layer::create();
    addChild(_content);
    // Without a catalogue entry the popup still gets its close button, so the player can go on to
    // the game; only _picture stays null.
    if (const MiniGameEntry* entry = MiniGameCatalog::entry(WhichGameMiniGame)) {
        _picture = Sprite::create(entry->hintPicture);
        _picture->setPosition(kCentre);
        _content->addChild(_picture);
    } else {
        log("no hint picture for mini-game %d", WhichGameMiniGame);
    }

    _close = createImageItem("fw_indicator_close.png", kClose, _sx, kCloseTag,
                             [this](Ref* sender) { buttonCallback(sender); });
    Menu* menu = Menu::create(_close, nullptr);
    menu->setPosition(Vec2::ZERO);
    _content->addChild(menu, kMenuZ);

    MiniGameShell::openContent(_content);
    return true;
}

void HintPopup::buttonCallback(Ref* sender) {
    // Pressed again while it shrinks, it would start the game a second time.
    if (_closing) return;
    IsFromLevelScreen = false;
    MiniGameShell::playButtonSound();
    auto* button = dynamic_cast<Node*>(sender);
    if (!button || button->getTag() != kCloseTag) return;
    // Set only after the tag check, so a rejected sender does not lock the popup.
    _closing = true;
    // The parent is the game layer, so it has to be asked for while this popup is still attached.
    MiniGameShell::startAfterHint(getParent());
    MiniGameShell::bounce(_close);
    _overlay->setVisible(false);
    MiniGameShell::closePopup(this, _content);
}
