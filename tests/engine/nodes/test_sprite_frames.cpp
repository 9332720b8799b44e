/*
 * Checks the cache that maps frame names to parts of sheet textures. Sheets are loaded by plist
 * name, frames are then looked up, and the tests follow what happens when sheets overlap, caches
 * are purged or input is missing. The cache is a shared singleton, so the order of loading and
 * removal within a test decides what a lookup finds.
 */
#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

using namespace eng;

namespace {

class SpriteFrameCacheTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().addSearchPath(fixture("textures"), true);
    }
    SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }
};

// The rectangle gives the size before rotation: key.png of sheet2 is 8 x 12 but takes 12 x 8 on
// the page when rotated. The original size is the untrimmed box, and the offset is how far the
// trimmed part's centre lies from the centre of that box.
struct FrameCase {
    const char* sheet;
    const char* name;
    const char* texture;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

TEST_F(SpriteFrameCacheTest, ReadsSheetFormats) {
    const FrameCase cases[] = {
        {"sheet2.plist", "gem.png", "sheet.png", Rect(0, 0, 10, 6), false, Vec2(0, 0), Size(10, 6)},
        {"sheet2.plist", "key.png", "sheet.png", Rect(10, 0, 8, 12), true, Vec2(1, -1), Size(12, 14)},
        // No textureFileName: the plist name with ".png".
        {"sheet3.plist", "coin.png", "sheet3.png", Rect(0, 8, 6, 6), false, Vec2(0, 0), Size(6, 6)},
        {"sheet3.plist", "key.png", "sheet3.png", Rect(22, 0, 4, 10), true, Vec2(0, 0), Size(4, 10)},
    };
    for (const FrameCase& c : cases) {
        // Both sheets contain a key.png, so frames from an earlier case must be cleared or the
        // lookup could return the wrong one.
        frames().reset();
        frames().addSpriteFramesWithFile(c.sheet);
        SpriteFrame* f = frames().getSpriteFrameByName(c.name);
        ASSERT_NE(f, nullptr) << c.sheet << " " << c.name;
        EXPECT_EQ(f->getRect(), c.rect) << c.name;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(f->getOffset(), c.offset) << c.name;
        EXPECT_EQ(f->getOriginalSize(), c.original) << c.name;
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(f->getTexture()->getName(), c.texture);
        EXPECT_FALSE(f->getTexture()->isPlaceholder());
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 32);
    }
    // The last case leaves sheet3 loaded. An alias must lead to the very same frame object, not to
    // an equal copy.
    EXPECT_EQ(frames().getSpriteFrameByName("coin_alias.png"), frames().getSpriteFrameByName("coin.png"));
}

// Loading a second sheet replaces key.png, which both contain, and leaves gem.png as the same
// object. From then on key.png belongs to sheet3, so removing sheet2 takes away gem.png alone.
TEST_F(SpriteFrameCacheTest, LaterSheetReplacesSameNamedFrames) {
    frames().addSpriteFramesWithFile("sheet2.plist");
    SpriteFrame* gem = frames().getSpriteFrameByName("gem.png");
    Sprite* holder = Sprite::createWithSpriteFrameName("key.png");
    frames().addSpriteFramesWithFile("sheet3.plist");
    EXPECT_EQ(frames().getSpriteFrameByName("gem.png"), gem);
    SpriteFrame* key = frames().getSpriteFrameByName("key.png");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getRect(), Rect(22, 0, 4, 10));
    // A sprite made before keeps the picture it had.
    EXPECT_EQ(holder->getContentSize(), Size(12, 14));

    // Removing the first sheet leaves the frame the second one replaced.
    frames().removeSpriteFramesFromFile("sheet2.plist");
    EXPECT_EQ(frames().findSpriteFrame("gem.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("key.png"), key);
}

// No sprite uses these frames, yet the purge calls must keep them, and the frames in turn keep
// their page texture loaded.
TEST_F(SpriteFrameCacheTest, FramesSurvivePurgesUntilRemoved) {
    frames().addSpriteFramesWithFile("sheet2.plist");
    auto* textures = Director::getInstance()->getTextureCache();
    Texture2D* page = textures->getTextureForKey("sheet.png");
    textures->removeUnusedTextures();
    frames().removeUnusedSpriteFrames();
    Director::getInstance()->purgeCachedData();
    ASSERT_NE(frames().findSpriteFrame("gem.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("gem.png")->getTexture(), page);
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), page);

    frames().removeSpriteFrameByName("gem.png");
    EXPECT_EQ(frames().findSpriteFrame("gem.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("key.png"), nullptr);
    frames().removeSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    // The page can be dropped only now, because the frames that held it were removed just before.
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadInputIsLoggedAndEmpty) {
    frames().addSpriteFramesWithFile("no_such_sheet.plist");
    EXPECT_TRUE(logged("no frames in no_such_sheet.plist"));
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    // The percent sign checks that the name reaches the log as plain text and is not taken as a
    // format.
    EXPECT_EQ(frames().getSpriteFrameByName("nothing%s.png"), nullptr);
    EXPECT_TRUE(logged("no sprite frame named nothing%s.png"));
    // An explicit texture file overrides the metadata.
    frames().addSpriteFramesWithFile("sheet2.plist", "three_by_five.png");
    EXPECT_EQ(frames().getSpriteFrameByName("gem.png")->getTexture()->getName(), "three_by_five.png");
}

}  // namespace
