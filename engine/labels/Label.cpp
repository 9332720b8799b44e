#include "engine/labels/Label.h"

#include "engine/labels/FontMetrics.h"
#include "engine/render/Renderer.h"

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

void Label::setFont(Type type, const std::string& file, float size) {
    _type = type;
    _fontFile = file;
    if (type == Type::BMFONT) {
        const BMFontInfo* bm = FontMetrics::getInstance().getBitmapFont(file);
        size = bm ? (bm->size > 0 ? bm->size : bm->lineHeight) : FontMetrics::kMissingBitmapFontSize;
    }
    _fontSize = size;
    updateContent();
}

void Label::setTTFConfig(const TTFConfig& config) {
    FontMetrics::getInstance().resolveFontPath(config.fontFilePath, true);
    if (config.outlineSize > 0) enableOutline(_outline ? _outlineColor : Color4B(0, 0, 0, 255), config.outlineSize);
    setFont(Type::TTF, config.fontFilePath, config.fontSize);
}

void Label::setBMFontFilePath(const std::string& fntFile) { setFont(Type::BMFONT, fntFile, 0); }

void Label::setSystemFontName(const std::string& font) {
    setFont(Type::SYSTEM, font, _type == Type::BMFONT ? 12.0f : _fontSize);
}

void Label::setSystemFontSize(float size) {
    setFont(_type == Type::BMFONT ? Type::SYSTEM : _type, _type == Type::BMFONT ? std::string() : _fontFile, size);
}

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

void Label::updateContent() {
    Size s = measureText();
    if (_dimensions.width > 0) s.width = _dimensions.width;
    if (_dimensions.height > 0) s.height = _dimensions.height;
    setContentSize(s);
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateContent();
}

int Label::getStringNumLines() const {
    return _text.empty() ? 0 : int(FontMetrics::splitLines(_text).size());
}

int Label::getStringLength() const { return int(FontMetrics::decodeUtf8(_text).size()); }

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
    _lineHeightOverride = height > 0 ? height : 0;
    updateContent();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outline = true;
    _outlineColor = color;
    if (outlineSize > 0) _outlineSize = outlineSize;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blurRadius;
}

void Label::disableEffect() {
    _outline = false;
    _shadow = false;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    RenderCommand cmd;
    cmd.kind = CommandKind::Text;
    cmd.node = this;
    cmd.transform = transform;
    cmd.globalZ = _globalZOrder;
    Color3B c = getDisplayedColor();
    cmd.color = Color4B(c, uint8_t((unsigned(_textColor.a) * getDisplayedOpacity() + 127) / 255));
    cmd.text.text = _text;
    cmd.text.fontFile = _fontFile;
    cmd.text.fontSize = _fontSize;
    cmd.text.hAlign = int(_hAlign);
    cmd.text.vAlign = int(_vAlign);
    cmd.text.box = _contentSize;
    cmd.text.bitmapFont = _type == Type::BMFONT;
    renderer.addCommand(std::move(cmd));
}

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
