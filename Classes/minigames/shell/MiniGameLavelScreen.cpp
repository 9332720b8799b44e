#include "minigames/shell/MiniGameLavelScreen.h"

#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/HomeMusic.h"
#include "core/MakeScene.h"
#include "core/NativeInterface.h"

using namespace eng;

Scene* MiniGameLavelScreen::createScene() { return makeScene<MiniGameLavelScreen>(); }

bool MiniGameLavelScreen::init() {
    if (!Layer::init()) return false;
    setName(kMiniGameMenuName);

    InLevelScreen = false;
    IsFromLevelScreen = true;
    FlagMiniGame = true;
    AudioEngine::getInstance().playBackgroundMusic("minigame_bg.mp3", true);
    NativeInterface::ShowAdBanner(true);

    auto* home = MenuItemImage::create("Setting_btn_home.png", "Setting_btn_home.png",
                                       [this](Ref* s) { buttonCoinCallback(s); });
    home->setPosition(Vec2(60 - 2 * I5Width, 723));
    home->setTag(kHomeTag);
    Menu* menu = Menu::createWithItem(home);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 100);
    return true;
}

void MiniGameLavelScreen::buttonCoinCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("btn.mp3");
    FlagMiniGame = false;
    if (item->getTag() != kHomeTag) return;

    if (WhichLavel >= 1 && WhichLavel <= 4) playRoomMusic();
    else if (WhichLavel == 6) playTownMapMusic();
    isFountanSoundOn = false;
    Director::getInstance()->popScene();
}
