#pragma once
// Reading skeleton JSON (older 3.x and newer 4.x layouts) into SkeletonData.
#include <memory>
#include <set>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonJson {
public:
    // The atlas may be null: attachments then have no region and draw as
    // placeholders.
    explicit SkeletonJson(std::shared_ptr<Atlas> atlas = nullptr) : _atlas(std::move(atlas)) {}
    void setScale(float scale) { _scale = scale; }
    // Off: malformed input is not logged (getError() still says why).
    void setLogErrors(bool on) { _logErrors = on; }

    // Always gives a new SkeletonData (reference count 1, the caller's). On
    // malformed input it is empty and one line is logged; getError() says why.
    SkeletonData* readSkeletonData(const std::string& jsonText, const std::string& nameForLog = "");
    const std::string& getError() const { return _error; }

private:
    std::shared_ptr<Atlas> _atlas;
    float _scale = 1;
    bool _logErrors = true;
    std::string _error;
};

// The texture cache's addImage (placeholder for a missing picture).
AtlasTextureLoader defaultAtlasTextureLoader();

// Reads both files (through the file search paths) and parses them. Always a
// new SkeletonData; when a file is missing or unusable (or the skeleton has no
// bones), the placeholder for jsonFile (SkeletonData::createPlaceholder), with
// one log line naming the file and why.
SkeletonData* loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale = 1,
                               const AtlasTextureLoader& loader = defaultAtlasTextureLoader());

}  // namespace eng
