/*
 * Drives a vertical scroll view with simulated touches and checks how far its inner container
 * moves and whether a button inside still gets its click. The fixture puts a 400 by 300 view at
 * the screen origin over a 900 high container, so the container's y runs from -600 at the top to 0
 * at the bottom. The listeners count clicks and record touch phases for the tests to compare. A
 * separate horizontal view covers timed scrolling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CaseName.h"
#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace eng;
using TE = Button::TouchEventType;

namespace {

class ScrollViewTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PictureSizes::getInstance().set("icon.png", 100, 80);
        scene = runEmptyScene();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setAnchorPoint(Vec2(0, 0));
        view->setPosition(0, 0);
        view->setContentSize(Size(400, 300));
        view->setInnerContainerSize(Size(400, 900));
        scene->addChild(view);

        button = Button::create("icon.png");
        button->setPosition(200, 750);  // 150 on screen while at the top
        button->addClickEventListener([this](Ref*) { ++clicks; });
        button->addTouchEventListener([this](Ref*, TE t) { events.push_back(t); });
        view->addChild(button, 1);
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<TE> events;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndChildrenGoIntoTheContainer) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    // Children added to the view are handed to the inner container, so they move with it.
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getViewRect(), Rect(0, 0, 400, 300));
}

// One drag starting on the button: its vertical distance, whether the click survives, and the
// container's y afterwards.
struct DragCase {
    const char* name;
    float dy;
    bool clicks;
    float containerY;
};

class ScrollThresholdTest : public ScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollThresholdTest, MovesBeyondTenPointsScrollAndCancelTheButton) {
    const DragCase& c = GetParam();
    drag(Vec2(200, 150), Vec2(200, 150 + c.dy), 4);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    // Once past the threshold the whole distance counts: 40 up gives -600 + 40 = -560, with no ten
    // points taken off.
    EXPECT_EQ(view->getInnerContainerPosition().y, c.containerY);
    if (!c.clicks) {
        // Stops here when nothing was recorded, since back() on an empty vector is undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), TE::CANCELED);
    }
}

INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollThresholdTest,
                         ::testing::Values(DragCase{"ten up still clicks", 10, true, -600},
                                           DragCase{"ten down still clicks", -10, true, -600},
                                           DragCase{"forty up scrolls", 40, false, -560},
                                           DragCase{"far up clamped", 5000, false, 0},
                                           DragCase{"forty down clamped at the top", -40, false, -600}),
                         testing_support::CaseName());

TEST_F(ScrollViewTest, TouchesOutsideTheViewReachNoChild) {
    Button* hidden = Button::create("icon.png");
    hidden->setPosition(200, 950);  // 350 on screen: above the view
    int hiddenClicks = 0;
    hidden->addClickEventListener([&](Ref*) { ++hiddenClicks; });
    view->addChild(hidden);
    // The tap lands on the button's centre, but the view ends at y 300.
    tap(200, 350);
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(ScrollViewTest, DragsOnEmptyAreaFollowTheFingerClamped) {
    // Starts left of the button. 120 up gives -600 + 120 = -480.
    drag(Vec2(50, 50), Vec2(50, 170), 3);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -480));
    // 240 down would give -720 and stops at -600; the 30 points sideways are ignored by a vertical
    // view.
    drag(Vec2(50, 250), Vec2(80, 10), 3);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, ScrollToLeftEasesOutToTheLeftEnd) {
    ScrollView* shelf = ScrollView::create();
    shelf->setDirection(ScrollView::Direction::HORIZONTAL);
    shelf->setContentSize(Size(1024, 680));
    shelf->setInnerContainerSize(Size(4096, 680));
    shelf->jumpToRight();
    // The right end is 1024 - 4096.
    EXPECT_EQ(shelf->getInnerContainerPosition().x, -3072);
    // Started before the shelf joins the scene; it must still play once the steps run.
    shelf->scrollToLeft(1.5f, true);
    scene->addChild(shelf);
    step(45);
    float half = shelf->getInnerContainerPosition().x;
    // Half of -3072 is where a linear scroll would be midway.
    EXPECT_GT(half, -1536);  // ahead of a linear scroll
    EXPECT_LT(half, 0);
    // The steps now total 95, enough to finish, so the position must be exactly 0.
    step(50);
    EXPECT_EQ(shelf->getInnerContainerPosition().x, 0);
    EXPECT_FALSE(shelf->isAutoScrolling());
}

}  // namespace
