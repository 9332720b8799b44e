/*
 * Caches textures by name and supplies the sizes and animation lengths to use when the real asset
 * cannot tell them. PictureSizes keeps two layers, values set from code and values parsed from
 * picture-sizes.txt in the search paths, and asks the code layer first. TextureCache owns one
 * reference per map entry and drops it when the entry goes. A missing or refused picture becomes a
 * placeholder whose size comes from PictureSizes, and it is cached like a real one.
 */
#include "engine/textures/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/ImageInfo.h"

namespace eng {

// ---------------------------------------------------------------------------
// PictureSizes

PictureSizes& PictureSizes::getInstance() {
    static PictureSizes instance;
    return instance;
}

// Also forgets the values set from code, which reload() keeps. The next lookup reads the files
// again.
void PictureSizes::reset() {
    _code.clear();
    _files.clear();
    _codeLengths.clear();
    _fileLengths.clear();
    _loadedFor.clear();
    _loaded = false;
}

// Reads the files in search path order. As loadFile keeps the first entry for a name, earlier
// directories take priority.
void PictureSizes::reload() {
    _files.clear();
    _fileLengths.clear();
    // This copy is what ensureLoaded compares with to notice changed search paths.
    _loadedFor = FileUtils::getInstance().getSearchPaths();
    _loaded = true;
    for (const std::string& dir : _loadedFor) {
        std::string path = dir;
        if (!path.empty() && path.back() != '/') path += '/';
        path += "picture-sizes.txt";
        loadFile(path);
    }
}

void PictureSizes::ensureLoaded() {
    // Search paths usually change once at start-up; follow them.
    if (!_loaded || _loadedFor != FileUtils::getInstance().getSearchPaths()) reload();
}

void PictureSizes::loadFile(const std::string& path) {
    std::ifstream in(path);
    // The file is optional in each directory, so its absence is not logged.
    if (!in) return;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Strips the CR of CRLF files, which would otherwise stick to the last field and make its
        // number invalid.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // The last two fields are the size, or the last two an animation and
        // its length; the rest is the name (names may hold spaces).
        std::vector<std::pair<size_t, size_t>> fields;  // begin, end
        // Stores offsets instead of strings so the name can be cut from the line with its inner
        // spaces intact. "my hero.png 64 32" gives four fields; the name runs from the first to
        // the end of the third last, "my hero.png".
        for (size_t i = first; i < line.size();) {
            size_t b = line.find_first_not_of(" \t", i);
            if (b == std::string::npos) break;
            size_t e = line.find_first_of(" \t", b);
            if (e == std::string::npos) e = line.size();
            fields.emplace_back(b, e);
            i = e;
        }
        bool ok = false;
        auto field = [&](size_t k) { return line.substr(fields[k].first, fields[k].second - fields[k].first); };
        auto isInteger = [](const std::string& f) {
            return f.find_first_not_of("0123456789") == std::string::npos;
        };
        // The second last field settles the case: "hero.json walk 1.5s" is a length, while "a.png
        // 64 32s" goes to the size branch and is logged as bad.
        if (fields.size() >= 3 && field(fields.size() - 1).back() == 's' && !isInteger(field(fields.size() - 2))) {
            // "file animation seconds" followed by s: an animation's length.
            size_t n = fields.size();
            std::string file = line.substr(first, fields[n - 3].second - first);
            std::string secs = field(n - 1);
            secs.pop_back();
            char* end = nullptr;
            double t = std::strtod(secs.c_str(), &end);
            // *end == 0 requires the whole field to be a number, and a lone "s" is rejected as
            // empty. NaN fails the range comparison.
            if (!secs.empty() && *end == 0 && t >= 0 && t <= 3600) {
                _fileLengths.emplace(LengthKey(file, field(n - 2)), float(t));  // first entry wins
                ok = true;
            }
        } else if (fields.size() >= 3) {
            size_t n = fields.size();
            std::string name = line.substr(first, fields[n - 3].second - first);
            std::string ws = field(n - 2), hs = field(n - 1);
            char* e1 = nullptr;
            char* e2 = nullptr;
            long w = std::strtol(ws.c_str(), &e1, 10), h = std::strtol(hs.c_str(), &e2, 10);
            // Both fields must be numbers to their last character. Zero is accepted, and the upper
            // bound keeps the casts to int exact.
            if (*e1 == 0 && *e2 == 0 && w >= 0 && h >= 0 && w < 1000000 && h < 1000000) {
                _files.emplace(name, std::make_pair(int(w), int(h)));  // first entry wins
                ok = true;
            }
        }
        // Lines with fewer than three fields end here too; parsing goes on with the next line.
        if (!ok) log("picture-sizes: bad line %d in %s", lineNo, path.c_str());
    }
}

// A later call replaces an earlier one, unlike file entries, where the first stays.
void PictureSizes::set(const std::string& name, int width, int height) {
    _code[name] = {width, height};
}

// Leaves width and height alone on a miss; makePlaceholder relies on this to keep its defaults.
bool PictureSizes::find(const std::string& name, int& width, int& height) const {
    for (const auto* table : {&_code, &_files}) {
        auto it = table->find(name);
        if (it != table->end()) {
            width = it->second.first;
            height = it->second.second;
            return true;
        }
    }
    return false;
}

