/*
 * Shows a home button and handles its tap. The handler switches the music, zeroes the score and
 * coin globals, then climbs the node tree from this popup to the runner and the bedroom. It hides
 * the bubble before detaching the runner.
 */
#include "minigames/physics/GameOverSceneBedDream.h"

#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameGlobals.h"
#include "core/NativeInterface.h"
#include "home/BedRoomView.h"

using namespace eng;

namespace {
const Vec2 kHomeAt(568.538f, 263.069f);
constexpr int kSleepNeed = 4;
}  // namespace

bool GameOverSceneBedDream::init() {
    if (!Layer::init()) return false;
    auto* home = MenuItemImage::create("Setting_btn_home.png", "Setting_btn_home.png",
                                       [this](Ref* s) { menuHomeCallback(s); });
    home->setPosition(kHomeAt);
    home->setTag(kHomeTag);
    Menu* menu = Menu::createWithItem(home);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void GameOverSceneBedDream::menuHomeCallback(Ref*) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("bathroom_bg.mp3", true);
    audio.playEffect("btn.mp3");
    SCORE = 0;
    CoinCount = 0;
    // Changes nothing, but stores and flushes the sleep need.
    NativeInterface::IncreaseProgress(kSleepNeed, 0);

    // Both parents are read before the removal below breaks the chain; a missing or different
    // parent just skips its step.
    Node* runner = getParent();
    Node* bedroom = runner ? runner->getParent() : nullptr;
    if (auto* room = dynamic_cast<BedRoomView*>(bedroom))
        if (room->dreamBubble) room->dreamBubble->setScale(0);
    // Keep this last: the popup is the runner's child and may be destroyed with it.
    if (runner) runner->removeFromParentAndCleanup(true);
}
