#pragma once
// What the shop tests share: the game's picture-size table (so placeholders
// hit-test as on the device), the screens the shops open over, and the coin
// balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/PanelScreen.h"
#include "core/Screens.h"
#include "core/StoreKeys.h"
#include "shop/MainShopScreen.h"
#include "shop/ShopBottle.h"

namespace shop_test {

inline std::string assetsDir() { return std::string(ZB_FIXTURES) + "/../../assets"; }

// The shipped picture-size table on the search path, read now.
inline void useGamePictureSizes() {
    eng::FileUtils::getInstance().addSearchPath(assetsDir());
    eng::PictureSizes::getInstance().reload();
}

inline void setCoins(int coins) {
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(StoreKeys::kTotaleCoins, coins);
    store.flush();
}
inline int coins() { return eng::UserDefault::getInstance().getIntegerForKey(StoreKeys::kTotaleCoins); }

// The world box of a node, wherever it hangs.
inline eng::Rect worldBox(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(s.width, s.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline bool insideDesignSpace(const eng::Rect& r) {
    return r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + r.size.width <= 1024 &&
           r.origin.y + r.size.height <= 768;
}

class ShopFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useGamePictureSizes();
    }

    // The screen of that kind running as the game shows it.
    PanelScreen* showScreen(ScreenKind kind) {
        eng::Scene* scene = runScene(Screens::createScene(kind));
        return scene->getChildrenCount() ? PanelScreen::of(scene->getChildren().front()) : nullptr;
    }

    // The frame over a room as the rooms open it (added first, then the
    // page), left until the page has slid in.
    MainShopScreen* openFrame(eng::Node* parent, int page, int z = kPopupZOrder) {
        MainShopScreen* frame = MainShopScreen::create();
        parent->addChild(frame, z, kPopupTag);
        frame->addSubShop(page);
        step(31);
        return frame;
    }

    template <class Page>
    Page* openPage(ScreenKind over, int page) {
        PanelScreen* screen = showScreen(over);
        MainShopScreen* frame = openFrame(screen, page);
        return dynamic_cast<Page*>(frame->getSubShop());
    }

    // The potion shelf over the bathroom with its surprise drawn as
    // `identity` acting on `need`: queued once the room has taken its own
    // draws, so the shelf's two are the next ones.
    ShopBottle* openPotionsWithSurprise(int identity, int need) {
        PanelScreen* bath = showScreen(ScreenKind::BathRoom);
        eng::RandomSource::getInstance().queueInt(identity, need);
        return dynamic_cast<ShopBottle*>(openFrame(bath, MainShopScreen::kPotionShop)->getSubShop());
    }

    // Let a bounce or a slide end before the next tap.
    void settle() { step(15); }
};

}  // namespace shop_test
