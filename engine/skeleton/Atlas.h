#pragma once
// The text atlas that goes with a skeleton: pages (one picture each) and the
// named regions packed on them.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Texture2D;

// Gives the texture of a page picture (not retained; the atlas retains it).
using AtlasTextureLoader = std::function<Texture2D*(const std::string& path)>;

struct AtlasPage {
    std::string name;       // file name as written in the atlas
    std::string path;       // name joined to the atlas file's folder
    int width = 0, height = 0;
    std::string format;
    uint32_t minFilter = gl::LINEAR, magFilter = gl::LINEAR;
    bool repeatX = false, repeatY = false;
    bool pma = false;
    Texture2D* texture = nullptr;  // retained
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;           // packed size, before rotation on the page
    int originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;      // trimmed whitespace, from the bottom-left
    int index = -1;
    // The picture sits on the page turned 90° counter-clockwise.
    bool rotate = false;
    int degrees = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // page texture coordinates, v = 0 at the top
};

class Atlas {
public:
    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Parses atlas text. Page pictures are looked up as dir + "/" + name
    // through the loader (none: pages without textures). Null with a log line
    // when the text is unusable (no page, a region before any page, bad
    // numbers); with `error`, the reason goes there instead of the log.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& dir,
                                        const AtlasTextureLoader& loader, std::string* error = nullptr);

    const std::vector<AtlasPage>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }
    const AtlasRegion* findRegion(const std::string& name) const;
    Texture2D* getPageTexture(int page) const;

private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
    std::unordered_map<std::string, size_t> _byName;
};

}  // namespace eng
