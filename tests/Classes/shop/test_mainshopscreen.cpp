// The shop frame's close, for every way the game opens it: which screen it
// brings up to date, which music it restores, and that it leaves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/SettingPanal.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "shop/MainShopScreen.h"
#include "town/LavelScreen.h"

using namespace eng;
using testing_support::GameFixture;

namespace {

// What the frame asked of the screens below it, in order.
std::vector<std::string> refreshed;

const char* shortName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::BathRoom: return "bath";
        case ScreenKind::KitchenRoom: return "kitchen";
        case ScreenKind::LivingroomView: return "living";
        case ScreenKind::BedRoomView: return "bed";
        case ScreenKind::LavelScreen: return "map";
        default: return "?";
    }
}

// The real screen, with its look setters and shelves noting their calls.
template <class Screen>
struct Watched : Screen {
    void note(const char* what, int value) {
        refreshed.push_back(std::string(shortName(this->kind())) + " " + what + " " + std::to_string(value));
    }
    void SetCatSkin(int v) override { note("skin", v); }
    void SetTop(int v) override { note("top", v); }
    void SetPupils(int v) override { note("pupils", v); }
};
struct WatchedBath : Watched<BathRoom> {
    void addBottles() override { note("shelf", 0); }
};
struct WatchedKitchen : Watched<KitchenRoom> {
    void addFruits(float page) override { note("shelf", static_cast<int>(page)); }
};

template <class T>
PanelScreen* make() {
    auto* screen = new T();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

PanelScreen* makeWatched(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::BathRoom: return make<WatchedBath>();
        case ScreenKind::KitchenRoom: return make<WatchedKitchen>();
        case ScreenKind::LivingroomView: return make<Watched<LivingroomView>>();
        case ScreenKind::BedRoomView: return make<Watched<BedRoomView>>();
        case ScreenKind::LavelScreen: return make<Watched<LavelScreen>>();
        default: return nullptr;
    }
}

// Who adds the frame: the screen over itself, the screen's status panel
// (its shop button), or a popup on the screen (the out-of-coins path of the
// farm popup, which puts the frame on the popup).
enum class Opener { Screen, Panel, Popup };

struct CloseCase {
    const char* name;
    ScreenKind screen;
    Opener opener;
    std::vector<int> pages;  // opened in this order (the panel opens 4 itself)
    int32_t recorded;        // the opened-page field at close
    std::vector<std::string> refreshed;
    std::vector<std::string> music;  // music calls of the close
    bool fountainCleared;
    int closeTag = 0;
};

// ctest shows the case by its name.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kRoomMusic = {"music stop", "music play bathroom_bg.mp3 loop=1"};
const std::vector<std::string> kMapMusic = {"music stop", "music play morning_bg.mp3 loop=1",
                                            "music play morning_birds.mp3 loop=1"};

std::vector<std::string> look(const char* screen) {
    const std::string s(screen);
    return {s + " skin 3", s + " top 4", s + " pupils 5"};
}
std::vector<std::string> shelfAndLook(const char* screen) {
    std::vector<std::string> all = {std::string(screen) + " shelf 0"};
    for (const std::string& line : look(screen)) all.push_back(line);
    return all;
}

const CloseCase kCloseCases[] = {
    // A room opens its own page over itself; the first page is the one kept.
    {"BathRoomPotions", ScreenKind::BathRoom, Opener::Screen, {2}, 2, shelfAndLook("bath"), kRoomMusic, false},
    {"BathRoomPotionsThenCoins", ScreenKind::BathRoom, Opener::Screen, {2, 1}, 2, shelfAndLook("bath"), kRoomMusic,
     false},
    {"KitchenFood", ScreenKind::KitchenRoom, Opener::Screen, {3}, 3, shelfAndLook("kitchen"), kRoomMusic, false},
    {"BedRoomWardrobe", ScreenKind::BedRoomView, Opener::Screen, {4}, 4, look("bed"), kRoomMusic, false, 5},
    // A page that names another room than the parent refreshes nothing.
    {"KitchenWithPotionPage", ScreenKind::KitchenRoom, Opener::Screen, {2}, 2, {}, kRoomMusic, false},
    // A coins page first leaves the choice to WhichLavel, one level up:
    // nothing there over a room.
    {"BathRoomCoins", ScreenKind::BathRoom, Opener::Screen, {1}, 1, {}, kRoomMusic, false},
    // Over the map nothing is recorded; the map itself is refreshed.
    {"TownMapWardrobe", ScreenKind::LavelScreen, Opener::Screen, {4}, 0, look("map"), kMapMusic, true},
    {"TownMapFoodThenWardrobe", ScreenKind::LavelScreen, Opener::Screen, {3, 4}, 0, look("map"), kMapMusic, true},
    // Over a popup on the map, the map is the popup's parent.
    {"TownMapFarmPopupCoins", ScreenKind::LavelScreen, Opener::Popup, {1}, 1, look("map"), kMapMusic, true},
    // From the status panel: the screen that owns the panel, by WhichLavel.
    {"PanelBathRoom", ScreenKind::BathRoom, Opener::Panel, {}, -1, shelfAndLook("bath"), kRoomMusic, false},
    {"PanelKitchen", ScreenKind::KitchenRoom, Opener::Panel, {}, -1, shelfAndLook("kitchen"), kRoomMusic, false},
    {"PanelLivingRoom", ScreenKind::LivingroomView, Opener::Panel, {}, -1, look("living"), kRoomMusic, false},
    {"PanelBedRoom", ScreenKind::BedRoomView, Opener::Panel, {}, -1, look("bed"), kRoomMusic, false},
    {"PanelTownMap", ScreenKind::LavelScreen, Opener::Panel, {}, -1, look("map"), kMapMusic, true},
};

