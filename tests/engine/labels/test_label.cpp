/*
 * Checks how text labels are measured and what they hand to the renderer, for font files, system
 * fonts and bitmap fonts. Most tests build a label, read its content size, then call draw on a
 * local Renderer and inspect the recorded commands without putting anything on screen. A last
 * fixture draws a real frame and probes its pixels. Font metrics are a shared singleton that tests
 * may switch to a mode without fonts, so both fixtures reset it before and after every test.
 * Expected sizes are worked out by hand from the font size or from the glyph tables of the fixture
 * fonts.
 */
#include <filesystem>
#include <fstream>

#include "DrawingFixture.h"
#include "EngineFixture.h"
#include "engine/labels/Label.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Texture2D.h"

using namespace eng;

namespace {

class LabelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The base set-up comes first and the tear-down mirrors it, so the metrics are reset while
        // the engine fixture is still up.
        EngineFixture::SetUp();
        FontMetrics::getInstance().reset();
        FileUtils::getInstance().addSearchPath(fixture("labels"), true);
    }
    void TearDown() override {
        FontMetrics::getInstance().reset();
        EngineFixture::TearDown();
    }
    static bool haveDejaVu() { return std::filesystem::exists(FontMetrics::kDefaultFontPath); }
};

TEST_F(LabelTest, FallbackMetricsWhenNoFontLoads) {
    // Without fonts a character is half the font size wide and a line is as high as the font size.
    // At size 20 "ab\n  abc" has a widest line of 5 characters, so 5 × 10 = 50 wide and 2 × 20 =
    // 40 high. A trailing newline opens another line, while an empty string measures 0 × 0 rather
    // than one line.
    FontMetrics::getInstance().setFontsDisabled(true);
    struct Case { const char* text; float w, h; };
    const Case cases[] = {
        {"abc", 30, 20},
        {"ab\n  abc", 50, 40},   // widest line, leading blanks kept
        {"a\n\nb", 10, 60},      // empty lines count
        {"x\n", 10, 40},
        {"\xC3\xA9t\xC3\xA9", 30, 20},  // characters, not bytes
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/none.ttf", 20);
        EXPECT_EQ(l->getContentSize(), Size(c.w, c.h)) << c.text;
        EXPECT_EQ(l->getString(), c.text);
    }
    Label* sys = Label::createWithSystemFont("abcd", "Arial", 10);
    EXPECT_EQ(sys->getContentSize(), Size(20, 10));
    EXPECT_EQ(sys->getLineHeight(), 10);
}

TEST_F(LabelTest, RealFontMeasuresLinesAndBlanks) {
    // The checks below need real glyph advances, which depend on a font installed on the machine.
    if (!haveDejaVu()) GTEST_SKIP() << "DejaVu Sans not installed";
    Label* one = Label::createWithTTF("abcd", FontMetrics::kDefaultFontPath, 24);
    Label* two = Label::createWithTTF("ab\nabcd", FontMetrics::kDefaultFontPath, 24);
    Label* blanks = Label::createWithTTF("  abcd", FontMetrics::kDefaultFontPath, 24);
    float lh = one->getLineHeight();
    EXPECT_GT(lh, 20);
    EXPECT_LT(lh, 40);
    EXPECT_GT(one->getContentSize().width, 0);
    // The fallback would give 48 here, so equality would mean the font had not been loaded.
    EXPECT_NE(one->getContentSize().width, 0.5f * 24 * 4);  // real advances, not the fallback
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(one->getContentSize().height, lh);
    EXPECT_EQ(two->getContentSize().height, 2 * lh);
    EXPECT_GT(blanks->getContentSize().width, one->getContentSize().width);

    // A missing font file measures like DejaVu Sans, with one log line.
    Label* missing = Label::createWithTTF("abcd", "fonts/missing.ttf", 24);
    // A second label with the same missing file, to show that the log line comes once per file and
    // not once per label.
    Label::createWithTTF("x", "fonts/missing.ttf", 24);
    EXPECT_EQ(missing->getContentSize(), one->getContentSize());
    size_t n = 0;
    // The comparison adds 0 or 1, so this counts matching log lines, not occurrences within a
    // line.
    for (const auto& line : LogSink::getInstance().all()) n += line.find("fonts/missing.ttf") != std::string::npos;
    EXPECT_EQ(n, 1u);
    // Bigger text, bigger box.
    EXPECT_GT(Label::createWithSystemFont("abcd", "Arial", 48)->getContentSize().width, one->getContentSize().width);
}

