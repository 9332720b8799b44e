// A skeleton drawn through the software renderer lands its attachments,
// skin and draw order where the pose puts them.
#include <gtest/gtest.h>

#include <array>

#include "EngineFixture.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace eng;
using testing_support::EngineFixture;

namespace {

class SkeletonDrawingTest : public EngineFixture {
protected:
    SdlRenderBackend backend;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(backend.initHeadless(1024, 768));
        Director::getInstance()->setRenderBackend(&backend);
    }
    void TearDown() override {
        Director::getInstance()->setRenderBackend(nullptr);
        EngineFixture::TearDown();
    }
    // Colour at a design point (origin bottom-left).
    std::array<int, 3> at(int x, int y) {
        size_t i = (size_t(height - 1 - y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void draw() {
        step(1);
        ASSERT_TRUE(backend.readFrame(width, height, pixels));
    }
};

TEST_F(SkeletonDrawingTest, AttachmentsDrawInSlotOrderWithTheChosenSkin) {
    Scene* scene = runEmptyScene();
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
    Scene* scene = runEmptyScene();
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
