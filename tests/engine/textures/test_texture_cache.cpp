/*
 * Checks how the texture cache turns picture names into textures: real files, placeholders with
 * sizes from code or a manifest, and one shared texture per name. The fixture puts the texture
 * fixtures on the search path and fetches the cache from the Director after the engine fixture is
 * set up. Sizes are known before any pixel is decoded, and pixels come only through loadPixels.
 * Later tests look at lifetime, where sprites and sprite frames hold textures apart from the
 * cache, and count log lines to see what was reported.
 */
#include <fstream>

#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/TextureCache.h"

using namespace eng;

namespace {

class TextureCacheTest : public testing_support::EngineFixture {
protected:
    // The base SetUp runs first, and only then are the search path and the cache pointer taken
    // from the engine's singletons.
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().addSearchPath(fixture("textures"), true);
        cache = Director::getInstance()->getTextureCache();
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line that holds the
    // fragment twice still counts once.
    size_t linesContaining(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& l : LogSink::getInstance().all()) n += l.find(fragment) != std::string::npos;
        return n;
    }
    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, HeaderSizesWithoutDecoding) {
    struct Case { const char* file; bool ok; int w, h; };
    const Case cases[] = {
        {"three_by_five.png", true, 3, 5},
        {"four_by_two.jpg", true, 4, 2},
        {"sheet2.plist", false, 0, 0},  // not a picture
        {"absent.png", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        bool ok = readImageSize(fixture(std::string("textures/") + c.file), w, h);
        EXPECT_EQ(ok, c.ok) << c.file;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.file;
            EXPECT_EQ(h, c.h) << c.file;
        }
    }
    // A PNG header cut short is refused, not misread.
    std::string bytes = FileUtils::getInstance().getStringFromFile(fixture("textures/three_by_five.png"));
    int w = 0, h = 0;
    // Twenty bytes end just after the width: 8 of signature, 4 of chunk length, 4 of chunk type
    // and 4 of width. The height is missing, so the reader has to look at the length before it
    // reads the field.
    EXPECT_FALSE(readImageSizeFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), 20, w, h));
    EXPECT_TRUE(readImageSizeFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h));
}

TEST_F(TextureCacheTest, DecodesPixelsOnDemand) {
    Texture2D* tex = cache->addImage("three_by_five.png");
    // addImage alone decodes nothing; the pixels exist only after loadPixels has succeeded.
    EXPECT_FALSE(tex->hasPixels());
    ASSERT_TRUE(tex->loadPixels());
    ASSERT_EQ(tex->getPixels().size(), 3u * 5u * 4u);
    // Generated with red = 60·x, green = 40·y: pixel (2, 4).
    const uint8_t* p = tex->getPixels().data() + (4 * 3 + 2) * 4;
    // The offset is (4 * 3 + 2) * 4 = 56 bytes, rows running from the top. With x = 2 and y = 4
    // the colours are 60 * 2 = 120 and 40 * 4 = 160.
    EXPECT_EQ(p[0], 120);
    EXPECT_EQ(p[1], 160);
    EXPECT_EQ(p[3], 255);
    // A placeholder has a size but no file to decode, so loadPixels reports failure.
    EXPECT_FALSE(cache->addImage("ghost.png")->loadPixels());
}

TEST_F(TextureCacheTest, RealFilesAndPlaceholderSizes) {
    // These entries must be set before the loop, because a texture is created on the first request
    // for its name and shared from then on.
    PictureSizes::getInstance().set("coded.png", 11, 22);
    PictureSizes::getInstance().set("ghost.png", 5, 5);  // code entries win over the manifest
    struct Case { const char* name; bool placeholder; int w, h; };
    const Case cases[] = {
        {"three_by_five.png", false, 3, 5},  // the manifest says 99×99: the real file wins
        {"four_by_two.jpg", false, 4, 2},
        {"ghost.png", true, 5, 5},
        {"my pic.png", true, 7, 9},          // names may hold spaces
        {"rooms/my pic.png", true, 7, 9},    // found by its base name
        {"coded.png", true, 11, 22},
        {"unknown.png", true, 64, 64},
        {"", true, 64, 64},
    };
    for (const Case& c : cases) {
        Texture2D* t = cache->addImage(c.name);
        // A missing picture still yields a texture, never null, so callers can go on with a
        // placeholder.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->isPlaceholder(), c.placeholder) << c.name;
        EXPECT_EQ(t->getPixelsWide(), c.w) << c.name;
        EXPECT_EQ(t->getPixelsHigh(), c.h) << c.name;
        EXPECT_EQ(t->getName(), c.name);
        EXPECT_EQ(cache->addImage(c.name), t) << "one texture per name: " << c.name;
    }
    // A malformed manifest line is logged with its number, and the good entries are still used, as
    // the cases above show.
    EXPECT_TRUE(logged("bad line 8"));
}

