// Every file loader against damaged copies of good files: each must survive
// (no crash, no sanitizer report), hand back its safe fallback and say so in
// the log, and never throw saved settings away.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/labels/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/TextureCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Reads in binary so no line ends are translated. A file that cannot be opened gives an empty
// string, which the test relies on to notice a missing good file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a loader opens the file.
    std::ofstream(p, std::ios::binary) << bytes;
}

// The same seed gives the same bytes on each run, so a failing case can be repeated. Zero length
// gives an empty string.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    if (!s.empty()) s[0] = '\x07';  // never a valid first byte by chance
    return s;
}

// Replaces each match. The replacement may use $1 for a captured group, and a pattern that matches
// nothing returns the text unchanged.
std::string replaceAll(const std::string& text, const char* pattern, const char* with) {
    return std::regex_replace(text, std::regex(pattern), with);
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // One bit of CRC-32 at a time. When the low bit is 1, 0u - 1u is 0xFFFFFFFF and the
        // polynomial is mixed in; when it is 0, the mask is 0 and only the shift happens.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Stores v with the high byte first, as PNG wants it: 60000 is 0xEA60 and becomes 00 00 EA 60. The
// string must already hold at + 4 bytes.
void putBE32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// A PNG whose IHDR declares w x h, with a correct checksum so only the size is wrong.
std::string pngDeclaring(std::string png, uint32_t w, uint32_t h) {
    putBE32(png, 16, w);
    putBE32(png, 20, h);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, and is
    // stored right after them at 29. It must be computed after both sizes are written, or a reader
    // could reject the file for its checksum and not get as far as the size.
    putBE32(png, 29, crc32(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17));
    return png;
}

// Looks for the first start-of-frame marker (FF C0 to FF C2) and overwrites the size behind it.
// Height comes before width there: after the marker come two length bytes and one precision byte,
// so height sits at i + 5 and width at i + 7. Without such a marker the bytes come back unchanged.
std::string jpegDeclaring(std::string jpg, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < jpg.size(); ++i) {
        auto m = uint8_t(jpg[i + 1]);
        if (uint8_t(jpg[i]) == 0xFF && m >= 0xC0 && m <= 0xC2) {
            jpg[i + 5] = char(h >> 8); jpg[i + 6] = char(h & 0xFF);
            jpg[i + 7] = char(w >> 8); jpg[i + 8] = char(w & 0xFF);
            break;
        }
    }
    return jpg;
}

