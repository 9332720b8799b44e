#include <filesystem>

#include "EngineFixture.h"
#include "engine/labels/FontMetrics.h"
#include "engine/labels/Label.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

using namespace eng;

namespace {

class LabelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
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
    if (!haveDejaVu()) GTEST_SKIP() << "DejaVu Sans not installed";
    Label* one = Label::createWithTTF("abcd", FontMetrics::kDefaultFontPath, 24);
    Label* two = Label::createWithTTF("ab\nabcd", FontMetrics::kDefaultFontPath, 24);
    Label* blanks = Label::createWithTTF("  abcd", FontMetrics::kDefaultFontPath, 24);
    float lh = one->getLineHeight();
    EXPECT_GT(lh, 20);
    EXPECT_LT(lh, 40);
    EXPECT_GT(one->getContentSize().width, 0);
    EXPECT_NE(one->getContentSize().width, 0.5f * 24 * 4);  // real advances, not the fallback
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(one->getContentSize().height, lh);
    EXPECT_EQ(two->getContentSize().height, 2 * lh);
    EXPECT_GT(blanks->getContentSize().width, one->getContentSize().width);

    // A missing font file measures like DejaVu Sans, with one log line.
    Label* missing = Label::createWithTTF("abcd", "fonts/missing.ttf", 24);
    Label::createWithTTF("x", "fonts/missing.ttf", 24);
    EXPECT_EQ(missing->getContentSize(), one->getContentSize());
    size_t n = 0;
    for (const auto& line : LogSink::getInstance().all()) n += line.find("fonts/missing.ttf") != std::string::npos;
    EXPECT_EQ(n, 1u);
    // Bigger text, bigger box.
    EXPECT_GT(Label::createWithSystemFont("abcd", "Arial", 48)->getContentSize().width, one->getContentSize().width);
}

TEST_F(LabelTest, DimensionsReplaceMeasuredAxis) {
    FontMetrics::getInstance().setFontsDisabled(true);
    Label* l = Label::createWithTTF("abcd", "none.ttf", 10, Size(100, 0), TextHAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), Size(100, 10));
    l->setDimensions(0, 35);
    EXPECT_EQ(l->getContentSize(), Size(20, 35));
    l->setWidth(7);
    EXPECT_EQ(l->getContentSize(), Size(7, 35));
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
    EXPECT_EQ(child->getDisplayedOpacity(), l->getDisplayedOpacity());  // labels cascade

    Renderer r;
    AffineTransform t = AffineTransform::translation(3, 4);
    l->draw(r, t);
    ASSERT_EQ(r.getCommands().size(), 1u);
    const RenderCommand& c = r.getCommands()[0];
    EXPECT_EQ(c.kind, CommandKind::Text);
    EXPECT_EQ(c.text.text, l->getString());
    EXPECT_EQ(c.text.fontFile, "none.ttf");
    EXPECT_EQ(c.text.fontSize, 10);
    EXPECT_EQ(c.text.hAlign, 2);
    EXPECT_EQ(c.text.vAlign, 2);
    EXPECT_EQ(c.text.box, l->getContentSize());
    EXPECT_EQ(c.transform.tx, 3);
    EXPECT_EQ(c.color.r, 200);
    EXPECT_EQ(c.color.a, l->getDisplayedOpacity());
    EXPECT_EQ(l->getDisplayedOpacity(), 64);

    l->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(l->getDescriptionExtra(), " text=\"hi \\\"you\\\"\\nthere\"");
    l->setString("");
    Renderer empty;
    l->draw(empty, t);
    EXPECT_TRUE(empty.getCommands().empty());
}

}  // namespace
