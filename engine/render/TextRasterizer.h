#pragma once
// Turns label text into pixels with SDL_ttf: white glyphs whose alpha is the
// coverage, laid out inside the label's box, so the backend can tint them
// with the label's colour. Results are cached by text, font, size and layout.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
    uint64_t id = 0;            // unique per image, for texture caches
};

class TextRasterizer {
public:
    static TextRasterizer& getInstance();
    static const char* systemFontPath();

    // The font file to use for a label's font name: the asset when found,
    // else the system font. "" when neither exists.
    static std::string resolveFont(const std::string& fontFile);

    // Null when no font can be loaded. The image is the size of the box
    // (rounded up), or of the text when the box is empty.
    std::shared_ptr<const TextImage> render(const TextInfo& info);

    // Size of one line in pixels; false without a font.
    bool measureLine(const std::string& fontFile, float size, const std::string& text, int& width, int& height);

    // The face a label of this font and size is measured with; null without a font.
    TTF_Font* font(const std::string& fontFile, float size);

    // Drops the cached text images (purge).
    void clear();
    ~TextRasterizer();

private:
    TextRasterizer();

    std::unordered_map<std::string, std::shared_ptr<const TextImage>> _images;
    uint64_t _nextId = 1;
};

}  // namespace eng