// A settings file built with sqlite itself, for shapes a byte edit cannot make.
std::string sqliteFile(const fs::path& scratch, const char* sql) {
    std::error_code ec;
    // A file left from an earlier call would still hold its tables and make CREATE TABLE fail. The
    // error code overload keeps a failed removal from throwing.
    fs::remove(scratch, ec);
    sqlite3* db = nullptr;
    sqlite3_open(scratch.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The connection is closed before the bytes are read, so the file is read as a finished
    // database.
    sqlite3_close(db);
    std::string bytes = readFile(scratch);
    fs::remove(scratch, ec);
    return bytes;
}

// How a case is judged. Fallback compares with the fixed text in Loader::fallback, the other two
// with what an undamaged copy gave earlier in the same test.
enum class Expect {
    Fallback,        // the loader's safe result, and a log line naming the file
    CleanOrLogged,   // what the good file gives, or anything else with a log line
    Clean,           // still what the good file gives
};

struct Mutation {
    std::string name;
    Expect expect;
    // Bytes to write from the good file's bytes; nullopt = no file at all.
    std::function<std::optional<std::string>(const std::string&)> make;
};

// One file format under test. The summaries from load are compared as plain strings, so a
// difference that load does not print goes unnoticed.
struct Loader {
    std::string name;
    std::string source;    // good file (full path)
    std::string fileName;  // name of the damaged copy
    // What came out, as a comparable summary.
    std::function<std::string(const fs::path&)> load;
    // Must differ from the summary of the good file, or the test stops before trying any damage.
    std::string fallback;
    // Damage that only makes sense for this format, run after the common mutations.
    std::vector<Mutation> extra;
    // A missing, empty or cut-short file is a valid (smaller) one for this
    // loader: only a crash or a wrong fallback counts then.
    bool partialIsValid = false;
    bool missingIsNormal = false;  // e.g. a first run has no settings file yet
    // Names a log line may give for this file (default: its own name).
    std::vector<std::string> logNames = {};
    // Lines of text with optional sections: cut right at a line end, it may
    // be a smaller valid file.
    bool lineBased = false;
};

// Damage that applies to any format. The lambdas get the good file's bytes, which the test has
// already checked are not empty.
std::vector<Mutation> commonMutations() {
    using B = std::optional<std::string>;
    std::vector<Mutation> m = {
        {"missing file", Expect::Fallback, [](const std::string&) -> B { return std::nullopt; }},
        {"empty file", Expect::Fallback, [](const std::string&) -> B { return std::string(); }},
        {"random bytes", Expect::Fallback, [](const std::string& s) -> B { return randomBytes(s.size(), 7); }},
        {"bytes flipped in the middle", Expect::CleanOrLogged,
         [](const std::string& s) -> B {
             std::string out = s;
             // Inverts every fifth byte of the middle third, so each byte touched really changes.
             // In a 300-byte file these are offsets 100, 105 and so on to 195, 20 bytes in all,
             // with the start and end left whole.
             for (size_t i = s.size() / 3; i < 2 * s.size() / 3; i += 5) out[i] = char(~out[i]);
             return out;
         }},
    };
    // The factor 0.0 still keeps one byte because of the max, which sets it apart from the empty
    // file above. A 200-byte file is cut to 1, 20, 100 bytes and so on.
    for (double f : {0.0, 0.1, 0.34, 0.5, 0.9}) {
        m.push_back({"truncated to " + std::to_string(int(f * 100)) + "%", Expect::CleanOrLogged,
                     [f](const std::string& s) -> B { return s.substr(0, std::max<size_t>(1, size_t(s.size() * f))); }});
    }
    m.push_back({"last byte cut", Expect::CleanOrLogged,
                 [](const std::string& s) -> B { return s.substr(0, s.size() - 1); }});
    return m;
}

Mutation textEdit(const std::string& name, const char* pattern, const char* with,
                  Expect expect = Expect::CleanOrLogged) {
    // The lambda copies the pointers, not the text behind them, so pattern and with must outlive
    // the Mutation; string literals do. An edit that matches nothing leaves the good file, which
    // the default CleanOrLogged accepts.
    return {name, expect, [=](const std::string& s) -> std::optional<std::string> { return replaceAll(s, pattern, with); }};
}

// Runs the test once per loader name. The parameter is only a name because the loaders themselves
// need the data directory and fixture paths of a running fixture.
class BadInputTest : public testing_support::EngineFixture,
                     public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Damaged files log a lot. The test reads those lines through take() and prints them only
        // when a check fails.
        LogSink::getInstance().setEchoToStderr(false);
    }
    void TearDown() override {
        // Turned back on so that tests which run afterwards in the same process show their log
        // again.
        LogSink::getInstance().setEchoToStderr(true);
        EngineFixture::TearDown();
    }

    std::vector<Loader> loaders();
};

std::string describe(const Size& s) {
    std::ostringstream o;
    o << s.width << 'x' << s.height;
    return o.str();
}

