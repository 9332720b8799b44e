/*
 * Loads skeleton data into reference-counted holders and keeps them by key, so a repeated request
 * skips the parsing.
 */
#include "engine/skeleton/SkeletonCache.h"

#include "engine/skeleton/SkeletonJson.h"

namespace eng {

SkeletonDataHolder* SkeletonDataHolder::createWithFiles(const std::string& jsonFile, const std::string& atlasFile,
                                                        float scale) {
    auto* h = new SkeletonDataHolder();
    h->_data = loadSkeletonData(jsonFile, atlasFile, scale);
    h->_jsonFile = jsonFile;
    h->_atlasFile = atlasFile;
    h->autorelease();
    return h;
}

SkeletonDataHolder* SkeletonDataHolder::createWithData(SkeletonData* data) {
    auto* h = new SkeletonDataHolder();
    // Null gives an empty skeleton. Only the caller's data is retained; a new object already has
    // the reference the destructor releases.
    h->_data = data ? data : new SkeletonData();
    if (data) data->retain();
    h->autorelease();
    return h;
}

SkeletonDataHolder::~SkeletonDataHolder() { safeRelease(_data); }

SkeletonDataHolder* SkeletonCache::getOrLoad(const std::string& key, const std::string& jsonFile,
                                             const std::string& atlasFile, float scale) {
    // A hit ignores the file names and scale passed in.
    if (SkeletonDataHolder* h = _entries.at(key)) return h;
    SkeletonDataHolder* h = SkeletonDataHolder::createWithFiles(jsonFile, atlasFile, scale);
    // The map's reference keeps the autoreleased holder alive.
    _entries.insert(key, h);
    return h;
}

}  // namespace eng
