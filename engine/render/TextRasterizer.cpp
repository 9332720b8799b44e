#include "engine/render/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Caches stay bounded; labels that change every frame (timers) would grow them.
constexpr size_t kMaxImages = 1024;

}  // namespace

TextRasterizer& TextRasterizer::getInstance() {
    static TextRasterizer instance;
    return instance;
}

const char* TextRasterizer::systemFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
    // TTF may already be shut down at process exit; closing then is harmless
    // only while it is initialised.
    closeFonts();
}

void TextRasterizer::closeFonts() {
    // A fallback font is stored under two keys: close each once.
    std::set<TTF_Font*> open;
    for (auto& f : _fonts)
        if (f.second) open.insert(f.second);
    if (_initOk && TTF_WasInit())
        for (TTF_Font* f : open) TTF_CloseFont(f);
    _fonts.clear();
}

bool TextRasterizer::ensureInit() {
    if (!_initTried) {
        _initTried = true;
        _initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!_initOk) log("text: SDL_ttf cannot start: %s", TTF_GetError());
    }
    return _initOk;
}

std::string TextRasterizer::resolveFont(const std::string& fontFile) {
    if (!fontFile.empty()) {
        std::string full = FileUtils::getInstance().fullPathForFilename(fontFile);
        if (!full.empty()) return full;
        if (fileExists(fontFile)) return fontFile;
    }
    return fileExists(systemFontPath()) ? systemFontPath() : std::string();
}

TTF_Font* TextRasterizer::font(const std::string& resolvedPath, int pixelSize) {
    if (resolvedPath.empty() || !ensureInit()) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(resolvedPath, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(resolvedPath.c_str(), pixelSize);
    if (!f && resolvedPath != systemFontPath()) {
        log("text: cannot open font %s, using the system font", resolvedPath.c_str());
        f = font(systemFontPath(), pixelSize);
    }
    _fonts[key] = f;
    return f;
}

bool TextRasterizer::measureLine(const std::string& fontFile, float size, const std::string& text, int& width,
                                 int& height) {
    TTF_Font* f = font(resolveFont(fontFile), int(std::lround(size)));
    if (!f) return false;
    int w = 0, h = 0;
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
    width = w;
    height = TTF_FontLineSkip(f);
    return true;
}

std::shared_ptr<const TextImage> TextRasterizer::render(const TextInfo& info) {
    std::string path = resolveFont(info.fontFile);
    int px = std::max(1, int(std::lround(info.fontSize)));
    TTF_Font* f = font(path, px);
    if (!f) return nullptr;

    std::string key = path;
    key += '\x1f';
    key += std::to_string(px) + '\x1f' + std::to_string(info.hAlign) + '\x1f' + std::to_string(info.vAlign) + '\x1f' +
           std::to_string(int(std::ceil(info.box.width))) + 'x' + std::to_string(int(std::ceil(info.box.height))) +
           '\x1f' + info.text;
    auto found = _images.find(key);
    if (found != _images.end()) return found->second;

    std::vector<std::string> lines = splitLines(info.text);
    int lineSkip = std::max(1, TTF_FontLineSkip(f));
    std::vector<int> widths(lines.size(), 0);
    int textW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        int w = 0, h = 0;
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
    if (info.vAlign == 1) top = (image->height - textH) / 2;
    else if (info.vAlign == 2) top = image->height - textH;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
        if (!glyphs) continue;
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
            const uint8_t* src = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch;
            for (int x = 0; x < conv->w; ++x) {
                int dx = left + x;
                if (dx < 0 || dx >= image->width) continue;
                uint8_t* d = &image->rgba[(size_t(dy) * image->width + dx) * 4];
                uint8_t a = src[x * 4 + 3];
                d[0] = d[1] = d[2] = 255;
                d[3] = std::max(d[3], a);
            }
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }

    if (_images.size() >= kMaxImages) _images.clear();
    _images.emplace(key, image);
    return image;
}

void TextRasterizer::clear() {
    _images.clear();
    closeFonts();
}

}  // namespace eng