// Builds the whole table for each parameter, though the test then picks one entry. Each block
// makes a lambda that turns a file into a summary and pushes the loaders using it. The lambdas
// outlive this function, so they capture locals by value.
std::vector<Loader> BadInputTest::loaders() {
    std::vector<Loader> out;
    const fs::path scratch = dataDir / "scratch.sqlite";

    auto sheet = [](const fs::path& file) {
        auto& frames = SpriteFrameCache::getInstance();
        // The cache is shared, so frames from the file loaded before would otherwise be counted
        // again.
        frames.reset();
        frames.addSpriteFramesWithFile(file.string());
        std::ostringstream o;
        o << frames.getSpriteFrameCount();
        for (const char* n : {"gem.png", "key.png", "coin.png"})
            if (SpriteFrame* f = frames.findSpriteFrame(n)) {
                // Rectangles are printed as well as the count, so a frame whose numbers were
                // misread shows up even when no frame is lost.
                const Rect& r = f->getRect();
                o << ' ' << n << '=' << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height;
            }
        return o.str();
    };
    for (const char* s : {"textures/sheet2.plist", "textures/sheet3.plist"})
        out.push_back({std::string("sprite sheet ") + s, fixture(s), "sheet.plist", sheet, "0",
                       {textEdit("strings made arrays", "<string>[^<]*</string>", "<array/>"),
                        textEdit("dicts made strings", "<dict>", "<string>x</string><dict>")}});

    auto particles = [](const fs::path& file) -> std::string {
        ParticleSystemQuad* p = ParticleSystemQuad::create(file.string());
        if (!p) return "null";
        // Let it run a moment with whatever numbers it read.
        for (int i = 0; i < 30; ++i) p->update(1.0f / 60.0f);
        // The fallback is a system that exists but does nothing: inactive and with room for no
        // particles. A null result gives other text and so fails the Fallback cases.
        if (!p->isActive() && p->getTotalParticles() == 0) return "inert";
        std::ostringstream o;
        o << "total=" << p->getTotalParticles() << " life=" << p->getLife()
          << " texture=" << (p->getTexture() ? p->getTexture()->getName() : "none");
        return o.str();
    };
    for (const char* s : {"particles/endless.plist", "particles/embedded.plist"})
        out.push_back({std::string("particles ") + s, fixture(s), "fx.plist", particles, "inert",
                       {textEdit("numbers made strings", "<real>[^<]*</real>", "<string>many</string>"),
                        textEdit("numbers made huge", "<real>[^<]*</real>", "<real>1e300</real>"),
                        textEdit("numbers made negative", "<real>[^<]*</real>", "<real>-3e9</real>"),
                        textEdit("image data damaged", "(<key>textureImageData</key>\\s*<string>.{40})",
                                 "$1!!!!")}});

    // The description spells out the contents, so a changed value alters the summary. An empty map
    // gives "{}", and an empty vector below gives "[]".
    auto valueMap = [](const fs::path& file) {
        return Value(FileUtils::getInstance().getValueMapFromFile(file.string())).getDescription();
    };
    auto valueVector = [](const fs::path& file) {
        return Value(FileUtils::getInstance().getValueVectorFromFile(file.string())).getDescription();
    };
    out.push_back({"value plist (xml)", fixture("plist/all_types.plist"), "values.plist", valueMap, "{}",
                   {textEdit("root made an array", "<dict>", "<array>"),
                    textEdit("unclosed dict", "</dict>", "")}});
    out.push_back({"value plist (binary)", fixture("plist/all_types.bplist"), "values.bplist", valueMap, "{}", {}});
    // The edit is tied to the text from the XML header to the plist tag, so only the root array is
    // touched and arrays inside it stay. $1 puts that leading text back.
    out.push_back({"value plist (array)", fixture("plist/stationPoints.plist"), "points.plist", valueVector, "[]",
                   {textEdit("root made a dict", "^(<\\?xml[^>]*>\\s*<!DOCTYPE[^>]*>\\s*<plist[^>]*>\\s*)<array>",
                             "$1<dict><key>k</key><array>", Expect::Fallback)}});

    auto picture = [](const fs::path& file) -> std::string {
        Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file.string());
        t->loadPixels();  // decoding damaged data must not hurt either
        std::ostringstream o;
        o << (t->isPlaceholder() ? "placeholder " : "") << t->getPixelsWide() << 'x' << t->getPixelsHigh();
        int w = 0, h = 0;
        std::string bytes = readFile(file);
        // The size read here is not part of the summary; the call runs the header reader directly
        // over the damaged bytes, where only a crash or sanitizer report would show.
        readImageSizeFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h);
        return o.str();
    };
    out.push_back({"picture header (png)", fixture("textures/three_by_five.png"), "picture.png", picture,
                   "placeholder 64x64",
                   {{"wrong magic", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         std::string o = s; o[1] = 'Q'; return o; }},
                    {"huge declared size", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         // 0x7FFFFFFF is the largest value an int holds, so each side fits but
                         // nearly any arithmetic on the two overflows.
                         return pngDeclaring(s, 0x7FFFFFFF, 0x7FFFFFFF); }},
                    {"large declared size", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         // Each side is plausible by itself, but 60000 x 60000 is 3,600,000,000
                         // pixels, already more than an int can count.
                         return pngDeclaring(s, 60000, 60000); }},
                    {"zero declared size", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         return pngDeclaring(s, 0, 5); }}}});
    out.push_back({"picture header (jpeg)", fixture("textures/four_by_two.jpg"), "picture.jpg", picture,
                   "placeholder 64x64",
                   {{"wrong magic", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         std::string o = s; o[1] = 'Q'; return o; }},
                    {"large declared size", Expect::Fallback, [](const std::string& s) -> std::optional<std::string> {
                         // JPEG stores sizes in 16 bits, so 65000 is close to the limit of 65535.
                         return jpegDeclaring(s, 65000, 65000); }}}});

    auto sizes = [this](const fs::path& file) {
        // The table reads "picture-sizes.txt" from the search paths.
        fs::path table = file.parent_path() / "picture-sizes.txt";
        // Moves the damaged copy to the name the table is looked up by. In the missing-file case
        // there is nothing to move and the folder stays without a table.
        if (fs::exists(file)) fs::rename(file, table);
        FileUtils::getInstance().setSearchPaths({file.parent_path().string()});
        // Drops entries read from an earlier table, so the lookups below depend on this folder's
        // file. The search path has to be set first.
        PictureSizes::getInstance().reset();
        std::ostringstream o;
        for (const char* n : {"ghost.png", "three_by_five.png", "my pic.png", "frame_ghost"}) {
            int w = 0, h = 0;
            // Names that are not found print nothing, so a table with no usable entry gives the
            // empty fallback.
            if (PictureSizes::getInstance().lookup(n, w, h)) o << n << '=' << w << 'x' << h << ';';
        }
        // Puts the fixture path back and drops the damaged table, so neither leaks into the next
        // load.
        FileUtils::getInstance().setSearchPaths({fixture("")});
        PictureSizes::getInstance().reset();
        return o.str();
    };
    out.push_back({"picture-size table", fixture("textures/picture-sizes.txt"), "sizes.txt", sizes, "",
                   {textEdit("sizes made words", "[0-9]+", "big"),
                    textEdit("sizes made huge", "[0-9]+", "99999999999999999999"),
                    textEdit("sizes made negative", " ([0-9]+)", " -$1")},
                   true});

    auto skeleton = [](const fs::path& json, const fs::path& atlas) {
        SkeletonData* d = loadSkeletonData(json.string(), atlas.string());
        std::ostringstream o;
        o << (d->isPlaceholder() ? "placeholder " : "") << "regions=" << (d->atlas ? d->atlas->getRegions().size() : 0)
          << " bones=" << d->bones.size()
          << " slots=" << d->slots.size() << " skins=" << d->skins.size() << " animations=" << d->animations.size();
        // The summary is finished before the release, since d may be gone after it.
        d->release();
        return o.str();
    };
    // Only one of the two files is damaged at a time: the json loaders pair with this good atlas,
    // and the atlas loader with this good json.
    const std::string catAtlas = fixture("skeleton/cat.atlas"), catJson = fixture("skeleton/cat.json");
    // The placeholder is not empty: it still has one bone, one slot and one skin. Damage to either
    // file must lead to this same text.
    const std::string noSkeleton = "placeholder regions=0 bones=1 slots=1 skins=1 animations=0";
    // The number patterns need a colon, bracket or comma in front, so digits inside a name such as
    // "leg2" stay. The space in "$1 1e300" matters: "$11e300" would be read as group 11.
    // -2147483649 is one below the smallest int.
    for (const char* s : {"skeleton/cat.json", "skeleton/cat_skins_array.json"})
        out.push_back({std::string("skeleton json ") + s, fixture(s), "cat.json",
                       [=](const fs::path& f) { return skeleton(f, catAtlas); }, noSkeleton,
                       {textEdit("numbers made strings", "([:\\[,]\\s*)-?[0-9][0-9.eE+-]*", "$1\"n\""),
                        textEdit("numbers made huge", "([:\\[,]\\s*)-?[0-9][0-9.eE+-]*", "$1 1e300"),
                        textEdit("numbers made negative", "([:\\[,]\\s*)[0-9][0-9.eE+-]*", "$1 -2147483649"),
                        textEdit("objects made arrays", "\\{", "[", Expect::Fallback),
                        {"deeply nested", Expect::Fallback, [](const std::string&) -> std::optional<std::string> {
                             // The brackets balance, so depth is the only problem. A parser that
                             // recurses without a limit would run out of stack here.
                             return std::string(100000, '[') + std::string(100000, ']'); }}}});
    // 2147483647 still fits an int, so it gets past parsing and strains later sums such as
    // position plus width, while 99999999999 already fails to fit when it is read.
    out.push_back({"skeleton atlas", catAtlas, "cat.atlas", [=](const fs::path& f) { return skeleton(catJson, f); },
                   noSkeleton,
                   {textEdit("numbers made words", "[0-9]+", "x"),
                    textEdit("numbers made huge", "[0-9]+", "2147483647"),
                    textEdit("numbers made too big for int", "[0-9]+", "99999999999"),
                    textEdit("blank lines everywhere", "\n", "\n\n")},
                   false, false,
                   // A region lost to damage is reported by the skeleton that wanted it.
                   {"cat.atlas", "cat.json"}});

    auto bitmapFont = [](const fs::path& file) -> std::string {
        // Goes through a label first, so text is laid out with whatever the damaged font holds
        // before its tables are summed up.
        if (Label* l = Label::createWithBMFont(file.string(), "0123 ABC")) l->getContentSize();
        const BMFontInfo* f = FontMetrics::getInstance().getBitmapFont(file.string());
        if (!f) return "none";
        std::ostringstream o;
        o << "glyphs=" << f->glyphs.size() << " kerning=" << f->kerning.size() << " line=" << f->lineHeight
          << " pages=" << f->pages.size();
        return o.str();
    };
    // 1e39 is beyond the largest float, about 3.4e38, and -3000000000 is below the smallest int.
    // The final true marks the format as line based, so a cut right after a line end needs no log
    // line.
    for (const char* s : {"labels/digits.fnt", "labels/bm/blocks.fnt"})
        out.push_back({std::string("bitmap font ") + s, fixture(s), "font.fnt", bitmapFont, "none",
                       {textEdit("numbers made words", "=-?[0-9]+", "=abc"),
                        textEdit("numbers made huge", "=-?[0-9]+", "=1e39"),
                        textEdit("numbers made negative", "=[0-9]+", "=-3000000000")},
                       false, false, {}, true});

    auto ttf = [](const fs::path& file) -> std::string {
        auto& fonts = FontMetrics::getInstance();
        // A null font gives "none", which is not the fallback: a damaged file must still lead to a
        // font that can measure text.
        if (!fonts.getFont(file.string(), 20, true)) return "none";
        TextInfo info;
        info.text = "Hello, world";
        info.fontFile = file.string();
        info.fontSize = 20;
        // Draws the text too, so glyph outlines are read and not only the measures.
        TextRasterizer::getInstance().render(info);
        return describe(fonts.measure(file.string(), 20, "Hello, world"));
    };
    // Any face but the fallback one, so a fallback shows in the measures.
    // Both come with the system fonts the installer puts in place.
    const std::string systemFont = FontMetrics::kDefaultFontPath;
    const std::string otherFont = fs::path(systemFont).parent_path() / "DejaVuSansMono.ttf";
    FontMetrics::getInstance().reset();
    // Uses the same size and text as the lambda above, so a damaged font that falls back gives
    // exactly this string.
    std::string fallback = describe(FontMetrics::getInstance().measure(systemFont, 20, "Hello, world"));
    out.push_back({"truetype font", otherFont, "font.ttf", ttf, fallback, {}});

    // A good settings file made here: one saved value.
    auto settingsSource = dataDir / "good" / "settings.sqlite";
    if (!fs::exists(settingsSource)) {
        UserDefault::getInstance().openAt(settingsSource.parent_path().string());
        UserDefault::getInstance().setStringForKey("coins", "42");
        // The test reads this file's raw bytes as the good copy, so the value is flushed and the
        // store let go first.
        UserDefault::getInstance().flush();
        UserDefault::getInstance().reset();
    }
    auto settings = [](const fs::path& file) -> std::string {
        const fs::path dir = file.parent_path();
        if (fs::exists(file)) fs::rename(file, dir / "settings.sqlite");
        // Taken before the store opens the folder, because opening may move or change the file. A
        // missing file gives an empty string.
        const std::string before = readFile(dir / "settings.sqlite");
        auto& ud = UserDefault::getInstance();
        ud.openAt(dir.string());
        std::string coins = ud.getStringForKey("coins", "none");
        // Whatever was there is kept somewhere: in place, or moved aside whole.
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            // rfind with position 0 tests for a prefix. The -wal and -shm files are SQLite's side
            // files and would not match the database's bytes.
            if (n.rfind("settings.sqlite.damaged-", 0) == 0 && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos)
            {
                EXPECT_EQ(readFile(e.path()), before) << n << " is not the damaged file as it was";
            }
        }
        // And the store works from here on.
        ud.setStringForKey("probe", "1");
        ud.flush();
        // Closing and opening again makes the checks below read what reached the disk, not what
        // was still in memory.
        ud.reset();
        ud.openAt(dir.string());
        EXPECT_EQ(ud.getStringForKey("probe"), "1") << "settings are not saved after opening " << dir;
        // Whatever was read first, "42" or "none", must still be read after saving something else.
        EXPECT_EQ(ud.getStringForKey("coins", "none"), coins);
        ud.reset();
        return coins;
    };
    // Ignores the good bytes and builds a database from the SQL. The scratch path is copied, since
    // the lambda runs after loaders() has returned.
    auto made = [scratch](const char* sql) {
        return [scratch, sql](const std::string&) -> std::optional<std::string> { return sqliteFile(scratch, sql); };
    };
    // The two Clean cases must still read "42", from a table without a unique key and from a
    // number in place of text. The last two flags say that a missing file needs no log line,
    // though it must still give "none".
    out.push_back({"settings store", settingsSource.string(), "settings.sqlite", settings, "none",
                   {{"a database without our table", Expect::Fallback,
                     made("CREATE TABLE other (a, b); INSERT INTO other VALUES (1, 2);")},
                    {"a table with other columns", Expect::Fallback,
                     made("CREATE TABLE settings (a INTEGER, b BLOB); INSERT INTO settings VALUES (1, x'00');")},
                    {"a table without a unique key", Expect::Clean,
                     made("CREATE TABLE settings (key TEXT, value TEXT); INSERT INTO settings VALUES ('coins', '42');")},
                    {"a value column of numbers", Expect::Clean,
                     made("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); "
                          "INSERT INTO settings VALUES ('coins', 42);")}},
                   false,
                   true});
    return out;
}

