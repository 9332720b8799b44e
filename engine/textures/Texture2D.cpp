/*
 * Keeps a picture's name, size and optional RGBA8 pixels. A file texture begins with the size it
 * is given and no pixels, and loadPixels decodes them on demand; an in-memory one gets them at
 * once. Both routes end in setPixels, which raises the version.
 */
#include "engine/textures/Texture2D.h"

#include <atomic>

#include "engine/textures/ImageInfo.h"

namespace eng {

namespace {
// The first id is 1, so 0 can mean no texture; the atomic counter keeps ids distinct across
// threads.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Texture2D::Texture2D() : _id(nextTextureId()) {}
Texture2D::~Texture2D() = default;

bool Texture2D::initWithFile(const std::string& name, const std::string& fullPath, int width, int height) {
    _name = name;
    _path = fullPath;
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    _placeholder = false;
    return true;
}

bool Texture2D::initAsPlaceholder(const std::string& name, int width, int height) {
    _name = name;
    _path.clear();
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    _placeholder = true;
    return true;
}

bool Texture2D::initWithRGBA(const std::string& name, int width, int height, std::vector<uint8_t> rgba,
                             bool bottomUp) {
    if (width < 0 || height < 0) return false;
    // A short buffer would make every reader overrun; refuse it.
    if (rgba.size() < size_t(width) * size_t(height) * 4) return false;
    _name = name;
    _path.clear();
    _width = width;
    _height = height;
    _placeholder = false;
    setPixels(std::move(rgba), bottomUp);
    return true;
}

void Texture2D::setPixels(std::vector<uint8_t> rgba, bool bottomUp) {
    _rgba = std::move(rgba);
    _bottomUp = bottomUp;
    ++_version;
}

// Pixels already present return before the version moves. A failed decode changes nothing, so the
// next call tries again.
bool Texture2D::loadPixels() {
    if (hasPixels()) return true;
    if (_placeholder || _path.empty()) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodeImageRGBA(_path, w, h, rgba)) return false;
    _width = w;
    _height = h;
    setPixels(std::move(rgba), false);
    return true;
}

}  // namespace eng
