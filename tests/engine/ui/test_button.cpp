/*
 * Drives a button with simulated touches and checks its clicks, its touch events and the picture
 * it shows. The fixture lays a touch floor into the scene, so each test can tell whether the
 * button kept a touch or let it pass. Touches sent by hand are followed by a step before the
 * results are read. The remaining tests cover how the button keeps its own picture apart from the
 * children the game adds, and in what order they are drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"

using namespace eng;
using TE = Button::TouchEventType;

namespace {

class ButtonTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The sizes are registered before the button is created, because its content size, and
        // with it the box that takes touches, comes from the picture.
        PictureSizes::getInstance().set("icon.png", 100, 80);
        PictureSizes::getInstance().set("icon_down.png", 100, 80);
        PictureSizes::getInstance().set("icon_off.png", 100, 80);
        scene = runEmptyScene();
        // Everything that is let through lands here.
        testing_support::addTouchFloor(scene, floorTouches);

        button = Button::create("icon.png", "icon_down.png");
        button->setPosition(300, 300);  // box 250..350 x 260..340
        button->addClickEventListener([this](Ref*) { ++clicks; });
        button->addTouchEventListener([this](Ref*, TE type) { events.push_back(type); });
        scene->addChild(button);
    }

    Scene* scene = nullptr;
    Button* button = nullptr;
    int clicks = 0, floorTouches = 0;
    std::vector<TE> events;
};

TEST_F(ButtonTest, ClicksWhenATouchBegunInsideEndsInside) {
    EXPECT_EQ(button->getContentSize(), Size(100, 80));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Both points lie one unit inside opposite corners of the box, so the whole box counts and not
    // just its middle. No move is sent in between, hence no MOVED among the events.
    touchDown(251, 261);
    step();
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentPicture()->getFileName(), "icon_down.png");
    touchUp(349, 339);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getTouchBeganPosition(), Vec2(251, 261));
    EXPECT_EQ(events, (std::vector<TE>{TE::BEGAN, TE::ENDED}));
    EXPECT_EQ(floorTouches, 0);
    EXPECT_EQ(button->getCurrentPicture()->getFileName(), "icon.png");
}

TEST_F(ButtonTest, EndingOutsideCancelsAndBeginningOutsidePassesThrough) {
    // Two steps give two MOVED events. The end at x = 500 lies past the right edge at 350, so the
    // touch is cancelled instead of clicking, yet the floor gets nothing because the button took
    // the touch at its beginning.
    drag(Vec2(300, 300), Vec2(500, 300), 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events, (std::vector<TE>{TE::BEGAN, TE::MOVED, TE::MOVED, TE::CANCELED}));
    EXPECT_EQ(floorTouches, 0);

    // Ten units right of the box, so the touch never belongs to the button and only the floor
    // count rises.
    tap(360, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(floorTouches, 1);
}

// The first button is never added to the scene, as only its pictures matter. The one from the
// fixture is in the scene and shows where the touch goes.
TEST_F(ButtonTest, DisabledButtonShowsDisabledPictureAndLetsTouchesThrough) {
    Button* b = Button::create("icon.png", "", "icon_off.png");
    EXPECT_EQ(b->getCurrentPicture()->getFileName(), "icon.png");
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentPicture()->getFileName(), "icon_off.png");
    EXPECT_EQ(b->getDescriptionExtra(), " enabled=0");

    button->setEnabled(false);
    tap(300, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(floorTouches, 1);
    // No disabled picture given: the normal one stands in.
    EXPECT_EQ(button->getCurrentPicture()->getFileName(), "icon.png");
}

TEST_F(ButtonTest, OwnPictureIsInternalGameChildrenAreNot) {
    EXPECT_EQ(button->getChildrenCount(), 0u);
    Sprite* badge = Sprite::create("icon_off.png");
    button->addChild(badge, 1);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren().at(0), badge);
    EXPECT_EQ(badge->getParent(), button);
    // The picture has no parent and is not in the child list, so the game's first child stands at
    // index 0 and code that walks the children never meets the picture.
    EXPECT_EQ(button->getCurrentPicture()->getParent(), nullptr);
}

TEST_F(ButtonTest, DrawsItsPictureUnderItsChildrenWithItsOpacity) {
    button->setOpacity(100);
    Sprite* badge = Sprite::create("icon_off.png");
    button->addChild(badge, 1);
    // Visiting the button with a renderer of its own records just this subtree, so exactly two
    // commands are expected: the picture first, the badge over it. The button's opacity must reach
    // the vertex alpha of the picture.
    Renderer r;
    button->visit(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.getCommands().size(), 2u);
    EXPECT_EQ(r.getCommands()[0].node, button->getCurrentPicture());
    ASSERT_FALSE(r.getCommands()[0].vertices.empty());
    EXPECT_EQ(r.getCommands()[0].vertices[0].color.a, 100);
    EXPECT_EQ(r.getCommands()[1].node, badge);
}

}  // namespace
