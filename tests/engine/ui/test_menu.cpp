/*
 * Checks which touches a menu takes, what its items show while a touch is on them, and when they
 * call back. The fixture nests an item in a menu, the menu in a layer and the layer in the scene,
 * next to a touch floor that counts what passes through. A table of cases changes one link of that
 * chain and then taps, so each tap must end either in a click or on the floor. Further tests
 * follow one touch across the item's edge, then cover toggles, alignment and removal during a
 * callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Menu.h"

using namespace eng;

namespace {

class MenuTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Picture sizes come before the items that use them, as an item's touch box follows from
        // its picture.
        PictureSizes::getInstance().set("btn.png", 80, 40);
        PictureSizes::getInstance().set("btn_on.png", 80, 40);
        PictureSizes::getInstance().set("btn_off.png", 80, 40);
        scene = runEmptyScene();
        // Everything that is let through lands here.
        testing_support::addTouchFloor(scene, floorTouches);

        // The layer between scene and menu gives the cases an ancestor to hide without touching
        // the menu itself.
        holder = Layer::create();
        scene->addChild(holder);
        item = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) {
            ++clicks;
            lastSender = sender;
        });
        item->setPosition(200, 300);  // box 160..240 x 280..320
        // The item list is variadic and ends at the nullptr.
        menu = Menu::create(item, nullptr);
        holder->addChild(menu);
    }

    Scene* scene = nullptr;
    Layer* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int clicks = 0, floorTouches = 0;
    Ref* lastSender = nullptr;
};

// One tap at a point, after an optional change to the fixture; an empty setup leaves the fixture
// as SetUp built it.
struct HitCase {
    const char* name;
    Vec2 at;
    std::function<void(MenuTest&)> setup;
    bool hits;
};

// The fixture's members are protected, and the setup functions are free lambdas outside the class,
// so they reach the menu, item and layer through these public accessors.
class MenuHitTest : public MenuTest, public ::testing::WithParamInterface<HitCase> {
public:
    Menu* theMenu() { return menu; }
    MenuItemImage* theItem() { return item; }
    Layer* theHolder() { return holder; }
};

TEST_P(MenuHitTest, TakesAndSwallowsOnlyTouchesBegunOnAnActiveItem) {
    const HitCase& c = GetParam();
    // The check is needed because calling an empty std::function throws.
    if (c.setup) c.setup(*this);
    tap(c.at.x, c.at.y);
    EXPECT_EQ(clicks, c.hits ? 1 : 0);
    // The two counts are opposites: a touch the menu takes never reaches the floor, and one it
    // refuses must do so.
    EXPECT_EQ(floorTouches, c.hits ? 0 : 1);
}

// The cast down is valid because setups are only called by the MenuHitTest body, which passes
// itself. The body may hold commas only inside parentheses, as in setPosition(60, 0), or the
// preprocessor would split it into several arguments.
#define HIT_SETUP(body) [](MenuTest& base) { auto& t = static_cast<MenuHitTest&>(base); (void)t; body; }

// The edges belong to the box 160..240: x = 240 hits and 240.5 misses. Scale 2 grows it about its
// centre to 120..280, so 275 hits. Moving the menu by 60 shifts it to 220..300, so 260, outside
// before, hits.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuHitTest,
    ::testing::Values(
        HitCase{"centre", {200, 300}, nullptr, true},
        HitCase{"lower_left_edge", {160, 280}, nullptr, true},
        HitCase{"upper_right_edge", {240, 320}, nullptr, true},
        HitCase{"just_outside", {240.5f, 300}, nullptr, false},
        HitCase{"disabled_item", {200, 300}, HIT_SETUP(t.theItem()->setEnabled(false)), false},
        HitCase{"hidden_item", {200, 300}, HIT_SETUP(t.theItem()->setVisible(false)), false},
        HitCase{"hidden_ancestor", {200, 300}, HIT_SETUP(t.theHolder()->setVisible(false)), false},
        HitCase{"disabled_menu", {200, 300}, HIT_SETUP(t.theMenu()->setEnabled(false)), false},
        HitCase{"item_at_scale_zero", {200, 300}, HIT_SETUP(t.theItem()->setScale(0)), false},
        HitCase{"menu_at_scale_zero", {200, 300}, HIT_SETUP(t.theMenu()->setScale(0)), false},
        HitCase{"scaled_item_grows_its_box", {275, 300}, HIT_SETUP(t.theItem()->setScale(2)), true},
        HitCase{"moved_menu_moves_items", {260, 300}, HIT_SETUP(t.theMenu()->setPosition(60, 0)), true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ShowsSelectedPictureWhileOverAndCallsBackOnceOnEndOver) {
    Node* normal = item->getNormalImage();
    Node* selected = item->getSelectedImage();
    ASSERT_TRUE(normal && selected);
    touchDown(200, 300);
    step();
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Leaving the item puts the normal picture back but doesn't end the touch: when it returns
    // inside, the item is selected again and the release still clicks, once.
    touchMove(400, 300);
    step();
    EXPECT_FALSE(selected->isVisible());
    EXPECT_TRUE(normal->isVisible());
    touchMove(210, 305);
    step();
    EXPECT_TRUE(selected->isVisible());
    touchUp(210, 305);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(floorTouches, 0);
}

TEST_F(MenuTest, EndAwayFromTheItemDoesNotCallBack) {
    drag(Vec2(200, 300), Vec2(500, 500));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(floorTouches, 0);  // still the menu's touch
}

TEST_F(MenuTest, DisabledItemShowsDisabledPictureElseNormal) {
    auto* withDisabled = MenuItemImage::create("btn.png", "btn_on.png", "btn_off.png", nullptr);
    withDisabled->setEnabled(false);
    EXPECT_TRUE(withDisabled->getDisabledImage()->isVisible());
    EXPECT_FALSE(withDisabled->getNormalImage()->isVisible());
    EXPECT_EQ(withDisabled->getDescriptionExtra(), " enabled=0");

    // This item was made without a disabled picture, so the normal one stays visible.
    item->setEnabled(false);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    EXPECT_EQ(item->getDescriptionExtra(), " enabled=1");
}

TEST_F(MenuTest, ToggleAdvancesItsIndexBeforeCallingBack) {
    std::vector<unsigned> seen;
    // The lambda reads the index from its sender, which shows the value at the moment of the call.
    // Starting from 0, the first tap reports 1 and the second wraps round to 0.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        MenuItemImage::create("btn.png", "btn_on.png"), MenuItemImage::create("btn_off.png", "btn_on.png"),
        nullptr);
    toggle->setPosition(600, 300);
    menu->addChild(toggle);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    tap(600, 300);
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems().at(1));
    // The toggle keeps both items in its list, but only the selected one is its child, so only
    // that one is in the node tree.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    tap(600, 300);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
}

TEST_F(MenuTest, ItemsCascadeColourAndOpacityToTheirPictures) {
    item->setColor(Color3B(255, 0, 0));
    item->setOpacity(128);
    // The values are set on the item and read as displayed on its picture, so they must have been
    // passed down. The picture's own opacity is left alone, so 128 arrives unchanged.
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 128);
}

TEST_F(MenuTest, LayerLikeDefaultsAndAlignment) {
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Director::getInstance()->getWinSize());

    auto* a = MenuItem::create();
    a->setContentSize(Size(10, 40));
    auto* b = MenuItem::create();
    b->setContentSize(Size(30, 60));
    Menu* m = Menu::create(a, b, nullptr);
    // The stack is 40 + 10 + 60 = 110 high and centred on 0, so it starts at 55. The first centre
    // is 55 - 20 = 35; the second item starts at 5 and has its centre at 5 - 30 = -25.
    m->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 35));
    EXPECT_EQ(b->getPosition(), Vec2(0, -25));
    // The row is 10 + 10 + 30 = 50 wide and starts at -25, which puts the centres at -20 and 10.
    // The y values of the earlier column go back to 0.
    m->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(-20, 0));
    EXPECT_EQ(b->getPosition(), Vec2(10, 0));
}

TEST_F(MenuTest, ItemRemovedInItsCallbackIsSafe) {
    // This replaces the fixture's callback, so one tap still counts once. The menu leaves the tree
    // while its own touch is being handled, and menu and item must last until the callback has
    // returned.
    item->setCallback([this](Ref*) {
        ++clicks;
        menu->removeFromParent();
    });
    tap(200, 300);
    EXPECT_EQ(clicks, 1);
    // With the menu gone from the scene, the same tap reaches the floor.
    tap(200, 300);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(floorTouches, 1);
}

}  // namespace