TEST_F(LabelTest, DimensionsReplaceMeasuredAxis) {
    FontMetrics::getInstance().setFontsDisabled(true);
    // A 0 in the dimensions leaves that axis to be measured: the width is fixed at 100 and the
    // height is one line of 10.
    Label* l = Label::createWithTTF("abcd", "none.ttf", 10, Size(100, 0), TextHAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), Size(100, 10));
    l->setDimensions(0, 35);
    EXPECT_EQ(l->getContentSize(), Size(20, 35));
    // Changes the width alone; the height of 35 from the call before stays.
    l->setWidth(7);
    EXPECT_EQ(l->getContentSize(), Size(7, 35));
    // Both axes go back to being measured, so the new text gives 2 × 5 = 10 by 2 × 10 = 20.
    l->setDimensions(0, 0);
    l->setString("ab\nc");
    EXPECT_EQ(l->getContentSize(), Size(10, 20));
}

TEST_F(LabelTest, BitmapFontMetrics) {
    struct Case { const char* text; float w, h; };
    const Case cases[] = {
        {"12", 20, 22},          // 10 + 12 − 2 kerning
        {"1 1\n2", 25, 44},
        {" 1", 15, 22},
        {"9", 0, 22},            // unknown characters advance nothing
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithBMFont("digits.fnt", c.text);
        EXPECT_EQ(l->getContentSize(), Size(c.w, c.h)) << c.text;
        EXPECT_EQ(l->getLineHeight(), 22);
    }
    FontMetrics::getInstance().setFontsDisabled(true);
    Label* missing = Label::createWithBMFont("gone.fnt", "abc");
    EXPECT_TRUE(logged("gone.fnt"));
    float sz = FontMetrics::kMissingBitmapFontSize;
    // With no .fnt the text is measured by the half-width fallback at the substitute size: 3
    // characters × 0.5 = 1.5 times that size.
    EXPECT_EQ(missing->getContentSize(), Size(1.5f * sz, sz));
}

TEST_F(LabelTest, DrawsTextCommandWithTextColourAndOpacity) {
    FontMetrics::getInstance().setFontsDisabled(true);
    Node* parent = Node::create();
    Label* l = Label::createWithTTF("hi \"you\"\nthere", "none.ttf", 10, Size::ZERO, TextHAlignment::RIGHT,
                                    TextVAlignment::BOTTOM);
    parent->addChild(l);
    parent->setOpacity(128);
    l->setTextColor(Color4B(200, 100, 50, 255));
    Node* child = Node::create();
    l->addChild(child);
    l->setOpacity(128);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->getColor(), Color3B(200, 100, 50));
    // Opacity set on the label after the child was added still reaches the child.
    EXPECT_EQ(child->getDisplayedOpacity(), l->getDisplayedOpacity());  // labels cascade

    Renderer r;
    AffineTransform t = AffineTransform::translation(3, 4);
    // Drawn directly with a made-up transform, so the command can be checked against known numbers
    // without a scene.
    l->draw(r, t);
    ASSERT_EQ(r.getCommands().size(), 1u);
    const RenderCommand& c = r.getCommands()[0];
    EXPECT_EQ(c.kind, CommandKind::Text);
    EXPECT_EQ(c.text.text, l->getString());
    EXPECT_EQ(c.text.fontFile, "none.ttf");
    EXPECT_EQ(c.text.fontSize, 10);
    // The command carries alignments as plain numbers; RIGHT and BOTTOM are both 2.
    EXPECT_EQ(c.text.hAlign, 2);
    EXPECT_EQ(c.text.vAlign, 2);
    EXPECT_EQ(c.text.box, l->getContentSize());
    EXPECT_EQ(c.transform.tx, 3);
    EXPECT_EQ(c.color.r, 200);
    // The command's alpha is the cascaded opacity, not the 255 of the text colour: 128 × 128 / 255
    // is about 64.
    EXPECT_EQ(c.color.a, l->getDisplayedOpacity());
    EXPECT_EQ(l->getDisplayedOpacity(), 64);

    l->setColor(Color3B(1, 2, 3));
    // setColor and setTextColor act on the same colour; setColor replaces red, green and blue and
    // leaves alpha at 255.
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 255));
    // Quotes and newlines are escaped, so the description stays on one line and the text remains
    // delimited.
    EXPECT_EQ(l->getDescriptionExtra(), " text=\"hi \\\"you\\\"\\nthere\"");
    l->setString("");
    Renderer empty;
    l->draw(empty, t);
    EXPECT_TRUE(empty.getCommands().empty());
}

