/*
 * Measures text into the node's content size and emits the render commands that draw it. Changes
 * of text, font, line height or dimensions go through updateContent(), which measures again;
 * colours and effects leave the size alone. With a loaded bitmap font draw() lays out glyph quads
 * itself, otherwise it sends a single Text command with the string, font and box. The factories
 * store text and dimensions before setFont(), because that call does the first measuring.
 */
#include "engine/labels/Label.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

Label::Label() { _anchorPoint = Vec2(0.5f, 0.5f); }

bool Label::init() {
    Node::init();
    return true;
}

Label* Label::create() {
    auto* l = new Label();
    l->init();
    l->setFont(Type::SYSTEM, "", 12);
    l->autorelease();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->init();
    l->_text = text;
    l->_dimensions = dimensions;
    l->_hAlign = hAlign;
    l->_vAlign = vAlign;
    // A missing face is worth a line once; the fallback keeps the label usable.
    FontMetrics::getInstance().resolveFontPath(fontFile, true);
    l->setFont(Type::TTF, fontFile, fontSize);
    l->autorelease();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            int maxLineWidth) {
    Label* l = createWithTTF(text, config.fontFilePath, config.fontSize, Size::ZERO, hAlign);
    l->_maxLineWidth = float(maxLineWidth);
    // The outline is opaque black here; a size of 0 or less leaves outlining off.
    if (config.outlineSize > 0) l->enableOutline(Color4B(0, 0, 0, 255), config.outlineSize);
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               int maxLineWidth) {
    auto* l = new Label();
    l->init();
    l->_text = text;
    l->_hAlign = hAlign;
    l->_maxLineWidth = float(maxLineWidth);
    l->setFont(Type::BMFONT, fntFile, 0);
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->init();
    l->_text = text;
    l->_dimensions = dimensions;
    l->_hAlign = hAlign;
    l->_vAlign = vAlign;
    l->setFont(Type::SYSTEM, font, fontSize);
    l->autorelease();
    return l;
}

// For a bitmap font the passed size is ignored: the font's own size is used, or its line height if
// that size is not positive (size 0 and line height 40 give 40), or kMissingBitmapFontSize if the
// font is not found. Clearing the logged flag lets the new font report its missing glyphs.
void Label::setFont(Type type, const std::string& file, float size) {
    _type = type;
    _fontFile = file;
    _loggedUnknownGlyphs = false;
    if (type == Type::BMFONT) {
        const BMFontInfo* bm = FontMetrics::getInstance().getBitmapFont(file);
        size = bm ? (bm->size > 0 ? bm->size : bm->lineHeight) : FontMetrics::kMissingBitmapFontSize;
    }
    _fontSize = size;
    updateContent();
}

void Label::setTTFConfig(const TTFConfig& config) {
    FontMetrics::getInstance().resolveFontPath(config.fontFilePath, true);
    // An outline that is already on keeps its colour and takes the new size.
    if (config.outlineSize > 0) enableOutline(_outline ? _outlineColor : Color4B(0, 0, 0, 255), config.outlineSize);
    setFont(Type::TTF, config.fontFilePath, config.fontSize);
}

void Label::setBMFontFilePath(const std::string& fntFile) { setFont(Type::BMFONT, fntFile, 0); }

void Label::setSystemFontName(const std::string& font) {
    // A bitmap font's size came from its own file, so it is not carried over; 12 is used instead.
    setFont(Type::SYSTEM, font, _type == Type::BMFONT ? 12.0f : _fontSize);
}

void Label::setSystemFontSize(float size) {
    // A bitmap label turns into a system font label, since setFont() ignores the size passed for
    // BMFONT.
    setFont(_type == Type::BMFONT ? Type::SYSTEM : _type, _type == Type::BMFONT ? std::string() : _fontFile, size);
}

// Gives the natural size, before _dimensions apply. Bitmap text is as wide as its widest line and
// one line height tall per line: three lines of height 20, the widest 90, give 90 x 60.
Size Label::measureText() const {
    auto& fm = FontMetrics::getInstance();
    if (_type == Type::BMFONT) {
        if (const BMFontInfo* bm = fm.getBitmapFont(_fontFile)) {
            if (_text.empty()) return Size::ZERO;
            auto lines = FontMetrics::splitLines(_text);
            float w = 0;
            for (const auto& l : lines) w = std::max(w, fm.bitmapLineWidth(*bm, l));
            float lh = _lineHeightOverride > 0 ? _lineHeightOverride : bm->lineHeight;
            return Size(w, lh * float(lines.size()));
        }
        // Missing .fnt: the system font stands in.
        return fm.measure("", _fontSize, _text, _lineHeightOverride);
    }
    return fm.measure(_fontFile, _fontSize, _text, _lineHeightOverride);
}

