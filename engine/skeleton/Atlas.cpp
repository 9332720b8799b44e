/*
 * Turns atlas text into pages and named regions in two passes. The first goes line by line, with
 * two flags deciding whether a line names a page, names a region or sets a property of the latest
 * one. The second starts once the whole text has been accepted: it loads page textures, fills in
 * absent sizes, works out texture coordinates and builds the name index behind findRegion. A text
 * that fails therefore never reaches the loader. Regions refer to their page by index.
 */
#include "engine/skeleton/Atlas.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"

namespace eng {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// An empty value gives no parts at all, while an empty part between commas is kept: "4,,2" gives
// "4", "" and "2", and toInt then refuses the "".
std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(trim(part));
    return out;
}

// The whole string has to be a number, so "12px" fails. A value too large for long is clamped by
// strtol and then caught by the range check. out is written only on success.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Sizes and places beyond a million pixels are damage, not pictures.
    if (!end || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = int(v);
    return true;
}

// Reads exactly n integers from a "a, b, c" value.
bool ints(const std::string& value, int n, int* out) {
    auto parts = splitValues(value);
    // Values beyond the first n are ignored. On failure out may already hold some of the numbers,
    // which is why parse reads into a scratch array and copies from it only on success.
    if (int(parts.size()) < n) return false;
    for (int i = 0; i < n; ++i)
        if (!toInt(parts[i], out[i])) return false;
    return true;
}

// Names not listed here, "Linear" among them, give LINEAR.
uint32_t filterOf(const std::string& s) {
    if (s == "Nearest") return gl::NEAREST;
    if (s == "MipMapLinearLinear") return gl::LINEAR_MIPMAP_LINEAR;
    if (s == "MipMapLinearNearest" || s == "MipMap") return gl::LINEAR_MIPMAP_NEAREST;
    return gl::LINEAR;
}

}  // namespace

// Gives back the references parse took with safeRetain.
Atlas::~Atlas() {
    for (auto& p : _pages) safeRelease(p.texture);
}

// The pointer leads into _regions, so it must not outlive the atlas.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_regions[it->second];
}