TEST_P(BadInputTest, DamagedFilesGiveTheFallbackAndALogLine) {
    std::vector<Loader> all = loaders();
    auto it = std::find_if(all.begin(), all.end(), [&](const Loader& l) { return l.name == GetParam(); });
    ASSERT_NE(it, all.end()) << GetParam() << " is not one of the loaders above";
    const Loader& loader = *it;

    const std::string good = readFile(loader.source);
    // Stops here because cases made from an empty file would prove nothing.
    ASSERT_FALSE(good.empty()) << "the good file " << loader.source << " is missing or empty";
    // The good file is loaded from a copy, as some loaders rename or rewrite what they are given.
    fs::path cleanCopy = dataDir / "clean" / loader.fileName;
    writeFile(cleanCopy, good);
    LogSink::getInstance().take();
    const std::string clean = loader.load(cleanCopy);
    // Drops what the clean load logged, so the first damaged case is judged on its own lines.
    LogSink::getInstance().take();
    ASSERT_NE(clean, loader.fallback) << "the good file itself did not load";

    std::vector<Mutation> mutations = commonMutations();
    mutations.insert(mutations.end(), loader.extra.begin(), loader.extra.end());
    int n = 0;
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(loader.name + ": " + m.name);
        // Each case gets its own folder, so results cached by path or files moved aside in one
        // case do not reach the next. The file keeps its name, which the log check looks for.
        fs::path file = dataDir / ("case" + std::to_string(n++)) / loader.fileName;
        fs::create_directories(file.parent_path());
        std::optional<std::string> bytes = m.make(good);
        // Without bytes the folder exists but the file does not, which is the missing-file case.
        if (bytes) writeFile(file, *bytes);
        const std::string got = loader.load(file);
        std::vector<std::string> lines = LogSink::getInstance().take();
        std::vector<std::string> names = loader.logNames;
        if (names.empty()) names.push_back(loader.fileName);
        // One line containing one of the names is enough; what else the line says is not checked.
        bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return l.find(n) != std::string::npos; });
        });
        std::string logText;
        for (const auto& l : lines) logText += l + "\n";
        // An excuse drops only the need for a log line; under Fallback the result is still
        // compared. The first rule goes by size, so an edit that shortens the file counts as well.
        // For line-based text, "a\nb\n" cut to "a\n" is excused, but "a\nb" and an empty file are
        // not.
        const bool excused = (loader.partialIsValid && (!bytes || bytes->size() < good.size())) ||
                             (loader.missingIsNormal && !bytes) ||
                             (loader.lineBased && bytes && bytes->size() < good.size() && !bytes->empty() &&
                              bytes->back() == '\n');

        switch (m.expect) {
            case Expect::Fallback:
                EXPECT_EQ(got, loader.fallback);
                if (!excused) {
                    EXPECT_TRUE(named) << "no log line names the file:\n" << logText;
                }
                break;
            case Expect::CleanOrLogged:
                // A changed result is allowed as long as the log names the file. An unchanged one
                // needs no line.
                if (got != clean && !excused) {
                    EXPECT_TRUE(named) << "result changed silently to " << got << "\n" << logText;
                }
                break;
            case Expect::Clean:
                // The log is not checked here: a loader may report the odd shape as long as the
                // value survives.
                EXPECT_EQ(got, clean);
                break;
        }
    }
}

// These must match the names built in loaders() letter for letter. A loader added there but not
// here is never run, and a name without a loader fails at the ASSERT_NE.
INSTANTIATE_TEST_SUITE_P(
    Loaders, BadInputTest,
    ::testing::Values("sprite sheet textures/sheet2.plist", "sprite sheet textures/sheet3.plist",
                      "particles particles/endless.plist", "particles particles/embedded.plist",
                      "value plist (xml)", "value plist (binary)", "value plist (array)", "picture header (png)",
                      "picture header (jpeg)", "picture-size table", "skeleton json skeleton/cat.json",
                      "skeleton json skeleton/cat_skins_array.json", "skeleton atlas", "bitmap font labels/digits.fnt",
                      "bitmap font labels/bm/blocks.fnt", "truetype font", "settings store"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string s;
        // Test names may not hold spaces or punctuation, so "value plist (xml)" becomes
        // "value_plist__xml_". Two names that differ only in such characters would clash. The cast
        // keeps a negative char out of isalnum, where it is undefined.
        for (char c : info.param) s += std::isalnum(uint8_t(c)) ? c : '_';
        return s;
    });

}  // namespace
