#pragma once
// A parse cache owned by whoever needs one (often a function-local static):
// key -> parsed skeleton. Two caches never share entries, even for one key.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefMap.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

// Holds one parsed skeleton (its data and atlas). Nodes made from it use the
// data without owning the holder.
class SkeletonDataHolder : public Ref {
public:
    // Never null: bad files give the placeholder skeleton (logged).
    static SkeletonDataHolder* createWithFiles(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale = 1);
    // Takes a reference to the data.
    static SkeletonDataHolder* createWithData(SkeletonData* data);
    ~SkeletonDataHolder() override;

    SkeletonData* getSkeletonData() const { return _data; }
    const std::string& getJsonFile() const { return _jsonFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }

private:
    SkeletonDataHolder() = default;
    SkeletonData* _data = nullptr;
    std::string _jsonFile, _atlasFile;
};

class SkeletonCache {
public:
    SkeletonDataHolder* get(const std::string& key) const { return _entries.at(key); }
    bool contains(const std::string& key) const { return _entries.at(key) != nullptr; }
    // The entry under key, parsed from the files the first time.
    SkeletonDataHolder* getOrLoad(const std::string& key, const std::string& jsonFile, const std::string& atlasFile,
                                  float scale = 1);
    // Retained; replaces what the key held.
    void insert(const std::string& key, SkeletonDataHolder* holder) { _entries.insert(key, holder); }
    void erase(const std::string& key) { _entries.erase(key); }
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }

private:
    RefMap<std::string, SkeletonDataHolder> _entries;
};

}  // namespace eng
