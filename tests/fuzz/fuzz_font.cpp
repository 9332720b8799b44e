// Bitmap fonts (.fnt text), measured and laid out as a label.
// Seeds: tests/fixtures/labels/*.fnt tests/fixtures/labels/bm/*.fnt
// Dictionary: tests/fuzz/fnt.dict
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/FontMetrics.h"
#include "engine/labels/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    const std::string path = fuzzing::writeScratch("font.fnt", data, size);
    if (eng::Label* label = eng::Label::createWithBMFont(path, "0123 ABC\nxyz")) (void)label->getContentSize();
    if (const eng::BMFontInfo* font = eng::FontMetrics::getInstance().getBitmapFont(path))
        (void)eng::FontMetrics::getInstance().bitmapLineWidth(*font, "Hello 42");
    fuzzing::releaseAfterInput();
    return 0;
}
