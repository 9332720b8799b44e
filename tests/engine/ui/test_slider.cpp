/*
 * Checks how a slider turns touch positions into whole percentages and which touches it accepts.
 * The fixture centres a track 221 wide at x 537.5 and records the percentage at each change event.
 * One group of cases asks percentAt directly, while the other tests send touches through the scene
 * and compare the recorded list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CaseName.h"
#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Slider.h"

using namespace eng;

namespace {

class SliderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PictureSizes::getInstance().set("track.png", 300, 12);
        PictureSizes::getInstance().set("ball.png", 30, 30);
        scene = runEmptyScene();
        slider = Slider::create();
        slider->loadBarTexture("track.png");
        slider->loadSlidBallTextures("ball.png", "ball.png", "");
        slider->setScale9Enabled(true);
        slider->setCapInsets(Rect(0, 0, 0, 0));
        slider->setContentSize(Size(221, 10));
        slider->setPosition(537.5f, 413);  // x 427..648, y 408..418
        // Set before the listener is added, so the recorded list starts empty.
        slider->setPercent(100);
        slider->addEventListener([this](Ref*, Slider::EventType t) {
            if (t == Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(slider->getPercent());
        });
        scene->addChild(slider);
    }

    Scene* scene = nullptr;
    Slider* slider = nullptr;
    std::vector<int> percents;
};

struct PercentCase {
    const char* name;
    float x;
    int percent;
};

class SliderPercentTest : public SliderTest, public ::testing::WithParamInterface<PercentCase> {};

// The share is cut, not rounded: 218.7 / 221 is 98.96 percent and gives 98, while 2.2 / 221 is
// just under 1 percent and gives 0. Positions beyond either end give 0 or 100.
TEST_P(SliderPercentTest, PercentIsTruncatedShareOfTheWidthClamped) {
    EXPECT_EQ(slider->percentAt(Vec2(GetParam().x, 413)), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderPercentTest,
                         ::testing::Values(PercentCase{"left end", 427, 0},
                                           PercentCase{"just short of one percent", 427 + 2.2f, 0},
                                           PercentCase{"one percent", 427 + 2.22f, 1},
                                           PercentCase{"half", 427 + 110.5f, 50},
                                           PercentCase{"a third truncated", 427 + 73.6f, 33},
                                           PercentCase{"near the right end truncated", 427 + 218.7f, 98},
                                           PercentCase{"right end", 648, 100},
                                           PercentCase{"right of the track", 700, 100},
                                           PercentCase{"left of the track", 300, 0}),
                         testing_support::CaseName());

TEST_F(SliderTest, ReportsOnBeganAndEveryMove) {
    // The set size holds, not the 300 by 12 of the track picture.
    EXPECT_EQ(slider->getContentSize(), Size(221, 10));
    touchDown(427 + 110.5f, 413);
    step();
    touchMove(427 + 110.5f, 413);  // no change still reports
    step();
    // The touch began on the slider, so it keeps following even where a new touch would miss.
    touchMove(900, 500);  // far off the track: clamped, still ours
    step();
    touchMove(100, 413);
    step();
    touchUp(100, 413);
    step();
    // One entry for the press and one for each of the three moves; the release adds none.
    EXPECT_EQ(percents, (std::vector<int>{50, 50, 100, 0}));
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, TakesTouchesOnTheBallOrTheTrackOnly) {
    slider->setPercent(0);
    // Leaves only what the taps report, whatever setPercent may have added.
    percents.clear();
    // At 0 percent the ball is centred on x 427 and reaches up to y 428, so y 425 hits it though
    // the track ends at 418. The value still comes from x: 5 / 221 is 2.26 percent, cut to 2.
    tap(427 + 5, 413 + 12);  // above the 10-high track, on the 30x30 ball at the left end
    EXPECT_EQ(percents, (std::vector<int>{2}));
    // Misses both track and ball, so the list must not grow.
    tap(600, 450);
    EXPECT_EQ(percents.size(), 1u);
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
}

}  // namespace
