// A touch the host cancels must let go of the widget that took it: the next
// touch works as if the cancelled one had never begun.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

using namespace eng;

namespace {

// Puts a widget at (300, 300) into the scene; `responses` counts what it does
// for a finished touch.
using WidgetSetup = std::function<void(Scene* scene, int& responses)>;

// The setup builds the widget and hooks its own kind of response to the shared counter, which lets
// one test body serve widgets with different callbacks.
struct WidgetCase {
    const char* name;
    WidgetSetup setup;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WidgetCase. It prints the name, where the default would dump the bytes of the struct.
void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.name; }

class CancelledTouchTest : public testing_support::EngineFixture,
                           public ::testing::WithParamInterface<WidgetCase> {};

// Begins a touch, cancels it, then makes a full drag. A widget that still held the cancelled touch
// would ignore the drag and leave the count at 0.
TEST_P(CancelledTouchTest, TheWidgetTakesTheNextTouch) {
    PictureSizes::getInstance().set("w.png", 100, 80);
    Scene* scene = runEmptyScene();
    int responses = 0;
    GetParam().setup(scene, responses);
    const Vec2 at(300, 300);

    touchDown(at.x, at.y, 0);
    // The step lets the widget take the touch before the cancel arrives; otherwise there would be
    // nothing to let go of.
    step();
    Director::getInstance()->getEventDispatcher()->dispatchTouchAt(EventTouch::EventCode::CANCELLED, 0, at);
    step();
    // A cancelled touch is not a finished one, so it must not click, release the slider or scroll.
    EXPECT_EQ(responses, 0);

    // Moving up by 5 suits all the widgets: y = 305 is still inside an 80-high box around 300, so
    // a button or menu item clicks, while the movement is enough to shift the scroll view.
    drag(at, at + Vec2(0, 5), 2, 1);
    EXPECT_EQ(responses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, CancelledTouchTest,
    ::testing::Values(
        WidgetCase{"Button",
                   [](Scene* scene, int& responses) {
                       auto* b = Button::create("w.png");
                       b->setPosition(300, 300);
                       b->addClickEventListener([&responses](Ref*) { ++responses; });
                       scene->addChild(b);
                   }},
        WidgetCase{"Menu",
                   [](Scene* scene, int& responses) {
                       auto* item = MenuItemImage::create("w.png", "w.png", [&responses](Ref*) { ++responses; });
                       item->setPosition(300, 300);
                       scene->addChild(Menu::create(item, nullptr));
                   }},
        WidgetCase{"Slider",
                   [](Scene* scene, int& responses) {
                       auto* s = Slider::create();
                       s->loadBarTexture("w.png");
                       s->loadSlidBallTextures("w.png", "w.png", "");
                       s->setPosition(300, 300);
                       s->addEventListener([&responses](Ref*, Slider::EventType t) {
                           // Only the release of the ball counts as a finished touch. Other slider
                           // events would push the count past the single response expected.
                           if (t == Slider::EventType::ON_SLIDEBALL_UP) ++responses;
                       });
                       scene->addChild(s);
                   }},
        WidgetCase{"ScrollView",
                   [](Scene* scene, int& responses) {
                       auto* v = ScrollView::create();
                       v->setDirection(ScrollView::Direction::VERTICAL);
                       // With its anchor at the lower left corner and a size of 600 x 600, the
                       // view has the touch point (300, 300) at its centre without being moved.
                       v->setAnchorPoint(Vec2(0, 0));
                       v->setContentSize(Size(600, 600));
                       // The inner container is 600 higher than the view, which gives the vertical
                       // drag room to move it.
                       v->setInnerContainerSize(Size(600, 1200));
                       // A drag moves the container.
                       Vec2 start = v->getInnerContainerPosition();
                       // The scroll view gets no callback here; its position is compared with the
                       // starting one at each update instead. The container stays displaced once
                       // moved, so the count is set to 1 and not raised, which would add one per
                       // update.
                       v->schedule(
                           [v, &responses, start](float) {
                               if (v->getInnerContainerPosition() != start) responses = 1;
                           },
                           "watch");
                       scene->addChild(v);
                   }}),
    [](const ::testing::TestParamInfo<WidgetCase>& info) { return std::string(info.param.name); });

}  // namespace
