#pragma once
// One texture per picture name. Sizes come from file headers; a missing file
// gives a placeholder sized from the picture-size manifest, so a run without
// assets stays visible and tappable.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"

namespace eng {

// Sizes of pictures that may be missing: "picture-sizes.txt" in every search
// path (first entry of a name wins; lines "name width height", '#' comments),
// plus entries set in code, which win over the files. A skeleton's size is
// the line of its JSON file; lines "file animation 1.5s" give the length of
// one of its animations, for the placeholder of a missing skeleton.
class PictureSizes {
public:
    static PictureSizes& getInstance();
    // Forgets code entries and the files read; the next lookup reads the
    // manifests on the search paths of that moment.
    void reset();
    // Reads the manifests on the current search paths now (code entries stay).
    void reload();
    void set(const std::string& name, int width, int height);
    // Exact name first, then the name without its folders.
    bool lookup(const std::string& name, int& width, int& height);
    void setLength(const std::string& file, const std::string& animation, float seconds);
    // The file as for lookup; the animation name exactly.
    bool lookupLength(const std::string& file, const std::string& animation, float& seconds);

private:
    using LengthKey = std::pair<std::string, std::string>;  // file, animation
    bool find(const std::string& name, int& width, int& height) const;
    bool findLength(const LengthKey& key, float& seconds) const;
    void loadFile(const std::string& path);
    void ensureLoaded();

    std::map<std::string, std::pair<int, int>> _code, _files;
    std::map<LengthKey, float> _codeLengths, _fileLengths;
    std::vector<std::string> _loadedFor;
    bool _loaded = false;
};

class TextureCache : public Ref {
public:
    static constexpr int kDefaultPlaceholderSize = 64;

    TextureCache();
    ~TextureCache() override;

    // Never null: a missing picture gives a placeholder (logged once per name).
    Texture2D* addImage(const std::string& name);
    // A placeholder for a name that is not a file (e.g. a missing sheet frame),
    // sized from the manifest by that name; one per name.
    Texture2D* addPlaceholder(const std::string& name);
    // Puts a texture made elsewhere (memory pixels) under a key; retained.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures only the cache still holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size() + _placeholders.size(); }
    // One line per texture: name, size, placeholder flag, references.
    std::string getCachedTextureInfo() const;

private:
    static Texture2D* makePlaceholder(const std::string& name);
    static void dropUnused(std::unordered_map<std::string, Texture2D*>& map);

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_map<std::string, Texture2D*> _placeholders;
    std::set<std::string> _loggedMissing;
};

}  // namespace eng
