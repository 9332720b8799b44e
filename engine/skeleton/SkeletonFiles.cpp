// Loading skeletons from asset files: the file search paths and the director's
// texture cache.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

namespace eng {

AtlasTextureLoader defaultAtlasTextureLoader() {
    return [](const std::string& path) -> Texture2D* {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        return cache ? cache->addImage(path) : nullptr;
    };
}

SkeletonData* loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale,
                               const AtlasTextureLoader& loader) {
    FileUtils& files = FileUtils::getInstance();
    std::string atlasText = files.getStringFromFile(atlasFile);
    std::shared_ptr<Atlas> atlas;
    if (atlasText.empty()) {
        log("Skeleton: atlas \"%s\" is missing or empty", atlasFile.c_str());
    } else {
        size_t slash = atlasFile.find_last_of('/');
        std::string dir = slash == std::string::npos ? "" : atlasFile.substr(0, slash);
        atlas = Atlas::parse(atlasText, dir, loader);
        if (!atlas) log("Skeleton: atlas \"%s\" is unusable", atlasFile.c_str());
    }
    if (!atlas) {
        auto* empty = new SkeletonData();
        empty->name = jsonFile;
        return empty;
    }
    std::string jsonText = files.getStringFromFile(jsonFile);
    if (jsonText.empty()) {
        log("Skeleton: \"%s\" is missing or empty", jsonFile.c_str());
        auto* empty = new SkeletonData();
        empty->name = jsonFile;
        return empty;
    }
    SkeletonJson reader(atlas);
    reader.setScale(scale);
    return reader.readSkeletonData(jsonText, jsonFile);
}

}  // namespace eng
