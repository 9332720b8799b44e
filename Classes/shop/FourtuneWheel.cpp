/*
 * Shows a layer with one menu button and empties the shared texture cache on opening and again on
 * leaving. The button's callback holds the whole way out: sound, cache, callbacks, removal, and
 * the two global flags.
 */
#include "shop/FourtuneWheel.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameGlobals.h"

using namespace eng;

namespace {
const Vec2 kCloseAt(892.801f, 519.444f);

void emptyTextureCache() {
    if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeAllTextures();
}
}  // namespace

bool FourtuneWheel::init() {
    if (!Layer::init()) return false;
    emptyTextureCache();
    auto* close = MenuItemImage::create("fw_indicator_close.png", "fw_indicator_close.png",
                                        [this](Ref* s) { menuHomeCallback(s); });
    close->setPosition(kCloseAt);
    close->setTag(kCloseTag);
    Menu* menu = Menu::createWithItem(close);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void FourtuneWheel::menuHomeCallback(Ref*) {
    PlayExpressionSound = false;
    AudioEngine::getInstance().playEffect("btn.mp3");
    emptyTextureCache();
    unscheduleAllCallbacks();
    // The removal may destroy the layer, so after it only a global is written and no member is
    // touched.
    removeFromParentAndCleanup(true);
    IsFortuneWheel = false;
}