Texture2D* Atlas::getPageTexture(int page) const {
    return page >= 0 && page < int(_pages.size()) ? _pages[page].texture : nullptr;
}

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& dir,
                                    const AtlasTextureLoader& loader, std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool expectPage = true;     // a blank line (or the start) means a page name comes next
    bool inRegion = false;
    auto fail = [&](const char* what) {
        std::string why = std::string(what) + " at line " + std::to_string(lineNo);
        if (error) *error = why;
        else logText("Atlas: " + why);
        return std::shared_ptr<Atlas>();
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        // Trimming also removes the carriage return of Windows line ends.
        std::string line = trim(raw);
        // The bytes are compared unsigned, so those from 0x80 up pass and UTF-8 names are
        // accepted.
        for (unsigned char c : line)
            if (c < 0x20 && c != '\t') return fail("binary data");
        if (line.empty()) {
            expectPage = true;
            inRegion = false;
            continue;
        }
        size_t colon = line.find(':');
        if (expectPage) {
            // A property found here leaves expectPage set, so the next line without a colon still
            // names a page.
            if (colon != std::string::npos) {
                if (atlas->_pages.empty()) return fail("property before any page");
                // Newer files put page properties after a blank-free header; treat
                // a stray property as belonging to the current page.
            } else {
                AtlasPage page;
                page.name = line;
                page.path = dir.empty() ? line : dir + "/" + line;
                atlas->_pages.push_back(page);
                expectPage = false;
                inRegion = false;
                continue;
            }
        }
        if (colon == std::string::npos) {
            if (atlas->_pages.empty()) return fail("region before any page");
            AtlasRegion region;
            region.name = line;
            // An index and not a pointer, because _pages can still grow and move its elements.
            region.page = int(atlas->_pages.size()) - 1;
            atlas->_regions.push_back(region);
            inRegion = true;
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        int v[4] = {};
        if (!inRegion) {
            // back() is valid here: expectPage turns false only after a page was added, and a
            // property before that has already failed.
            AtlasPage& page = atlas->_pages.back();
            if (key == "size") {
                if (!ints(value, 2, v)) return fail("bad page size");
                page.width = v[0];
                page.height = v[1];
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                auto parts = splitValues(value);
                if (!parts.empty()) page.minFilter = filterOf(parts[0]);
                // A single filter name serves for both directions.
                page.magFilter = parts.size() > 1 ? filterOf(parts[1]) : page.minFilter;
            } else if (key == "repeat") {
                page.repeatX = value.find('x') != std::string::npos;
                page.repeatY = value.find('y') != std::string::npos;
            } else if (key == "pma") {
                page.pma = value == "true";
            }
            continue;
        }
        AtlasRegion& r = atlas->_regions.back();
        if (key == "rotate") {
            if (value == "true") r.degrees = 90;
            else if (value == "false") r.degrees = 0;
            else if (!toInt(value, r.degrees)) return fail("bad rotate");
            r.rotate = r.degrees == 90;
        } else if (key == "xy") {
            if (!ints(value, 2, v)) return fail("bad xy");
            r.x = v[0]; r.y = v[1];
        } else if (key == "size") {
            if (!ints(value, 2, v)) return fail("bad region size");
            r.width = v[0]; r.height = v[1];
        } else if (key == "bounds") {
            if (!ints(value, 4, v)) return fail("bad bounds");
            r.x = v[0]; r.y = v[1]; r.width = v[2]; r.height = v[3];
        } else if (key == "orig") {
            if (!ints(value, 2, v)) return fail("bad orig");
            r.originalWidth = v[0]; r.originalHeight = v[1];
        } else if (key == "offset") {
            if (!ints(value, 2, v)) return fail("bad offset");
            r.offsetX = float(v[0]); r.offsetY = float(v[1]);
        } else if (key == "offsets") {
            // One line carries what "offset" and "orig" give separately: x, y, then original width
            // and height.
            if (!ints(value, 4, v)) return fail("bad offsets");
            r.offsetX = float(v[0]); r.offsetY = float(v[1]);
            r.originalWidth = v[2]; r.originalHeight = v[3];
        } else if (key == "index") {
            if (!toInt(value, r.index)) return fail("bad index");
        }
        // split, pad and unknown keys: not needed for drawing.
    }
    if (atlas->_pages.empty()) {
        if (error) *error = "no page";
        else log("Atlas: no page");
        return nullptr;
    }

    for (auto& page : atlas->_pages) {
        if (loader) {
            page.texture = loader(page.path);
            safeRetain(page.texture);
        }
        // A file without sizes takes them from the picture.
        if ((page.width <= 0 || page.height <= 0) && page.texture) {
            page.width = page.texture->getPixelsWide();
            page.height = page.texture->getPixelsHigh();
        }
    }
    for (size_t i = 0; i < atlas->_regions.size(); ++i) {
        AtlasRegion& r = atlas->_regions[i];
        // Without an original size the region counts as untrimmed, so its packed size is used.
        if (r.originalWidth <= 0) r.originalWidth = r.width;
        if (r.originalHeight <= 0) r.originalHeight = r.height;
        const AtlasPage& page = atlas->_pages[r.page];
        // A page whose size is still unknown divides by 1, which leaves the coordinates in pixels
        // instead of dividing by zero.
        float pw = page.width > 0 ? float(page.width) : 1.f, ph = page.height > 0 ? float(page.height) : 1.f;
        // Sizes are stored unrotated, so a turned region covers height by width on the page. On a
        // 256x128 page, a region at 64,32 of size 40x20 with rotate covers 20x40: u = 0.25, v =
        // 0.25, u2 = 84/256 and v2 = 72/128.
        int w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
        r.u = float(r.x) / pw;
        r.v = float(r.y) / ph;
        r.u2 = (float(r.x) + float(w)) / pw;
        r.v2 = (float(r.y) + float(h)) / ph;
        atlas->_byName.emplace(r.name, i);  // the first of a name wins
    }
    return atlas;
}

}  // namespace eng
