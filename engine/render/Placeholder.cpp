/*
 * Makes the RGBA picture that stands in for a missing one. The name is hashed, the hash picks hue,
 * saturation and brightness, and the outline is the same colour darkened. makePlaceholderImage
 * fills the box from these two colours, then has TextRasterizer measure and render the name and
 * blends it on top. If the text cannot be measured, rendered or fitted, the plain box is returned.
 * The one piece of shared state is an atomic count of pictures made.
 */
#include "engine/render/Placeholder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/render/TextRasterizer.h"

namespace eng {

uint32_t placeholderHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Read as unsigned so that bytes above 127 hash alike whether plain char is signed or not. The
    // multiplication is meant to wrap at 32 bits.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

namespace {

// Takes hue in degrees from 0 up to 360, the others from 0 to 1. Hue 120, saturation 0.5, value
// 0.8 gives c = 0.4, x = 0 and m = 0.4, so the colour is (102, 204, 102).
Color4B hsv(float hue, float sat, float val) {
    float c = val * sat;
    float hp = hue / 60.f;
    float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    float m = val - c;
    auto to8 = [](float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255)); };
    return Color4B(to8(r + m), to8(g + m), to8(b + m), 255);
}

constexpr int kMaxSide = 1024;

std::atomic<uint64_t> gImagesMade{0};

}  // namespace

Color4B placeholderFillColor(const std::string& name) {
    // Separate parts of the hash drive each component: hue 0 to 359, saturation 0.35 to 0.64,
    // value 0.70 to 0.89. These ranges keep fills fairly bright, so the darkened outline stands
    // out.
    uint32_t h = placeholderHash(name);
    float hue = float(h % 360);
    float sat = 0.35f + float((h >> 9) % 30) / 100.f;
    float val = 0.70f + float((h >> 17) % 20) / 100.f;
    return hsv(hue, sat, val);
}

Color4B placeholderOutlineColor(const std::string& name) {
    Color4B c = placeholderFillColor(name);
    return Color4B(uint8_t(c.r * 0.3f), uint8_t(c.g * 0.3f), uint8_t(c.b * 0.3f), 255);
}

uint64_t placeholderImagesMade() { return gImagesMade.load(std::memory_order_relaxed); }

PlaceholderImage makePlaceholderImage(const std::string& name, int width, int height) {
    gImagesMade.fetch_add(1, std::memory_order_relaxed);
    PlaceholderImage img;
    // A side of zero or less becomes 1, which also keeps the division below from dividing by zero.
    width = std::max(1, width);
    height = std::max(1, height);
    // Shrinks only, keeping the proportions: 4000 × 1000 gives f = 0.256 and a picture of 1024 ×
    // 256.
    float f = std::min(1.0f, float(kMaxSide) / float(std::max(width, height)));
    img.width = std::max(1, int(std::lround(width * f)));
    img.height = std::max(1, int(std::lround(height * f)));
    img.rgba.resize(size_t(img.width) * img.height * 4);

    // A name of several lines (a skeleton's box adds what it plays) takes
    // its colour from the first, so the box keeps it while the rest changes.
    const std::string key = name.substr(0, name.find('\n'));
    Color4B fill = placeholderFillColor(key);
    Color4B line = placeholderOutlineColor(key);
    // Two rows, the outline's and an inside one, copied down the picture:
    // a screen-sized box is made in a blink.
    const size_t rowBytes = size_t(img.width) * 4;
    std::vector<uint8_t> edgeRow(rowBytes), insideRow(rowBytes);
    auto put = [](uint8_t* p, const Color4B& c) {
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    };
    for (int x = 0; x < img.width; ++x) {
        put(&edgeRow[size_t(x) * 4], line);
        put(&insideRow[size_t(x) * 4], x == 0 || x == img.width - 1 ? line : fill);
    }
    for (int y = 0; y < img.height; ++y) {
        const bool edge = y == 0 || y == img.height - 1;
        std::memcpy(&img.rgba[size_t(y) * rowBytes], (edge ? edgeRow : insideRow).data(), rowBytes);
    }

    // The name, as large as fits up to 16 px, centred; left out when even
    // the smallest size does not fit.
    if (img.width < 12 || img.height < 10 || name.empty()) return img;
    // Weighted by how bright each channel looks. A fill of (102, 204, 102) comes to about 162,
    // above 140, so it gets dark ink.
    float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    Color4B ink = luminance > 140 ? Color4B(25, 25, 25, 255) : Color4B(250, 250, 250, 255);
    auto& text = TextRasterizer::getInstance();
    std::vector<std::string> lines;
    for (size_t b = 0;;) {
        size_t e = name.find('\n', b);
        lines.push_back(name.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    // Steps down from the largest size until every line fits: a box 15 high tries 13, 11 and 9.
    for (int size = std::min(16, img.height - 2); size >= 8; size -= 2) {
        int w = 0, h = 0;
        for (const std::string& l : lines) {
            // An empty line is measured as a space so that it still takes up its height.
            int lw = 0, lh = 0;
            if (!text.measureLine("", float(size), l.empty() ? " " : l, lw, lh)) return img;
            w = std::max(w, lw);
            h += lh;
        }
        if (w > img.width - 4 || h > img.height - 2) continue;
        TextInfo info;
        info.text = name;
        info.fontSize = float(size);
        info.hAlign = 1;
        info.vAlign = 1;
        info.box = Size(float(img.width - 4), float(img.height - 2));
        auto glyphs = text.render(info);
        if (!glyphs) return img;
        for (int y = 0; y < glyphs->height; ++y) {
            for (int x = 0; x < glyphs->width; ++x) {
                uint8_t a = glyphs->rgba[(size_t(y) * glyphs->width + x) * 4 + 3];
                if (!a) continue;
                // The shift by 2 across and 1 down centres the text box, which was made 4 narrower
                // and 2 lower than the picture.
                uint8_t* p = &img.rgba[(size_t(y + 1) * img.width + x + 2) * 4];
                for (int k = 0; k < 3; ++k) {
                    const uint8_t inkc = k == 0 ? ink.r : (k == 1 ? ink.g : ink.b);
                    // Only the glyph's alpha is used, as the weight of the ink: ink 250 over 100
                    // at alpha 128 gives (32000 + 12700) / 255 = 175.
                    p[k] = uint8_t((inkc * a + p[k] * (255 - a)) / 255);
                }
            }
        }
        break;
    }
    return img;
}

}  // namespace eng
