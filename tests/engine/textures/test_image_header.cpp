// Picture headers are checked before anything is decoded or allocated: the
// files that once cost gigabytes, looped or crashed fall back to the
// placeholder with a log line that names them and says why.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/TextureCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The path climbs out of the fixtures folder, so the pictures stay in the folder of the picture
// fuzz target and are not copied among the fixtures.
const fs::path kKept = fs::path(ZB_FIXTURES) / ".." / "fuzz" / "fuzz_picture";

// A file that can't be opened gives an empty string instead of an error, so the caller must check
// for that. Binary mode keeps line-ending bytes from being translated.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A valid RGBA PNG of w x h transparent pixels.
std::string png(uint32_t w, uint32_t h) {
    // Appends v with its highest byte first, the order PNG uses for every integer: 16385 becomes
    // 00 00 40 01.
    auto be = [](std::string& s, uint32_t v) {
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
    };
    // The length field counts the data alone, while the CRC covers the type and the data. That is
    // why the two are joined in body before the checksum is taken.
    auto chunk = [&](const char* type, const std::string& data) {
        std::string c;
        be(c, uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        c += body;
        be(c, uint32_t(crc32(0, bytesOf(body), uInt(body.size()))));
        return c;
    };
    std::string ihdr;
    be(ihdr, w);
    be(ihdr, h);
    // The explicit length is needed because the literal holds zero bytes, at which the plain
    // string constructor would stop.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // Each row starts with a filter byte, 0 for no filter, followed by four bytes a pixel. A 16384
    // x 1 picture thus has 1 + 65536 = 65537 raw bytes. Zero-filling makes every filter byte and
    // pixel right at once.
    std::string raw(size_t(h) * (1 + size_t(w) * 4), '\0');
    std::string packed(compressBound(uLong(raw.size())), '\0');
    // On entry n is the room in the buffer, and on return the length written. Without the resize
    // below, the unused tail would end up inside the IDAT chunk.
    uLongf n = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, bytesOf(raw), uLong(raw.size()));
    packed.resize(n);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", "");
}

struct Refused {
    const char* file;  // kept beside the picture fuzz target
    const char* why;   // in the log line
};

class RefusedPicture : public testing_support::EngineFixture, public ::testing::WithParamInterface<Refused> {};

// Sends one file through each way in: size from a path, size from bytes, decoding from both, and
// finally the texture cache. The reason is expected in the returned problem text and again in the
// log.
TEST_P(RefusedPicture, FallsBackToThePlaceholderWithALogLine) {
    const fs::path file = kKept / GetParam().file;
    const std::string bytes = readFile(file);
    // Without this check a missing input would pass the refusals below, since no bytes are no
    // picture either.
    ASSERT_FALSE(bytes.empty()) << file;

    int w = -1, h = -1;
    std::string problem;
    EXPECT_FALSE(readImageSize(file.string(), w, h, &problem));
    EXPECT_NE(problem.find(GetParam().why), std::string::npos) << problem;
    EXPECT_FALSE(readImageSizeFromBytes(bytesOf(bytes), bytes.size(), w, h));
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(decodeImageRGBA(file.string(), w, h, rgba));
    EXPECT_FALSE(decodeImageRGBAFromBytes(bytesOf(bytes), bytes.size(), w, h, rgba));
    // Neither refused decode may leave pixels behind in the caller's buffer.
    EXPECT_TRUE(rgba.empty());

    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(file.string());
    EXPECT_TRUE(tex->isPlaceholder());
    EXPECT_EQ(tex->getPixelsWide(), TextureCache::kDefaultPlaceholderSize);
    // File name and reason must stand in the same line; two separate lines holding one each don't
    // count.
    bool named = false;
    for (const std::string& line : LogSink::getInstance().all())
        named |= line.find(GetParam().file) != std::string::npos && line.find(GetParam().why) != std::string::npos;
    EXPECT_TRUE(named) << "no log line names " << GetParam().file << " and says " << GetParam().why;
}

// The two 16384 x 16384 files keep to the side limit, so only the comparison with their byte count
// can refuse them. Decoded as RGBA, each would need 16384 * 16384 * 4 bytes, which is 1 GiB.
INSTANTIATE_TEST_SUITE_P(
    KeptInputs, RefusedPicture,
    ::testing::Values(Refused{"xcf-17-bytes.xcf", "not a PNG or JPEG"},
                      Refused{"xcf-huge-canvas.xcf", "not a PNG or JPEG"},
                      Refused{"bmp-54-bytes-20000x20000.bmp", "not a PNG or JPEG"},
                      Refused{"bmp-huge.bmp", "not a PNG or JPEG"},
                      Refused{"bmp-zero-wide.bmp", "not a PNG or JPEG"},
                      Refused{"png-zero-wide.png", "empty picture (0x5)"},
                      Refused{"png-16384x16384-in-68-bytes.png", "more than its 68 bytes can hold"},
                      Refused{"jpeg-16384x16384-no-data.jpg", "more than its 17 bytes can hold"},
                      Refused{"jpeg-zero-high.jpg", "empty picture (8x0)"},
                      Refused{"jpeg-arithmetic.jpg", "unsupported coding (frame marker 0xC9)"}),
    [](const ::testing::TestParamInfo<Refused>& info) {
        std::string s;
        // GoogleTest accepts only letters, digits and underscores in a case name, so
        // "bmp-huge.bmp" becomes "bmp_huge_bmp". The cast keeps a negative char away from isalnum,
        // which is undefined for it.
        for (const char* c = info.param.file; *c; ++c) s += std::isalnum(uint8_t(*c)) ? *c : '_';
        return s;
    });

TEST(ImageHeader, SidesUpToTheLimitAreReadAndDecoded) {
    struct Case {
        uint32_t w, h;
        bool ok;
    };
    // The limit is inclusive and holds for each side separately. The other side is 1, so the
    // pictures stay small and only the long side can be the cause of a refusal.
    for (const Case& c : {Case{16384, 1, true}, Case{1, 16384, true}, Case{16385, 1, false}, Case{1, 16385, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string bytes = png(c.w, c.h);
        int w = 0, h = 0;
        std::string problem;
        EXPECT_EQ(readImageSizeFromBytes(bytesOf(bytes), bytes.size(), w, h, &problem), c.ok) << problem;
        std::vector<uint8_t> rgba;
        ASSERT_EQ(decodeImageRGBAFromBytes(bytesOf(bytes), bytes.size(), w, h, rgba), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, int(c.w));
            EXPECT_EQ(h, int(c.h));
            EXPECT_EQ(rgba.size(), size_t(c.w) * c.h * 4);
        } else {
            EXPECT_NE(problem.find("over the 16384-pixel limit"), std::string::npos) << problem;
        }
    }
}

}  // namespace
