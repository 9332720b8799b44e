// A skeleton drawn through the software renderer lands its attachments,
// skin and draw order where the pose puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "DrawingFixture.h"
#include "engine/render/Placeholder.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

using namespace eng;

namespace {

class SkeletonDrawingTest : public testing_support::DrawingFixture {
protected:
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p = pixelAt(float(x), float(y));
        return {p[0], p[1], p[2]};
    }
    void draw() { frame(); }
};

TEST_F(SkeletonDrawingTest, AttachmentsDrawInSlotOrderWithTheChosenSkin) {
    auto* cat = SkeletonAnimation::createWithJsonFile("skeleton/cat.json", "skeleton/cat.atlas");
    ASSERT_NE(cat, nullptr);
    cat->setSkin("c1");
    cat->setPosition(512, 384);
    scene->addChild(cat);
    draw();
    using C = std::array<int, 3>;
    EXPECT_EQ(at(552, 414), (C{230, 80, 80})) << "body, outside the dress";
    EXPECT_EQ(at(512, 384), (C{80, 80, 230})) << "the dress is drawn over the body";
    EXPECT_EQ(at(522, 434), (C{80, 200, 80})) << "right pupil of skin c1";
    EXPECT_EQ(at(700, 700), (C{0, 0, 0})) << "nothing else";

    // Hiding a slot by its colour leaves the body under it.
    cat->findSlot("cloth/dress_1")->getColor().a = 0;
    draw();
    EXPECT_EQ(at(512, 384), (C{230, 80, 80}));
}

TEST_F(SkeletonDrawingTest, AMissingAtlasPageDrawsPlaceholderBoxes) {
    auto* cat = SkeletonAnimation::createWithJsonFile("skeleton/cat.json", "skeleton/missing_page.atlas");
    ASSERT_NE(cat, nullptr);
    cat->setPosition(512, 384);
    scene->addChild(cat);
    draw();
    // Whatever the placeholder colour, the body's box is filled.
    auto c = at(552, 414);
    EXPECT_NE(c, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SkeletonDrawingTest, AMissingSkeletonDrawsABoxWithItsNameAndWhatItPlays) {
    FileUtils::getInstance().addSearchPath(dataDir.string());
    std::ofstream(dataDir / "picture-sizes.txt") << "cat_slot_kitchen.json 300 360\n";
    PictureSizes::getInstance().reload();
    auto* cat = SkeletonAnimation::createWithJsonFile("cat_slot_kitchen.json", "cat_slot_kitchen.atlas");
    cat->setPosition(512, 100);
    scene->addChild(cat);
    cat->setAnimation(0, "slap_hit", false);
    draw();
    // The box: x 362..662, y 100..460, in the colour of the file's name.
    const Color4B fill = placeholderFillColor("cat_slot_kitchen.json");
    auto px = [&](int x, int y) {
        const uint8_t* p = pixelAt(float(x), float(y));
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    using testing_support::colourNear;
    EXPECT_TRUE(colourNear(px(370, 110), fill, 2, false));
    EXPECT_TRUE(colourNear(px(655, 450), fill, 2, false));
    EXPECT_TRUE(colourNear(px(512, 96), Color4B(0, 0, 0, 255), 0, false)) << "below the feet";
    EXPECT_TRUE(colourNear(px(667, 300), Color4B(0, 0, 0, 255), 0, false)) << "right of the box";
    // Its two lines of writing, in the middle of the box.
    auto writing = [&]() {
        std::vector<uint8_t> ink;
        for (int y = 240; y < 320; ++y)
            for (int x = 370; x < 655; ++x) ink.push_back(!colourNear(px(x, y), fill, 40, false));
        return ink;
    };
    std::vector<uint8_t> slap = writing();
    EXPECT_GT(std::count(slap.begin(), slap.end(), 1), 100);

    // Another animation: the same box, other writing.
    cat->setAnimation(0, "run_normal_ani", true);
    draw();
    EXPECT_TRUE(colourNear(px(370, 110), fill, 2, false));
    std::vector<uint8_t> run = writing();
    EXPECT_GT(std::count(run.begin(), run.end(), 1), 100);
    EXPECT_NE(run, slap);
}

}  // namespace