// bm/blocks.fnt: 16 × 8 page, line height 10.
//   'A' page (0,0) 4×8, offset (1,1), advance 6 — only its top half is ink
//   'B' page (5,0) 6×4, offset (0,2), advance 7;  kerning A→B −1
//   'C' page (12,2) 4×6, offset (0,0), advance 5;  ' ' advance 3, no picture
constexpr const char* kBlocks = "bm/blocks.fnt";

// Number of log lines so far that contain the fragment. The log accumulates over a test, so
// callers compare running totals.
size_t logCount(const std::string& fragment) {
    size_t n = 0;
    for (const auto& line : LogSink::getInstance().all()) n += line.find(fragment) != std::string::npos;
    return n;
}

TEST_F(LabelTest, BitmapGlyphQuadsFollowTheLayout) {
    Label* l = Label::createWithBMFont(kBlocks, "AB");
    EXPECT_EQ(l->getContentSize(), Size(12, 10));  // 6 + 7 − 1
    // Makes the box larger than the 12 × 10 text, so that centring moves the glyphs on both axes.
    l->setDimensions(40, 30);
    l->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    l->setTextColor(Color4B(200, 100, 50, 255));
    l->setOpacity(128);

    Renderer r;
    // The scale applies first and the translation last, so local (15, 11) lands at (2 × 15 + 100,
    // 2 × 11 + 200) = (130, 222).
    l->draw(r, AffineTransform::translation(100, 200) * AffineTransform::scale(2, 2));
    ASSERT_EQ(r.getCommands().size(), 1u);
    const RenderCommand& c = r.getCommands()[0];
    EXPECT_EQ(c.kind, CommandKind::Triangles);
    ASSERT_NE(c.texture, nullptr);
    EXPECT_FALSE(c.texture->isPlaceholder());  // found beside the .fnt, not on the search paths
    EXPECT_NE(c.texture->getPath().find("labels/bm/blocks.png"), std::string::npos);
    // Four vertices and two triangles per glyph; the second glyph repeats the pattern shifted by
    // 4.
    EXPECT_EQ(c.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    ASSERT_EQ(c.vertices.size(), 8u);

    // Line 12 wide centred in 40 -> pen 14; block 10 high centred in 30 -> line top 20.
    struct Corner { size_t vertex; Vec2 pos; Tex2F uv; };
    // Vertices 0 and 3 of each quad are opposite corners, which is enough to pin the rectangle.
    // Positions have y up while v runs down the page, so the bottom of B has v = 4/8 = 0.5 and its
    // top 0.
    const Corner corners[] = {
        {0, {130, 222}, {0, 1}},              // A bottom-left: local (15, 11)
        {3, {138, 238}, {0.25f, 0}},          // A top-right: local (19, 19)
        {4, {138, 228}, {5 / 16.f, 0.5f}},    // B bottom-left: pen 14 + 6 − 1 -> local (19, 14)
        {7, {150, 236}, {11 / 16.f, 0}},      // B top-right: local (25, 18)
    };
    for (const Corner& k : corners) {
        const Vertex& v = c.vertices[k.vertex];
        EXPECT_FLOAT_EQ(v.pos.x, k.pos.x) << k.vertex;
        EXPECT_FLOAT_EQ(v.pos.y, k.pos.y) << k.vertex;
        EXPECT_FLOAT_EQ(v.tex.u, k.uv.u) << k.vertex;
        EXPECT_FLOAT_EQ(v.tex.v, k.uv.v) << k.vertex;
    }
    for (const Vertex& v : c.vertices) EXPECT_EQ(v.color, Color4B(200, 100, 50, 128));
}

TEST_F(LabelTest, BitmapLinesAlignInsideTheBox) {
    // "A\nC" in a 30 × 40 box: bottom-left corners of the two glyphs.
    struct Case { TextHAlignment h; TextVAlignment v; float lineHeight; Vec2 a, c; };
    // A line height of 0 means the font's own 10. In the second row the two lines fill the lowest
    // 20: A has its pen at 30 − 6 = 24, so x = 25, and its bottom at 20 − 1 − 8 = 11. In the last
    // row the first line stays at the top and the second starts at 40 − 15 = 25, so C, 6 high,
    // ends at 19.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, {1, 31}, {0, 24}},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0, {25, 11}, {25, 4}},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0, {13, 21}, {12.5f, 14}},
        {TextHAlignment::LEFT, TextVAlignment::TOP, 15, {1, 31}, {0, 19}},
    };
    for (const Case& k : cases) {
        Label* l = Label::createWithBMFont(kBlocks, "A\nC");
        l->setDimensions(30, 40);
        l->setAlignment(k.h, k.v);
        l->setLineHeight(k.lineHeight);
        Renderer r;
        l->draw(r, AffineTransform::IDENTITY);
        ASSERT_EQ(r.getCommands().size(), 1u);
        const auto& vs = r.getCommands()[0].vertices;
        ASSERT_EQ(vs.size(), 8u);
        EXPECT_EQ(vs[0].pos, k.a) << int(k.h) << int(k.v) << k.lineHeight;
        EXPECT_EQ(vs[4].pos, k.c) << int(k.h) << int(k.v) << k.lineHeight;
    }
}