// Width and height are overridden separately, so dimensions of 200 x 0 on text measuring 90 x 60
// give 200 x 60.
void Label::updateContent() {
    Size s = measureText();
    if (_dimensions.width > 0) s.width = _dimensions.width;
    if (_dimensions.height > 0) s.height = _dimensions.height;
    setContentSize(s);
}

void Label::setString(const std::string& text) {
    // Setting the same text again skips the measuring and keeps the logged flag, so the glyph
    // warning is not repeated.
    if (text == _text) return;
    _text = text;
    _loggedUnknownGlyphs = false;
    updateContent();
}

int Label::getStringNumLines() const {
    return _text.empty() ? 0 : int(FontMetrics::splitLines(_text).size());
}

// Counts code points, not bytes: a character of two UTF-8 bytes counts as one.
int Label::getStringLength() const { return int(FontMetrics::decodeUtf8(_text).size()); }

// Keeps both colours in step: RGB goes to the node, whose displayed colour is used for drawing,
// while alpha is held in _textColor.
void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    Node::setColor(Color3B(color.r, color.g, color.b));
}

void Label::setColor(const Color3B& color) {
    Node::setColor(color);
    _textColor = Color4B(color, _textColor.a);
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateContent();
}

float Label::getLineHeight() const {
    if (_lineHeightOverride > 0) return _lineHeightOverride;
    auto& fm = FontMetrics::getInstance();
    if (_type == Type::BMFONT) {
        if (const BMFontInfo* bm = fm.getBitmapFont(_fontFile)) return bm->lineHeight;
        return fm.lineHeight("", _fontSize);
    }
    return fm.lineHeight(_fontFile, _fontSize);
}

void Label::setLineHeight(float height) {
    // Zero or a negative height clears the override and brings back the font's own line height.
    _lineHeightOverride = height > 0 ? height : 0;
    updateContent();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outline = true;
    _outlineColor = color;
    // A size of 0 or less changes the colour but keeps the earlier outline size.
    if (outlineSize > 0) _outlineSize = outlineSize;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blurRadius;
}

// Colours and sizes stay stored, so enabling the outline again with size 0 reuses the last size.
void Label::disableEffect() {
    _outline = false;
    _shadow = false;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    if (_type == Type::BMFONT) {
        if (const BMFontInfo* bm = FontMetrics::getInstance().getBitmapFont(_fontFile)) {
            drawBitmapText(renderer, transform, *bm);
            return;
        }
    }
    RenderCommand cmd;
    cmd.kind = CommandKind::Text;
    cmd.node = this;
    cmd.transform = transform;
    cmd.globalZ = _globalZOrder;
    Color3B c = getDisplayedColor();
    // Adding 127 rounds the product to nearest: 200 * 200 / 255 is 156.86 and gives 157, where
    // plain division would give 156.
    cmd.color = Color4B(c, uint8_t((unsigned(_textColor.a) * getDisplayedOpacity() + 127) / 255));
    cmd.text.text = _text;
    cmd.text.fontFile = _fontFile;
    cmd.text.fontSize = _fontSize;
    cmd.text.hAlign = int(_hAlign);
    cmd.text.vAlign = int(_vAlign);
    cmd.text.box = _contentSize;
    // True here means the .fnt was not found, as a loaded one has returned above.
    cmd.text.bitmapFont = _type == Type::BMFONT;
    renderer.addCommand(std::move(cmd));
}

