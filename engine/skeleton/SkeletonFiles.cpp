// Loading skeletons from asset files: the file search paths and the director's
// texture cache.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

namespace eng {

// Looks the cache up at each call rather than once here, so the loader may be made before the
// director has a cache. A texture then comes back null if there still is none.
AtlasTextureLoader defaultAtlasTextureLoader() {
    return [](const std::string& path) -> Texture2D* {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        return cache ? cache->addImage(path) : nullptr;
    };
}

// Does not return null: the result has at least one bone or is the placeholder, and the caller
// releases it either way. The atlas is read first, so a bad one ends the work before the skeleton
// file is touched.
SkeletonData* loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale,
                               const AtlasTextureLoader& loader) {
    FileUtils& files = FileUtils::getInstance();
    std::string why;
    std::string atlasText = files.getStringFromFile(atlasFile);
    if (atlasText.empty()) {
        why = "atlas \"" + atlasFile + "\" is missing or empty";
    } else {
        // "ui/hero.atlas" gives "ui"; a path without a slash gives an empty directory.
        size_t slash = atlasFile.find_last_of('/');
        std::string dir = slash == std::string::npos ? "" : atlasFile.substr(0, slash);
        std::string error;
        std::shared_ptr<Atlas> atlas = Atlas::parse(atlasText, dir, loader, &error);
        if (!atlas) {
            why = "atlas \"" + atlasFile + "\" is unusable (" + error + ")";
        } else {
            std::string jsonText = files.getStringFromFile(jsonFile);
            if (jsonText.empty()) {
                why = "the file is missing or empty";
            } else {
                SkeletonJson reader(atlas);
                reader.setScale(scale);
                reader.setLogErrors(false);  // one line below says it all
                SkeletonData* data = reader.readSkeletonData(jsonText, jsonFile);
                // The reader reports failure by an object without bones, not by null. A
                // well-formed file that lists no bones lands here too, with no error text, hence
                // the fallback wording below.
                if (!data->isEmpty()) return data;
                why = reader.getError().empty() ? "no bones" : reader.getError();
                data->release();
            }
        }
    }
    SkeletonData* placeholder = SkeletonData::createPlaceholder(jsonFile);
    log("Skeleton %s: %s; drawn as a %g x %g placeholder", jsonFile.c_str(), why.c_str(), double(placeholder->width),
        double(placeholder->height));
    return placeholder;
}

}  // namespace eng