TEST_F(LabelTest, BitmapUnknownCharactersAndMissingFiles) {
    Label* l = Label::createWithBMFont(kBlocks, "A?B C");
    EXPECT_EQ(l->getContentSize().width, 6 + 7 + 3 + 5);  // '?' advances nothing and breaks the A-B pair
    // Drawn three times so the count below proves that the missing glyph is not logged again on
    // every draw.
    for (int i = 0; i < 3; ++i) {
        Renderer r;
        l->draw(r, AffineTransform::IDENTITY);
        ASSERT_EQ(r.getCommands().size(), 1u);
        const auto& vs = r.getCommands()[0].vertices;
        ASSERT_EQ(vs.size(), 12u);  // no quad for '?' nor for the blank
        // B starts at 6, A's full advance, as the kerning of −1 applies only to direct neighbours.
        // C follows at 6 + 7 + 3 = 16.
        EXPECT_EQ(vs[4].pos.x, 6);
        EXPECT_EQ(vs[8].pos.x, 16);
    }
    EXPECT_EQ(logCount("no glyph"), 1u);
    // New text may log again, but its two '?' and two draws add only one line together, taking the
    // total to 2. With no glyph to show, no command is recorded at all.
    l->setString("??");
    Renderer r;
    l->draw(r, AffineTransform::IDENTITY);
    l->draw(r, AffineTransform::IDENTITY);
    EXPECT_TRUE(r.getCommands().empty());
    EXPECT_EQ(logCount("no glyph"), 2u);

    // A page picture that is nowhere: the cache's placeholder, UVs from the font's page size.
    const std::filesystem::path fnt = dataDir / "nopage.fnt";
    // Only the .fnt is written; the picture it names is never created, which forces the
    // placeholder.
    std::ofstream(fnt) << "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
                          "page id=0 file=\"nopage.png\"\n"
                          "char id=65 x=8 y=4 width=8 height=4 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    Label* noPage = Label::createWithBMFont(fnt.string(), "A");
    Renderer rp;
    noPage->draw(rp, AffineTransform::IDENTITY);
    ASSERT_EQ(rp.getCommands().size(), 1u);
    ASSERT_NE(rp.getCommands()[0].texture, nullptr);
    EXPECT_TRUE(rp.getCommands()[0].texture->isPlaceholder());
    // Vertex 0 is the bottom-left corner: u = 8/32 = 0.25 and v = (4 + 4)/16 = 0.5. Dividing by
    // the placeholder's own size instead would tie the result to that picture.
    EXPECT_FLOAT_EQ(rp.getCommands()[0].vertices[0].tex.u, 0.25f);
    EXPECT_FLOAT_EQ(rp.getCommands()[0].vertices[0].tex.v, 0.5f);

    // No .fnt at all: the backend writes the text in the system font.
    Label* gone = Label::createWithBMFont("gone.fnt", "AB");
    Renderer rg;
    gone->draw(rg, AffineTransform::IDENTITY);
    ASSERT_EQ(rg.getCommands().size(), 1u);
    EXPECT_EQ(rg.getCommands()[0].kind, CommandKind::Text);
    // The flag tells the backend that this text command stands in for a bitmap label.
    EXPECT_TRUE(rg.getCommands()[0].text.bitmapFont);
}