TEST_F(TextureCacheTest, ManifestFirstEntryWinsAcrossSearchPaths) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manifests are looked up.
    std::ofstream(dataDir / "picture-sizes.txt") << "# later path\nghost.png 300 200\nonly_here.png 8 6\n";
    FileUtils::getInstance().addSearchPath(dataDir.string());  // after the fixture folders
    // Both manifests name ghost.png. The fixture folder comes first in the search order, so its
    // 120 beats the 300 written here, while only_here.png is still found in the later one.
    EXPECT_EQ(cache->addImage("ghost.png")->getPixelsWide(), 120);
    EXPECT_EQ(cache->addImage("only_here.png")->getPixelsHigh(), 6);

    // The reset drops the entries already read. The next lookup then reads the manifests under the
    // new search paths, where only the 300 x 200 entry is left.
    PictureSizes::getInstance().reset();
    FileUtils::getInstance().setSearchPaths({dataDir.string()});
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSizes::getInstance().lookup("ghost.png", w, h));
    EXPECT_EQ(w, 300);
}

// The record of names already reported has to outlive the textures, since emptying the cache each
// round would otherwise bring the line back.
TEST_F(TextureCacheTest, MissingPictureLoggedOncePerName) {
    for (int i = 0; i < 3; ++i) {
        cache->addImage("nowhere_a.png");
        cache->addImage("nowhere_b.png");
        cache->removeAllTextures();  // a new texture each time, still one line
    }
    EXPECT_EQ(linesContaining("nowhere_a.png"), 1u);
    EXPECT_EQ(linesContaining("nowhere_b.png"), 1u);
    cache->addImage("three_by_five.png");
    EXPECT_EQ(linesContaining("three_by_five.png"), 0u);
}

TEST_F(TextureCacheTest, PurgeKeepsTexturesInUse) {
    Sprite* live = Sprite::create("three_by_five.png");
    // Sprites are handed out autoreleased. This retain carries the sprite over the drain below and
    // is paired with the release at the end of the test.
    live->retain();
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet2.plist");
    Texture2D* liveTex = live->getTexture();
    Texture2D* sheetTex = cache->getTextureForKey("sheet.png");
    ASSERT_NE(sheetTex, nullptr);
    {
        // Leaving the braces does not destroy the sprite, as the pool still holds it; the drain
        // does.
        Sprite* gone = Sprite::create("four_by_two.jpg");
        (void)gone;
    }
    AutoreleasePool::getInstance().drain();  // the second sprite dies here

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("three_by_five.png"), liveTex);
    EXPECT_EQ(cache->getTextureForKey("sheet.png"), sheetTex);  // held by frames
    EXPECT_EQ(cache->getTextureForKey("four_by_two.jpg"), nullptr);
    EXPECT_NE(cache->addImage("four_by_two.jpg"), nullptr);

    // Unlike removeUnusedTextures, this also drops textures in use. The sprite's own reference
    // keeps its texture alive, so the next request builds a second texture under the same name,
    // with a different id.
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(live->getTexture(), liveTex);  // the sprite keeps its own
    EXPECT_EQ(liveTex->getPixelsWide(), 3);
    Texture2D* fresh = cache->addImage("three_by_five.png");
    EXPECT_NE(fresh->getId(), liveTex->getId());
    live->release();
}

// Parameters and mipmaps belong to the shared texture, not to the caller. What is set through one
// pointer shows through the other, in both directions.
TEST_F(TextureCacheTest, TextureParametersStored) {
    Texture2D* t = cache->addImage("three_by_five.png");
    t->setTexParameters({gl::NEAREST, gl::NEAREST, gl::REPEAT, gl::REPEAT});
    t->generateMipmap();
    Texture2D* again = cache->addImage("three_by_five.png");
    EXPECT_EQ(again->getTexParameters().wrapS, gl::REPEAT);
    EXPECT_EQ(again->getTexParameters().minFilter, gl::NEAREST);
    EXPECT_TRUE(again->hasMipmaps());
    again->setAntiAliasTexParameters();
    EXPECT_EQ(t->getTexParameters().magFilter, gl::LINEAR);
}

}  // namespace
