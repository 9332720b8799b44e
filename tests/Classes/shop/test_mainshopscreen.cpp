// The shop frame's close, for every way the game opens it: which screen it
// brings up to date, which music it restores, and that it leaves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ShopTestSupport.h"
#include "engine/Engine.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/SettingPanal.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "shop/Clothes.h"
#include "shop/MainShopScreen.h"
#include "shop/ShopBottle.h"
#include "shop/ShopFood.h"
#include "shop/ShopScreenCoin.h"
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


TEST_F(ShopFrame, TabsSwapThePageAndOnlyTheShownPagesTabIsDead) {
    shop_test::useGamePictureSizes();
    Scene* scene = Scene::create();
    PanelScreen* kitchen = make<WatchedKitchen>();
    scene->addChild(kitchen);
    runScene(scene);
    auto* shop = MainShopScreen::create();
    kitchen->addChild(shop, kPopupZOrder, kPopupTag);
    shop->addSubShop(MainShopScreen::kFoodShop);
    // The first page's own tab starts live: the opener, not a tab, opened it.
    for (int tag = 1; tag <= 5; ++tag) EXPECT_TRUE(shop->getTab(tag)->isEnabled()) << tag;

    struct Step {
        int tab;
        bool (*shows)(Node*);
    };
    const Step steps[] = {
        {MainShopScreen::kCoinShop, [](Node* n) { return dynamic_cast<ShopScreenCoin*>(n) != nullptr; }},
        {MainShopScreen::kPotionShop, [](Node* n) { return dynamic_cast<ShopBottle*>(n) != nullptr; }},
        {MainShopScreen::kWardrobe, [](Node* n) { return dynamic_cast<Clothes*>(n) != nullptr; }},
        {MainShopScreen::kFoodShop, [](Node* n) { return dynamic_cast<ShopFood*>(n) != nullptr; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        tapOn(shop->getTab(s.tab));
        Node* page = shop->getSubShop();
        ASSERT_TRUE(s.shows(page));
        EXPECT_EQ(page->getLocalZOrder(), kPopupZOrder);
        for (int tag = 1; tag <= 5; ++tag) EXPECT_EQ(shop->getTab(tag)->isEnabled(), tag != s.tab) << tag;
        // It slides in from the left for half a second and then rests.
        step(10);
        EXPECT_LT(page->getPositionX(), 0.0f);
        step(20);
        EXPECT_EQ(page->getPosition(), Vec2::ZERO);
        // The dead tab does not open its page again.
        tapOn(shop->getTab(s.tab));
        EXPECT_EQ(shop->getSubShop(), page);
    }
    // Whatever the tabs did, the close brings the kitchen's shelf up to date.
    EXPECT_EQ(shop->cameFrom, MainShopScreen::kFoodShop);
    refreshed.clear();
    tapOn(shop->getTab(MainShopScreen::kCloseTab));
    EXPECT_EQ(refreshed, (std::vector<std::string>{"kitchen shelf 0", "kitchen skin 1", "kitchen top 0",
                                                    "kitchen pupils 1"}));
    EXPECT_EQ(kitchen->getChildByTag(kPopupTag), nullptr);
}

TEST_F(ShopFrame, SubShopNumbersOutsideOneToFourOpenNothing) {
    Scene* scene = Scene::create();
    PanelScreen* bath = make<WatchedBath>();
    scene->addChild(bath);
    runScene(scene);
    auto* shop = MainShopScreen::create();
    bath->addChild(shop, kPopupZOrder, kPopupTag);
    shop->addSubShop(0);  // records nothing, shows nothing
    EXPECT_EQ(shop->cameFrom, 0);
    EXPECT_EQ(shop->getSubShop(), nullptr);
    shop->addSubShop(7);  // recorded, but no page
    EXPECT_EQ(shop->cameFrom, 7);
    EXPECT_EQ(shop->getSubShop(), nullptr);
    shop->addSubShop(MainShopScreen::kPotionShop);
    EXPECT_NE(dynamic_cast<ShopBottle*>(shop->getSubShop()), nullptr);
    shop->addSubShop(-3);  // removes the page on show
    EXPECT_EQ(shop->getSubShop(), nullptr);
    EXPECT_EQ(shop->cameFrom, 7);
}

// The close finds the screen below only where the opener and WhichLavel say
// it is, and only when it is a screen of that kind; anything else is logged
// and left alone.
struct StrangerCase {
    const char* name;
    int32_t cameFrom;
    int whichLavel;
    bool parentIsFarm;  // the frame hangs on a popup named "farmShop" over the map
    const char* parentName;
    const char* logLine;
};

void PrintTo(const StrangerCase& c, std::ostream* os) { *os << c.name; }

const StrangerCase kStrangers[] = {
    {"KitchenPageOverAPlainLayer", 3, 2, false, "", "no screen of kind 2"},
    {"PanelWithWhichLavelOfAnotherRoom", -1, 4, false, "", "no screen of kind 4"},
    {"MapNamedLayerThatIsNoMap", 0, 6, false, "lavelScreen", "no screen of kind 6"},
    {"NoScreenForWhichLavel5", -1, 5, false, "", "no screen of kind 5"},
};

class ShopFrameStranger : public ShopFrame, public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(ShopFrameStranger, CloseLogsAndRefreshesNothing) {
    const StrangerCase& c = GetParam();
    // A bathroom below a plain layer: whichever screen is asked for, none of
    // it may be touched.
    Scene* scene = Scene::create();
    PanelScreen* bath = make<WatchedBath>();
    scene->addChild(bath);
    runScene(scene);
    Layer* parent = Layer::create();
    parent->setName(c.parentName);
    bath->addChild(parent, kPopupZOrder, kPopupTag);
    auto* shop = MainShopScreen::create();
    shop->cameFrom = c.cameFrom;
    parent->addChild(shop, kPopupZOrder, kPopupTag);
    WhichLavel = c.whichLavel;
    refreshed.clear();

    Node home;
    home.setTag(0);
    shop->buttonAction(&home);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_EQ(parent->getChildByTag(kPopupTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Unexpected, ShopFrameStranger, ::testing::ValuesIn(kStrangers),
                         [](const ::testing::TestParamInfo<StrangerCase>& info) { return info.param.name; });

struct MusicCase {
    const char* name;
    int whichLavel;
    bool inLevelScreen;
    int countTv;
    bool night;
    std::vector<std::string> music;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

const MusicCase kMusic[] = {
    {"RoomWithTheTvOnDancesWithoutAStop", 1, false, 3, false, {"music play dance3.mp3 loop=1"}},
    {"RoomWithTheTvOff", 4, false, 0, false, {"music stop", "music play bathroom_bg.mp3 loop=1"}},
    {"RoomOnChannel10IsOff", 3, false, 10, false, {"music stop", "music play bathroom_bg.mp3 loop=1"}},
    {"MapAtNight", 6, true, 0, true, {"music stop", "music play night_bg.mp3 loop=1"}},
    {"MapWithTheTvOn", 6, true, 5, false, {"music play dance5.mp3 loop=1"}},
    // The map's music plays only while the map is the base screen.
    {"MapNotTheBase", 6, false, 0, false, {}},
    {"NoHomeScreen", 0, false, 3, false, {}},
};

class ShopFrameMusic : public ShopFrame, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(ShopFrameMusic, CloseRestoresTheHomeMusic) {
    const MusicCase& c = GetParam();
    Scene* scene = runEmptyScene();
    auto* shop = MainShopScreen::create();
    scene->addChild(shop);
    WhichLavel = c.whichLavel;
    InLevelScreen = c.inLevelScreen;
    CountTv = c.countTv;
    IsNightView = c.night;
    const size_t before = sounds().size();
    Node home;
    home.setTag(0);
    shop->buttonAction(&home);
    std::vector<std::string> music;
    const auto all = sounds();
    for (size_t i = before; i < all.size(); ++i)
        if (all[i].rfind("music", 0) == 0) music.push_back(all[i]);
    EXPECT_EQ(music, c.music);
}

INSTANTIATE_TEST_SUITE_P(HomeMusic, ShopFrameMusic, ::testing::ValuesIn(kMusic),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

}  // namespace
