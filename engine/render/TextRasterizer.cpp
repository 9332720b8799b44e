/*
 * Renders label text into white RGBA images whose alpha is the glyph coverage, so the drawing code
 * can tint them with any colour. Fonts and line splitting come from FontMetrics, which keeps
 * drawing in step with measuring. A render call looks in the image cache first; on a miss it
 * measures the lines, sizes and aligns the picture, copies the glyphs in and stores the result.
 * Images are shared, so callers may keep one after the cache drops it.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/FontMetrics.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// Caches stay bounded; labels that change every frame (timers) would grow them.
constexpr size_t kMaxImages = 1024;

}  // namespace

TextRasterizer& TextRasterizer::getInstance() {
    static TextRasterizer instance;
    return instance;
}

// Faces come from the label metrics, so a label draws with the face it was
// measured with.
const char* TextRasterizer::systemFontPath() { return FontMetrics::kDefaultFontPath; }

TextRasterizer::TextRasterizer() = default;
TextRasterizer::~TextRasterizer() = default;

std::string TextRasterizer::resolveFont(const std::string& fontFile) {
    return FontMetrics::getInstance().resolveFontPath(fontFile);
}

TTF_Font* TextRasterizer::font(const std::string& fontFile, float size) {
    return FontMetrics::getInstance().getFont(fontFile, size);
}

bool TextRasterizer::measureLine(const std::string& fontFile, float size, const std::string& text, int& width,
                                 int& height) {
    TTF_Font* f = font(fontFile, size);
    if (!f) return false;
    int w = 0, h = 0;
    // On failure the outputs stay untouched. Empty text skips the measuring and reports width 0
    // with a full line height.
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
    width = w;
    height = TTF_FontLineSkip(f);
    return true;
}

std::shared_ptr<const TextImage> TextRasterizer::render(const TextInfo& info) {
    std::string path = resolveFont(info.fontFile);
    int px = std::max(1, int(std::lround(info.fontSize)));
    TTF_Font* f = font(info.fontFile, info.fontSize);
    if (!f) return nullptr;

    std::string key = path;
    // The separator keeps neighbouring numbers apart, so 1 then 12 differs from 11 then 2. Box
    // sizes are rounded up as the image is, letting widths 100.2 and 100.9 share an entry. Colour
    // is left out because the pixels are white.
    key += '\x1f';
    key += std::to_string(px) + '\x1f' + std::to_string(info.hAlign) + '\x1f' + std::to_string(info.vAlign) + '\x1f' +
           std::to_string(int(std::ceil(info.box.width))) + 'x' + std::to_string(int(std::ceil(info.box.height))) +
           '\x1f' + info.text;
    auto found = _images.find(key);
    if (found != _images.end()) return found->second;

    std::vector<std::string> lines = FontMetrics::splitLines(info.text);
    int lineSkip = std::max(1, TTF_FontLineSkip(f));
    std::vector<int> widths(lines.size(), 0);
    int textW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        int w = 0, h = 0;
        // A line that cannot be measured keeps width 0 and does not widen the image.
        if (!lines[i].empty() && TTF_SizeUTF8(f, lines[i].c_str(), &w, &h) == 0) widths[i] = w;
        textW = std::max(textW, widths[i]);
    }
    int textH = lineSkip * int(lines.size());

    auto image = std::make_shared<TextImage>();
    image->width = info.box.width >= 1 ? int(std::ceil(info.box.width)) : std::max(1, textW);
    image->height = info.box.height >= 1 ? int(std::ceil(info.box.height)) : std::max(1, textH);
    // A huge box (a 1024 x 99000 content) gets a bounded image; the quad
    // stretches it, which is fine for such rare cases.
    image->width = std::min(image->width, 4096);
    image->height = std::min(image->height, 4096);
    image->rgba.assign(size_t(image->width) * image->height * 4, 0);
    image->id = _nextId++;

    int top = 0;
    // With 60 rows of text in a 100-row image, centring starts at 20 and bottom alignment at 40.
    // Text taller than the image gives a negative start, and the rows outside are skipped below.
    if (info.vAlign == 1) top = (image->height - textH) / 2;
    else if (info.vAlign == 2) top = image->height - textH;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
        if (!glyphs) continue;
        // RGBA32 means R, G, B, A in byte order on any machine, which puts alpha at offset 3 in
        // the copy loop.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!conv) continue;
        int left = 0;
        if (info.hAlign == 1) left = (image->width - widths[i]) / 2;
        else if (info.hAlign == 2) left = image->width - widths[i];
        int y0 = top + int(i) * lineSkip;
        SDL_LockSurface(conv);
        for (int y = 0; y < conv->h; ++y) {
            int dy = y0 + y;
            if (dy < 0 || dy >= image->height) continue;
            // Rows are stepped by pitch because a surface row may be padded beyond its pixels.
            const uint8_t* src = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch;
            for (int x = 0; x < conv->w; ++x) {
                int dx = left + x;
                if (dx < 0 || dx >= image->width) continue;
                uint8_t* d = &image->rgba[(size_t(dy) * image->width + dx) * 4];
                uint8_t a = src[x * 4 + 3];
                d[0] = d[1] = d[2] = 255;
                // Keeps the stronger coverage where line surfaces overlap; plain assignment would
                // let the empty margin of one line erase glyphs of the line before.
                d[3] = std::max(d[3], a);
            }
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }

    // At the limit the whole cache is emptied, not just its oldest entries. Images still held by a
    // pending draw survive through their shared_ptr.
    if (_images.size() >= kMaxImages) _images.clear();
    _images.emplace(key, image);
    return image;
}

void TextRasterizer::clear() { _images.clear(); }

}  // namespace eng
