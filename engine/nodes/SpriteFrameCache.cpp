/*
 * Reads sprite sheet dictionaries into named frames and hands those frames out by name. Loading
 * goes from addFromFile, which settles the texture, to addSpriteFramesWithDictionary, which parses
 * entries and stores them through setFrame. _frames holds one reference per name, so a frame with
 * aliases is retained several times. _framesOfFile lists names each sheet has supplied and may be
 * out of date, while _sourceOf says which sheet a name belongs to now; removing a sheet needs
 * both.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// Returns a reference to the shared null value for a missing key, so lookups can be chained
// without testing each step.
const Value& get(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? Value::Null : it->second;
}

bool has(const ValueMap& m, const char* key) { return m.find(key) != m.end(); }

// Keeps the trailing slash so a file name can be appended directly: ui/a.plist gives ui/, and
// a.plist gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// True when the text is a "{{x,y},{w,h}}" with four numbers (a rect written
// any other way would come back as an invisible zero rect).
bool isRectText(const Value& v) {
    if (v.getType() != Value::Type::STRING) return false;
    const std::string& s = v.asString();
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        char ch = s[i];
        // Braces, commas and blanks only separate; what decides is the number count. {{2,2},{30}}
        // yields three numbers and is refused.
        if (ch == '{' || ch == '}' || ch == ',' || ch == ' ' || ch == '\t') {
            ++i;
            continue;
        }
        char* end = nullptr;
        float f = std::strtof(s.c_str() + i, &end);
        // No progress means the text is not a number, and stopping here also prevents an endless
        // loop. strtof accepts inf and nan, hence the finite test.
        if (end == s.c_str() + i || !std::isfinite(f)) return false;
        ++count;
        i = size_t(end - s.c_str());
    }
    return count == 4;
}

// One frame entry; the layout is told apart by its keys, so a sheet with a
// wrong or missing metadata format still loads.
bool parseFrame(const ValueMap& f, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    // Cleared up front because the x/width layout below never sets it.
    rotated = false;
    if (has(f, "textureRect")) {  // format 3
        if (!isRectText(get(f, "textureRect"))) return false;
        rect = RectFromString(get(f, "textureRect").asString());
        // An explicit spriteSize overrides the size inside textureRect; the origin stays.
        if (has(f, "spriteSize")) rect.size = SizeFromString(get(f, "spriteSize").asString());
        rotated = get(f, "textureRotated").asBool();
        offset = PointFromString(get(f, "spriteOffset").asString());
        original = has(f, "spriteSourceSize") ? SizeFromString(get(f, "spriteSourceSize").asString()) : rect.size;
        return true;
    }
    if (has(f, "frame")) {  // formats 1 and 2
        if (!isRectText(get(f, "frame"))) return false;
        rect = RectFromString(get(f, "frame").asString());
        rotated = get(f, "rotated").asBool();
        offset = PointFromString(get(f, "offset").asString());
        original = has(f, "sourceSize") ? SizeFromString(get(f, "sourceSize").asString()) : rect.size;
        return true;
    }
    if (has(f, "x") || has(f, "width")) {  // format 0
        rect = Rect(get(f, "x").asFloat(), get(f, "y").asFloat(), get(f, "width").asFloat(),
                    get(f, "height").asFloat());
        offset = Vec2(get(f, "offsetX").asFloat(), get(f, "offsetY").asFloat());
        // The sign of the original size is dropped, so -32 counts as 32. When both values are zero
        // or absent, the rect's size is used, which means untrimmed.
        original = Size(std::fabs(get(f, "originalWidth").asFloat()), std::fabs(get(f, "originalHeight").asFloat()));
        if (original.width == 0 && original.height == 0) original = rect.size;
        return true;
    }
    return false;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::reset() {
    removeSpriteFrames();
    _loggedMissing.clear();
}

void SpriteFrameCache::setFrame(const std::string& name, SpriteFrame* frame, const std::string& source) {
    // Retained before the old entry is released, because the same frame may be stored again under
    // the same name, for instance when an alias repeats the main name.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
    // A frame without a source loses any link to a sheet, so removing the sheet that once supplied
    // this name leaves the new frame in place.
    if (source.empty()) {
        _sourceOf.erase(name);
    } else {
        _sourceOf[name] = source;
        _framesOfFile[source].push_back(name);
    }
}

std::string SpriteFrameCache::textureNameFor(const std::string& plist, const ValueMap& dict) const {
    const ValueMap& meta = get(dict, "metadata").asValueMap();
    std::string file = get(meta, "textureFileName").asString();
    if (file.empty()) file = get(meta, "realTextureFileName").asString();
    if (file.empty()) {
        size_t dot = plist.find_last_of('.');
        size_t slash = plist.find_last_of('/');
        // The dot counts only after the last slash: ui/a.plist gives ui/a.png, while v1.2/sheet
        // has no extension to cut and gives v1.2/sheet.png.
        std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? plist.substr(0, dot) : plist;
        return base + ".png";
    }
    // Sheets name their page relative to themselves.
    std::string dir = directoryOf(plist);
    if (!dir.empty() && !FileUtils::isAbsolutePath(file)) {
        std::string sibling = dir + file;
        // The path beside the sheet is used only if it resolves to a file; otherwise the name goes
        // out as written in the metadata.
        if (!FileUtils::getInstance().fullPathForFilename(sibling).empty()) return sibling;
    }
    return file;
}

void SpriteFrameCache::addFromFile(const std::string& plist, const std::string* textureFile, Texture2D* texture) {
    ValueMap dict = FileUtils::getInstance().getValueMapFromFile(plist);
    // Returns before anything is recorded, so isSpriteFramesWithFileLoaded does not start
    // reporting this sheet as loaded.
    if (dict.empty() || get(dict, "frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: no frames in %s", plist.c_str());
        return;
    }
    // A texture passed in wins, then a given file name, then the name derived from the sheet. A
    // null texture from the caller therefore falls back to the derived name.
    if (!texture) {
        std::string name = textureFile ? *textureFile : textureNameFor(plist, dict);
        if (auto* cache = Director::getInstance()->getTextureCache()) texture = cache->addImage(name);
    }
    addSpriteFramesWithDictionary(dict, texture, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addFromFile(plist, nullptr, nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    addFromFile(plist, &textureFile, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    addFromFile(plist, nullptr, texture);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& source) {
    const ValueMap& meta = get(dict, "metadata").asValueMap();
    int format = has(meta, "format") ? get(meta, "format").asInt() : 0;
    // The format number only triggers this message; parseFrame goes by the keys of each entry.
    if (format < 0 || format > 3) log("SpriteFrameCache: unknown sheet format %d in %s", format, source.c_str());

    if (!source.empty()) _framesOfFile[source];  // loaded, even when it holds no frame
    for (const auto& [name, entry] : get(dict, "frames").asValueMap()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (entry.getType() != Value::Type::MAP || !parseFrame(entry.asValueMap(), rect, rotated, offset, original)) {
            log("SpriteFrameCache: bad frame %s in %s", name.c_str(), source.c_str());
            // A bad entry is skipped alone; the rest of the sheet still loads.
            continue;
        }
        auto* frame = new SpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, original);
        frame->setName(name);
        setFrame(name, frame, source);
        // Aliases share the frame object, whose own name remains the main one.
        for (const Value& alias : get(entry.asValueMap(), "aliases").asValueVector()) {
            std::string a = alias.asString();
            if (!a.empty()) setFrame(a, frame, source);
        }
        // Gives up the reference from new; the ones taken by setFrame keep the frame alive.
        frame->release();
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A name the frame already carries is kept, so it can differ from the name it is stored under.
    if (frame->getName().empty()) frame->setName(name);
    setFrame(name, frame, "");
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) != 0;
}

// The pointer is not retained for the caller, who must retain it to use it after the name is
// removed or replaced.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* f = findSpriteFrame(name);
    // insert reports true only the first time a name is added, which limits the log to one line
    // per name until reset() clears the set.
    if (!f && _loggedMissing.insert(name).second) log("SpriteFrameCache: no sprite frame named %s", name.c_str());
    return f;
}

// Other aliases of the frame stay valid through their own references. The name remains listed in
// _framesOfFile, which is harmless because its _sourceOf entry is gone.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
    _sourceOf.erase(name);
}

// Leaves _loggedMissing alone, so names already reported stay quiet; reset() clears that too.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) frame->release();
    _frames.clear();
    _framesOfFile.clear();
    _sourceOf.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    for (const std::string& name : it->second) {
        // Only when the frame still comes from this sheet (not replaced since).
        auto src = _sourceOf.find(name);
        if (src != _sourceOf.end() && src->second == plist) removeSpriteFrameByName(name);
    }
    // Erased only after the loop, which is still reading the name list stored in this entry.
    _framesOfFile.erase(it);
}

}  // namespace eng
