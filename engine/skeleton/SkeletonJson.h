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

    // Always gives a new SkeletonData (reference count 1, the caller's). On
    // malformed input it is empty and one line is logged; getError() says why.
    SkeletonData* readSkeletonData(const std::string& jsonText, const std::string& nameForLog = "");
    const std::string& getError() const { return _error; }

private:
    std::shared_ptr<Atlas> _atlas;
    float _scale = 1;
    std::string _error;
};

// The texture cache's addImage (placeholder for a missing picture).
AtlasTextureLoader defaultAtlasTextureLoader();

// Reads both files (through the file search paths) and parses them. Always a
// new SkeletonData; empty with a log line when a file is missing or malformed.
SkeletonData* loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale = 1,
                               const AtlasTextureLoader& loader = defaultAtlasTextureLoader());

}  // namespace eng
