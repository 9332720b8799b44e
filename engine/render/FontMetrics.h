#pragma once
// Text measuring shared by labels and the text-drawing backend: TrueType faces
// through SDL_ttf (named font on the search paths, else DejaVu Sans), bitmap
// fonts from .fnt text files. Only when no face loads at all does a character
// advance 0.5 × size with a line of 1.0 × size.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

struct _TTF_Font;

namespace eng {

// One character of a bitmap font: its rectangle on the page picture (pixels,
// top-left origin), where it sits from the pen (yoffset down from the line
// top) and how far the pen moves.
struct BMGlyph {
    float x = 0, y = 0, width = 0, height = 0;
    float xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFontInfo {
    std::string file;            // resolved .fnt path
    std::string pageFile;        // page 0 picture as written in the .fnt
    std::vector<std::string> pages;      // page pictures as written, by page id
    std::vector<std::string> pagePaths;  // full paths by page id; the written name when not found
    float size = 0;              // "info size", may be 0
    float lineHeight = 0;
    float base = 0;
    float scaleW = 0, scaleH = 0;        // page size the .fnt was made for, may be 0
    std::map<uint32_t, BMGlyph> glyphs;  // by char id
    std::map<std::pair<uint32_t, uint32_t>, float> kerning;

    const BMGlyph* glyph(uint32_t id) const {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    float kerningAmount(uint32_t first, uint32_t second) const {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0.0f : it->second;
    }
};

class FontMetrics {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Size used for a bitmap-font label whose .fnt is missing.
    static constexpr float kMissingBitmapFontSize = 24.0f;

    static FontMetrics& getInstance();
    // Closes the faces, forgets the bitmap fonts and the log memory, and
    // turns the "no font" switch off.
    void reset();

    // Tests: behave as if no font file could be loaded.
    void setFontsDisabled(bool disabled);
    bool areFontsDisabled() const { return _disabled; }

    // The face for a font file (or system font name) at a pixel size: the
    // named font, else DejaVu Sans; null when none loads. Cached per (file, size).
    _TTF_Font* getFont(const std::string& fontFile, float size, bool logMissing = false);
    // Full path of the face that getFont uses, "" when none.
    std::string resolveFontPath(const std::string& fontFile, bool logMissing = false);

    float lineHeight(const std::string& fontFile, float size);
    float lineWidth(const std::string& fontFile, float size, const std::string& line);
    // Lines split at '\n' (blanks kept); width = widest line, height = lines × line height.
    Size measure(const std::string& fontFile, float size, const std::string& text, float lineHeightOverride = 0);

    // Parsed .fnt, null (and one log line per name) when missing or unreadable.
    const BMFontInfo* getBitmapFont(const std::string& fntFile);
    float bitmapLineWidth(const BMFontInfo& font, const std::string& line) const;

    static std::vector<std::string> splitLines(const std::string& text);
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    FontMetrics() = default;
    void closeFonts();
    bool ensureTTF();

    bool _disabled = false;
    bool _ttfTried = false, _ttfOk = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;  // (path, size × 64)
    std::map<std::string, std::string> _resolved;
    std::map<std::string, std::unique_ptr<BMFontInfo>> _bitmapFonts;  // null entry: missing
    std::set<std::string> _loggedMissing;
};

}  // namespace eng