// Same font set-up as LabelTest, but on the fixture that draws real frames into a readable
// picture.
class BitmapLabelDrawing : public testing_support::DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        FontMetrics::getInstance().reset();
        FileUtils::getInstance().addSearchPath(fixture("labels"), true);
    }
    void TearDown() override {
        FontMetrics::getInstance().reset();
        DrawingFixture::TearDown();
    }
};

TEST_F(BitmapLabelDrawing, GlyphInkAppearsInTextColour) {
    Label* l = Label::createWithBMFont(kBlocks, "AB");
    // With the anchor at the corner and scale 8, a local point (x, y) appears at (100 + 8x, 100 +
    // 8y), which is how the probe points below are derived: (3, 7.5) gives (124, 160).
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(Vec2(100, 100));
    l->setScale(8);
    l->setTextColor(Color4B(255, 0, 0, 255));
    scene->addChild(l);
    frame();
    // Background reference, far outside the label, which reaches only to about (196, 180).
    const uint8_t* bg = pixelAt(900, 700);
    struct Probe { float x, y; bool ink; };
    const Probe probes[] = {
        {124, 160, true},   // A, upper half: local (3, 7.5)
        {124, 120, false},  // A, lower half is transparent on the page
        {164, 148, true},   // B: local (8, 6)
        {210, 140, false},  // past the last glyph
    };
    for (const Probe& p : probes) {
        const uint8_t* px = pixelAt(p.x, p.y);
        // Ink has to be nearly pure red within a tolerance, while the other probes must match the
        // background exactly, so even a faint quad edge or tint there would fail.
        if (p.ink) {
            EXPECT_GT(px[0], 230) << p.x << "," << p.y;
            EXPECT_LT(px[1], 25) << p.x << "," << p.y;
            EXPECT_LT(px[2], 25) << p.x << "," << p.y;
        } else {
            EXPECT_EQ(px[0], bg[0]) << p.x << "," << p.y;
            EXPECT_EQ(px[1], bg[1]) << p.x << "," << p.y;
        }
    }
}

}  // namespace
