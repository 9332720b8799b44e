#pragma once
// Sprite frames by name, mostly from sheet plists (formats 0-3). Frames stay
// until removed explicitly: texture purges never drop them, and their
// textures count as used because the frames hold them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Value.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Drops every frame and the log memory.
    void reset();

    // The sheet's texture is metadata/textureFileName (next to the plist),
    // else the plist name with ".png". A later sheet replaces same-named frames.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames from an already read plist dictionary.
    void addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture, const std::string& source = "");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Null and one log line (per name) when missing.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Null when missing, silently.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return findSpriteFrame(name) != nullptr; }
    size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    // Kept for callers of the usual purge: frames are never dropped by it.
    void removeUnusedSpriteFrames() {}

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    void setFrame(const std::string& name, SpriteFrame* frame, const std::string& source);
    std::string textureNameFor(const std::string& plist, const ValueMap& dict) const;
    void addFromFile(const std::string& plist, const std::string* textureFile, Texture2D* texture);

    std::map<std::string, SpriteFrame*> _frames;
    std::map<std::string, std::vector<std::string>> _framesOfFile;
    std::map<std::string, std::string> _sourceOf;
    std::set<std::string> _loggedMissing;
};

}  // namespace eng
