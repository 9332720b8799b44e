// The room photo: the cat drawn alone where the look puts it, then put back;
// "my_image.jpg" in the writable folder with the save's log line; the picture
// in the mirror that fades after 3 s and gives way to the next; the living
// room's look; a save that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BathRoomFixture.h"
#include "engine/core/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/storage/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture2D.h"

#include "home/RoomPhoto.h"

using namespace eng;
using namespace bath_testing;

namespace {

// The transform the node was drawn with in the capture.
const RenderCommand* drawnAs(const RenderTexture* texture, const Node* node) {
    // Looks for the first command recorded for the node; a null result means the node was not
    // drawn at all. The pointer goes into the texture's own capture list, so read it before that
    // list changes.
    for (const RenderCommand& c : texture->getLastCapture())
        if (c.node == node) return &c;
    return nullptr;
}

class MirrorPhoto : public BathRoomFixture {};

TEST_F(MirrorPhoto, TheCatPosesTwiceAsLargeInTheTextureAndComesBackAsItWas) {
    enter();
    // Position and flip both differ from the pose expected in the texture, so the checks can tell
    // the pose from the state that has to come back.
    room->cat->setPosition(300, 160);  // held up, facing left
    room->cat->setScaleX(-1);
    // The glass is passed twice: once as the frame that the texture is sized for, once as the
    // parent that the picture is added to.
    RenderTexture* texture = room->mirrorPhoto.take(room->cat, room->mirrorGlass, room->mirrorGlass);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTexture()->getPixelsWide(), 496);
    EXPECT_EQ(texture->getTexture()->getPixelsHigh(), 452);
    const RenderCommand* cat = drawnAs(texture, room->cat);
    ASSERT_NE(cat, nullptr) << "the cat is drawn alone";
    // The cat's origin lands at half the width, 496 / 2 = 248, and 100 below half the height, 452
    // / 2 - 100 = 126.
    EXPECT_EQ(cat->transform.apply(Vec2(0, 0)), Vec2(248, 126));
    // Positive although the cat's scaleX is -1: the pose replaces the cat's scale and does not
    // multiply it.
    EXPECT_FLOAT_EQ(cat->transform.a, 0.7f);
    EXPECT_FLOAT_EQ(cat->transform.d, 0.7f);
    for (const RenderCommand& c : texture->getLastCapture()) EXPECT_NE(c.node, room->background);

    EXPECT_EQ(room->cat->getPosition(), Vec2(300, 160));
    EXPECT_FLOAT_EQ(room->cat->getScaleX(), -1);
    EXPECT_FLOAT_EQ(room->cat->getScaleY(), 1);
}

TEST_F(MirrorPhoto, AMirrorTapSavesThePictureAndShowsItForThreeSeconds) {
    enter();
    tapOn(room->mirrorGlass);
    EXPECT_EQ(timesPlayed("mirror_touch.mp3"), 1);
    const std::filesystem::path file = dataDir / "my_image.jpg";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(logged("filepath : " + file.string()));

    Sprite* first = room->mirrorPhoto.photo();
    ASSERT_NE(first, nullptr);
    // The second tap takes this sprite off the glass, which may drop its last reference. The extra
    // one keeps it readable until the release at the end of the test.
    first->retain();
    EXPECT_EQ(first->getParent(), room->mirrorGlass);
    // A quarter of the texture's 496 x 452, so the picture is centred on a glass half that size.
    EXPECT_EQ(first->getPosition(), Vec2(124, 113));
    EXPECT_FLOAT_EQ(first->getScale(), 0.75f);
    EXPECT_TRUE(first->isFlippedY());
    EXPECT_EQ(first->getOpacity(), 255);
    // Steps are frames at 60 a second. After 178 of them, two short of 3 s, the picture must still
    // be fully opaque.
    step(3 * 60 - 2);
    EXPECT_EQ(first->getOpacity(), 255);
    // 197 frames in all, about 3.28 s, by which time the fade has to be over.
    step(19);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(first->getParent(), room->mirrorGlass) << "faded, not removed";

    // The next photo takes the old one away at once and runs its own 3 s.
    tapOn(room->mirrorGlass);
    EXPECT_EQ(first->getParent(), nullptr);
    Sprite* second = room->mirrorPhoto.photo();
    ASSERT_NE(second, nullptr);
    // This comparison needs the first sprite still alive: a freed one could hand its address to
    // the new sprite.
    EXPECT_NE(second, first);
    // Two seconds into the second photo but 317 stepped frames after the first tap, so full
    // opacity means the count started afresh.
    step(120);
    EXPECT_EQ(second->getOpacity(), 255);
    first->release();
}

