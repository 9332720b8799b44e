#pragma once
// A text node. Its content size is the measured text (lines split at '\n',
// width of the widest line, lines × line height); a non-zero dimension
// replaces the measured size on that axis. A bitmap-font label draws its
// glyphs as textured quads from the page pictures; other labels (and a
// bitmap-font label whose .fnt is missing) leave the text to the backend.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace eng {

struct BMFontInfo;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    TTFConfig() = default;
    TTFConfig(const std::string& path, float size = 12, int outline = 0)
        : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

class Label : public Node {
public:
    enum class Type { TTF, BMFONT, SYSTEM };

    Label();

    // An empty system-font label of size 12.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringNumLines() const;
    // Characters (code points).
    int getStringLength() const;

    // Text colour; setColor sets the same colour (alpha kept).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setColor(const Color3B& color) override;

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v) { _hAlign = h; _vAlign = v; }
    void setHorizontalAlignment(TextHAlignment h) { _hAlign = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlign = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // (0, 0) = no limit; a non-zero axis fixes the content size on that axis.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getWidth() const { return _dimensions.width; }
    float getHeight() const { return _dimensions.height; }
    // Stored for wrapping by the backend; does not change the measured size.
    void setMaxLineWidth(float width) { _maxLineWidth = width; }
    float getMaxLineWidth() const { return _maxLineWidth; }

    // Line height of the current font; setLineHeight overrides it (0 = the font's).
    float getLineHeight() const;
    void setLineHeight(float height);

    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableEffect();
    bool isOutlineEnabled() const { return _outline; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadow; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }

    Type getLabelType() const { return _type; }
    // TTF file, .fnt file or system font name, as asked for.
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }
    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const { return TTFConfig(_fontFile, _fontSize, _outlineSize > 0 ? _outlineSize : 0); }
    void setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _fontFile; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _fontFile; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionExtra() const override;

private:
    void setFont(Type type, const std::string& file, float size);
    void updateContent();
    Size measureText() const;
    void drawBitmapText(Renderer& renderer, const AffineTransform& transform, const BMFontInfo& font);

    Type _type = Type::SYSTEM;
    std::string _text;
    std::string _fontFile;
    float _fontSize = 12;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Size _dimensions;
    float _maxLineWidth = 0;
    float _lineHeightOverride = 0;
    bool _outline = false, _shadow = false;
    Color4B _outlineColor, _shadowColor = Color4B(0, 0, 0, 255);
    int _outlineSize = 0, _shadowBlur = 0;
    Size _shadowOffset = Size(2, -2);
    // Missing glyphs are worth one line per text, not one per frame.
    bool _loggedUnknownGlyphs = false;
};

}  // namespace eng
