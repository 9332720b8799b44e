// Sprite sheets: a plist of frames over one picture.
// Seeds: tests/fixtures/textures/*.plist
// Dictionary: tests/fuzz/plist.dict
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    // The loader takes a path, so the input bytes have to go through a file first.
    const std::string path = fuzzing::writeScratch("sheet.plist", data, size);
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(path);
    // A damaged sheet may lack these names, so a null frame is skipped; getRect() is called just
    // to read the frame, its value dropped.
    for (const char* name : {"gem.png", "key.png", "coin.png"})
        if (eng::SpriteFrame* f = frames.findSpriteFrame(name)) (void)f->getRect();
    fuzzing::releaseAfterInput();
    return 0;
}
