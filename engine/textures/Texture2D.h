#pragma once
// A picture known to the engine. Its size is known without decoding; pixels
// are decoded on demand by the renderer (or supplied in memory, e.g. render
// textures and particle images). A missing file gives a placeholder texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

struct TexParams {
    uint32_t minFilter = gl::LINEAR, magFilter = gl::LINEAR;
    uint32_t wrapS = gl::CLAMP_TO_EDGE, wrapT = gl::CLAMP_TO_EDGE;
};

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // A picture file (resolved path); width and height from the header.
    bool initWithFile(const std::string& name, const std::string& fullPath, int width, int height);
    // A stand-in for a missing picture.
    bool initAsPlaceholder(const std::string& name, int width, int height);
    // Pixels in memory: RGBA8, rows top row first unless bottomUp.
    bool initWithRGBA(const std::string& name, int width, int height, std::vector<uint8_t> rgba, bool bottomUp = false);

    const std::string& getName() const { return _name; }        // as asked for
    const std::string& getPath() const { return _path; }        // resolved, "" for memory/placeholder
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool isPlaceholder() const { return _placeholder; }

    bool hasPixels() const { return !_rgba.empty(); }
    // Decodes the file's pixels once (no-op when present); false for
    // placeholders and undecodable files.
    bool loadPixels();
    const std::vector<uint8_t>& getPixels() const { return _rgba; }
    // Replaces the pixels; the version tells renderers to re-upload.
    void setPixels(std::vector<uint8_t> rgba, bool bottomUp);
    bool isBottomUp() const { return _bottomUp; }
    uint64_t getVersion() const { return _version; }
    // Unique per texture object, for renderer caches.
    uint64_t getId() const { return _id; }

    void setTexParameters(const TexParams& p) { _params = p; }
    const TexParams& getTexParameters() const { return _params; }
    void setAntiAliasTexParameters() { _params.minFilter = _params.magFilter = gl::LINEAR; }
    void setAliasTexParameters() { _params.minFilter = _params.magFilter = gl::NEAREST; }
    void generateMipmap() { _mipmaps = true; }
    bool hasMipmaps() const { return _mipmaps; }

private:
    std::string _name, _path;
    int _width = 0, _height = 0;
    bool _placeholder = false;
    std::vector<uint8_t> _rgba;
    bool _bottomUp = false;
    uint64_t _version = 0;
    uint64_t _id = 0;
    TexParams _params;
    bool _mipmaps = false;
};

}  // namespace eng