// Walks the lines from the top down and the pen from left to right in label space, and passes
// corners through the transform as it adds them.
void Label::drawBitmapText(Renderer& renderer, const AffineTransform& transform, const BMFontInfo& font) {
    Color4B color(getDisplayedColor(), uint8_t((unsigned(_textColor.a) * getDisplayedOpacity() + 127) / 255));
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const float lh = _lineHeightOverride > 0 ? _lineHeightOverride : font.lineHeight;
    const std::vector<std::string> lines = FontMetrics::splitLines(_text);
    const float blockH = lh * float(lines.size());
    const float boxW = _contentSize.width, boxH = _contentSize.height;
    float top = boxH;  // y of the first line's top, label space (y up)
    // With a box 100 high and a block of 60, CENTER starts at 80 and ends at 20, BOTTOM starts at
    // 60 and ends at 0, and top alignment starts at 100.
    if (_vAlign == TextVAlignment::CENTER) top = boxH - (boxH - blockH) * 0.5f;
    else if (_vAlign == TextVAlignment::BOTTOM) top = blockH;

    // Consecutive glyphs of one page share a command; a page change starts
    // the next one, so the drawing order stays the text order.
    RenderCommand cmd;
    // -1 means no open command, so the first visible glyph enters the branch that loads its page.
    int cmdPage = -1;
    // An empty command is not sent, which makes the first flush harmless. The moved-from command
    // is replaced so that the next one starts without old vertices or indices.
    auto flush = [&] {
        if (!cmd.vertices.empty()) renderer.addCommand(std::move(cmd));
        cmd = RenderCommand();
        cmdPage = -1;
    };
    Texture2D* texture = nullptr;
    float pageW = 1, pageH = 1;
    bool unknown = false;

    for (size_t li = 0; li < lines.size(); ++li, top -= lh) {
        const std::vector<uint32_t> cps = FontMetrics::decodeUtf8(lines[li]);
        float lineW = FontMetrics::getInstance().bitmapLineWidth(font, lines[li]);
        float pen = 0;
        // A line wider than the box gets a negative pen: 140 in a box of 100 starts at -20 and
        // sticks out equally on both sides.
        if (_hAlign == TextHAlignment::CENTER) pen = (boxW - lineW) * 0.5f;
        else if (_hAlign == TextHAlignment::RIGHT) pen = boxW - lineW;
        // Reset per line, so no kerning is applied across a line break.
        uint32_t prev = 0;
        for (uint32_t cp : cps) {
            if (prev) pen += font.kerningAmount(prev, cp);
            // Set before the glyph lookup, so the character after a missing glyph is kerned
            // against the missing one.
            prev = cp;
            const BMGlyph* g = font.glyph(cp);
            if (!g) {
                // A missing glyph does not advance the pen, so it leaves no gap.
                unknown = true;
                continue;
            }
            // A glyph without area, such as a typical space, adds no quad but still advances the
            // pen below.
            if (g->width > 0 && g->height > 0) {
                // One command holds at most 16384 quads (16-bit indices).
                if (g->page != cmdPage || cmd.vertices.size() >= 65532) {
                    flush();
                    const std::string page =
                        size_t(g->page) < font.pagePaths.size() ? font.pagePaths[size_t(g->page)] : std::string();
                    texture = cache->addImage(page);
                    // UVs follow the real picture; a placeholder keeps the size the font was made for.
                    pageW = float(texture->getPixelsWide());
                    pageH = float(texture->getPixelsHigh());
                    if (texture->isPlaceholder() && font.scaleW > 0 && font.scaleH > 0) {
                        pageW = font.scaleW;
                        pageH = font.scaleH;
                    }
                    // Keeps the UV divisions below from dividing by zero.
                    pageW = std::max(pageW, 1.0f);
                    pageH = std::max(pageH, 1.0f);
                    cmd = makeCommand(CommandKind::Triangles, texture, BlendFunc(), transform);
                    cmd.color = color;
                    cmdPage = g->page;
                }
                float x0 = pen + g->xoffset, x1 = x0 + g->width;
                // yoffset counts down from the line's top while label y points up, hence the
                // subtraction: top 80, yoffset 5 and height 20 give y from 55 to 75.
                float y1 = top - g->yoffset, y0 = y1 - g->height;
                float u0 = g->x / pageW, u1 = (g->x + g->width) / pageW;
                // v grows down the page picture, so v0 belongs to the upper edge y1 and v1 to the
                // lower edge y0.
                float v0 = g->y / pageH, v1 = (g->y + g->height) / pageH;
                // The limit above lets a command grow to 65532 vertices, so the highest index is
                // 65531 and fits 16 bits.
                auto base = uint16_t(cmd.vertices.size());
                cmd.vertices.push_back(Vertex{transform.apply(Vec2(x0, y0)), color, Tex2F{u0, v1}});
                cmd.vertices.push_back(Vertex{transform.apply(Vec2(x1, y0)), color, Tex2F{u1, v1}});
                cmd.vertices.push_back(Vertex{transform.apply(Vec2(x0, y1)), color, Tex2F{u0, v0}});
                cmd.vertices.push_back(Vertex{transform.apply(Vec2(x1, y1)), color, Tex2F{u1, v0}});
                // Corners were added bottom left, bottom right, top left, top right; the two
                // triangles share the diagonal from 1 to 2.
                for (uint16_t k : {0, 1, 2, 2, 1, 3}) cmd.indices.push_back(uint16_t(base + k));
            }
            pen += g->xadvance;
        }
    }
    // Sends the last run of glyphs, which no page change has pushed out.
    flush();

    // Drawing repeats, so the flag holds this to one message until the text or font changes.
    if (unknown && !_loggedUnknownGlyphs) {
        _loggedUnknownGlyphs = true;
        log("Label: %s has no glyph for some characters of \"%s\"", _fontFile.c_str(), _text.c_str());
    }
}

// Escapes quotes and newlines so that the description stays on one line and the end of the text
// can be seen.
std::string Label::getDescriptionExtra() const {
    std::string out = " text=\"";
    for (char c : _text) {
        if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    out += '"';
    return out;
}

}  // namespace eng
