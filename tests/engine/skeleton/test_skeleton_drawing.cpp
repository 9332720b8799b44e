// A skeleton drawn through the software renderer lands its attachments,
// skin and draw order where the pose puts them.
#include <gtest/gtest.h>

#include <array>

#include "DrawingFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"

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

}  // namespace
