// Picture headers and decoding, from memory and from a file, and the
// texture cache that reads them.
// Seeds: tests/fixtures/textures/*.png tests/fixtures/textures/*.jpg tests/fixtures/labels/bm/*.png tests/fixtures/skeleton/*.png
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Director.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    (void)eng::readImageSizeFromBytes(data, size, w, h);
    (void)eng::decodeImageRGBAFromBytes(data, size, w, h, rgba);

    const std::string path = fuzzing::writeScratch("picture", data, size);
    (void)eng::readImageSize(path, w, h);
    eng::Texture2D* tex = eng::Director::getInstance()->getTextureCache()->addImage(path);
    (void)tex->loadPixels();
    fuzzing::releaseAfterInput();
    return 0;
}