TEST_F(MirrorPhoto, ASaveThatCannotBeWrittenLeavesALogLine) {
    enter();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // tap. No folder can be made beneath a regular file, which makes the save fail without
    // touching permissions.
    std::ofstream(dataDir / "blocker") << "a file where the folder should be";
    FileUtils::getInstance().setWritablePath((dataDir / "blocker" / "photos").string());
    tapOn(room->mirrorGlass);
    step(1);
    EXPECT_TRUE(logged("cannot save"));
    EXPECT_FALSE(logged("filepath : "));
    EXPECT_NE(room->mirrorPhoto.photo(), nullptr) << "the mirror still shows the cat";
}

class LivingRoomLook : public testing_support::GameFixture {};

TEST_F(LivingRoomLook, TheTextureIsTheFramesSizeAndThePictureStaysOverTheFrame) {
    // Sizes are set before the sprites are created, so that the frame is 300 x 200 and the
    // expected numbers below hold.
    PictureSizes::getInstance().set("frame.png", 300, 200);
    PictureSizes::getInstance().set("cat.png", 100, 100);
    runEmptyScene();
    Layer* room = Layer::create();
    Director::getInstance()->getRunningScene()->addChild(room);
    Sprite* frame = Sprite::create("frame.png");
    frame->setPosition(600, 400);
    room->addChild(frame);
    Sprite* cat = Sprite::create("cat.png");
    cat->setPosition(250, 48);
    // Uneven and flipped on purpose, so that neither the 0.9 of the pose nor the 1 expected
    // afterwards can be a leftover.
    cat->setScale(-1.2f, 1.1f);
    room->addChild(cat);

    RoomPhoto photo(RoomPhoto::LivingRoom());
    // Here frame and parent differ: the frame gives the texture its size, while the picture
    // becomes a child of the room.
    RenderTexture* texture = photo.take(cat, frame, room);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTexture()->getPixelsWide(), 300);
    EXPECT_EQ(texture->getTexture()->getPixelsHigh(), 200);
    const RenderCommand* drawn = drawnAs(texture, cat);
    ASSERT_NE(drawn, nullptr);
    // The centre of the 100 x 100 cat is measured because its corner depends on the scale: at 0.9
    // the left edge would be at 150 - 45 = 105.
    EXPECT_EQ(drawn->transform.apply(Vec2(50, 50)), Vec2(150, -110)) << "the picture's centre at (W/2, H/2 - 210)";
    EXPECT_FLOAT_EQ(drawn->transform.a, 0.9f);
    EXPECT_EQ(cat->getPosition(), Vec2(250, 48));
    // Unlike the mirror, which gives back the flip, this look leaves the cat at scale 1 whatever
    // it had before.
    EXPECT_FLOAT_EQ(cat->getScaleX(), 1);
    EXPECT_FLOAT_EQ(cat->getScaleY(), 1);

    Sprite* picture = photo.photo();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), room);
    // 9 to the right of the frame's position and 13 below it.
    EXPECT_EQ(picture->getPosition(), Vec2(609, 387));
    EXPECT_FLOAT_EQ(picture->getScale(), 0.66f);
    // Five seconds, well past the mirror's three: in this look the picture does not fade.
    step(5 * 60);
    EXPECT_EQ(picture->getOpacity(), 255);
}

}  // namespace