// The full name is tried in both layers before the bare file name. For "ui/icons/a.png" that means
// the full name, then "a.png"; "icons/a.png" is not tried.
bool PictureSizes::lookup(const std::string& name, int& width, int& height) {
    ensureLoaded();
    if (find(name, width, height)) return true;
    size_t slash = name.find_last_of('/');
    return slash != std::string::npos && find(name.substr(slash + 1), width, height);
}

void PictureSizes::setLength(const std::string& file, const std::string& animation, float seconds) {
    _codeLengths[LengthKey(file, animation)] = seconds;
}

bool PictureSizes::findLength(const LengthKey& key, float& seconds) const {
    for (const auto* table : {&_codeLengths, &_fileLengths}) {
        auto it = table->find(key);
        if (it != table->end()) {
            seconds = it->second;
            return true;
        }
    }
    return false;
}

// Falls back to the bare file name as lookup() does, but the animation name must match exactly.
bool PictureSizes::lookupLength(const std::string& file, const std::string& animation, float& seconds) {
    ensureLoaded();
    if (findLength(LengthKey(file, animation), seconds)) return true;
    size_t slash = file.find_last_of('/');
    return slash != std::string::npos && findLength(LengthKey(file.substr(slash + 1), animation), seconds);
}

// ---------------------------------------------------------------------------
// TextureCache

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

// The caller stores the result without retain(): the reference from creation becomes the map's.
Texture2D* TextureCache::makePlaceholder(const std::string& name) {
    int w = kDefaultPlaceholderSize, h = kDefaultPlaceholderSize;
    PictureSizes::getInstance().lookup(name, w, h);
    auto* tex = new Texture2D();
    tex->initAsPlaceholder(name, w, h);
    return tex;
}

// Never returns null. Failures are cached as well, so a file that appears later is noticed only
// after its entry has been removed.
Texture2D* TextureCache::addImage(const std::string& name) {
    auto it = _textures.find(name);
    if (it != _textures.end()) return it->second;

    Texture2D* tex = nullptr;
    std::string path = name.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(name);
    if (!path.empty()) {
        int w = 0, h = 0;
        std::string problem;
        if (readImageSize(path, w, h, &problem)) {
            tex = new Texture2D();
            tex->initWithFile(name, path, w, h);
        } else if (_loggedMissing.insert(name).second) {
            log("TextureCache: %s is refused (%s), using a placeholder", path.c_str(), problem.c_str());
        }
    } else if (_loggedMissing.insert(name).second) {
        // insert().second is true the first time a name is added, so a name is logged once,
        // whether missing or refused.
        log("TextureCache: missing picture \"%s\", using a placeholder", name.c_str());
    }
    if (!tex) tex = makePlaceholder(name);
    _textures[name] = tex;
    return tex;
}

// Kept in a separate map, so a placeholder does not hide a real picture of the same name in
// _textures.
Texture2D* TextureCache::addPlaceholder(const std::string& name) {
    auto it = _placeholders.find(name);
    if (it != _placeholders.end()) return it->second;
    Texture2D* tex = makePlaceholder(name);
    _placeholders[name] = tex;
    return tex;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture) return;
    // Retained before the old entry is released: adding the same texture under its own key could
    // otherwise destroy it in between.
    texture->retain();
    auto it = _textures.find(key);
    if (it != _textures.end()) it->second->release();
    _textures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second;
}

// One texture may sit under several keys, each with its own reference, so both maps are searched
// to the end. The last release may destroy it; from then on the pointer is just compared, not
// followed.
void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto* map : {&_textures, &_placeholders}) {
        for (auto it = map->begin(); it != map->end();) {
            if (it->second == texture) {
                it->second->release();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::dropUnused(std::unordered_map<std::string, Texture2D*>& map) {
    for (auto it = map.begin(); it != map.end();) {
        // A count of 1 means the cache is the sole owner. A texture stored under two keys has at
        // least two references and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    dropUnused(_textures);
    dropUnused(_placeholders);
}

// Pointers callers did not retain may dangle after this. _loggedMissing is kept, so known missing
// names are not logged again.
void TextureCache::removeAllTextures() {
    for (auto* map : {&_textures, &_placeholders}) {
        for (auto& [key, tex] : *map) tex->release();
        map->clear();
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    // Copied into an ordered map because the hash map's order is unspecified and would make two
    // dumps hard to compare.
    std::map<std::string, const Texture2D*> sorted;
    for (const auto& [key, tex] : _textures) sorted[key] = tex;
    std::ostringstream out;
    for (const auto& [key, tex] : sorted) {
        out << '"' << key << "\" " << tex->getPixelsWide() << 'x' << tex->getPixelsHigh()
            << (tex->isPlaceholder() ? " placeholder" : "") << " refs=" << tex->getReferenceCount() << '\n';
    }
    for (const auto& [key, tex] : _placeholders)
        out << "frame \"" << key << "\" " << tex->getPixelsWide() << 'x' << tex->getPixelsHigh()
            << " placeholder refs=" << tex->getReferenceCount() << '\n';
    return out.str();
}

}  // namespace eng