class ShopFrameClose : public GameFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        refreshed.clear();
    }

    // The screen running as the game would show it, with the frame opened
    // over it as `opener` opens it.
    MainShopScreen* open(const CloseCase& c) {
        Scene* scene = Scene::create();
        screen = makeWatched(c.screen);
        scene->addChild(screen);
        runScene(scene);
        InLevelScreen = c.screen == ScreenKind::LavelScreen;
        WhichCat = 3;
        TopNo = 4;
        PupilsNo = 5;
        isFountanSoundOn = true;

        MainShopScreen* shop = nullptr;
        if (c.opener == Opener::Panel) {
            screen->statusPanel->buttonAction(screen->statusPanel->buttons[8]);
            shop = dynamic_cast<MainShopScreen*>(screen->statusPanel->getChildByTag(kPopupTag));
        } else {
            Node* parent = screen;
            if (c.opener == Opener::Popup) {
                parent = Layer::create();
                parent->setName(kFarmShopName);
                screen->addChild(parent, kTopPopupZOrder, kPopupTag);
            }
            shop = MainShopScreen::create();
            parent->addChild(shop, kPopupZOrder, kPopupTag);
            for (int page : c.pages) shop->addSubShop(page);
        }
        PlayExpressionSound = true;
        return shop;
    }

    std::vector<std::string> musicSince(size_t from) {
        std::vector<std::string> music;
        const auto all = sounds();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("music", 0) == 0) music.push_back(all[i]);
        return music;
    }

    PanelScreen* screen = nullptr;
};

TEST_P(ShopFrameClose, RefreshesTheScreenBelowRestoresItsMusicAndLeaves) {
    const CloseCase& c = GetParam();
    MainShopScreen* shop = open(c);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->cameFrom, c.recorded);
    ASSERT_NE(shop->getParent(), nullptr);
    shop->retain();  // to look at it after it has left
    refreshed.clear();  // the screens' own start-up is not the frame's doing

    const size_t soundsBefore = sounds().size();
    Node closeButton;
    closeButton.setTag(c.closeTag);
    shop->buttonAction(&closeButton);

    EXPECT_EQ(refreshed, c.refreshed);
    EXPECT_EQ(musicSince(soundsBefore), c.music);
    EXPECT_EQ(isFountanSoundOn, !c.fountainCleared);
    EXPECT_FALSE(PlayExpressionSound);
    EXPECT_EQ(shop->getParent(), nullptr);
    shop->release();
    step(1);
    EXPECT_TRUE(screen->isRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryCaller, ShopFrameClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

class ShopFrame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        refreshed.clear();
    }
};

TEST_F(ShopFrame, OtherButtonsDoNotClose) {
    Scene* scene = Scene::create();
    PanelScreen* room = make<WatchedBath>();
    scene->addChild(room);
    runScene(scene);
    auto* shop = MainShopScreen::create();
    room->addChild(shop, kPopupZOrder, kPopupTag);
    shop->addSubShop(2);
    PlayExpressionSound = true;
    refreshed.clear();

    for (int tag : {1, 2, 4, 6, kPopupTag}) {
        Node button;
        button.setTag(tag);
        shop->buttonAction(&button);
    }
    shop->buttonAction(nullptr);
    EXPECT_EQ(room->getChildByTag(kPopupTag), shop);
    EXPECT_TRUE(PlayExpressionSound);
    EXPECT_TRUE(refreshed.empty());
}

}  // namespace
