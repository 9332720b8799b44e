// Atlas text from outside: whatever the bytes, parsing refuses damage (null,
// with a log line) or gives an atlas whose regions can all be looked up.
// Seeds: tests/fixtures/skeleton/*.atlas
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::LogSink::getInstance().setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<eng::Atlas> atlas = eng::Atlas::parse(text, "fuzz", nullptr);
    if (!atlas) return 0;
    for (const eng::AtlasRegion& r : atlas->getRegions()) {
        // A region always belongs to a page, and the first of a name is found.
        if (r.page < 0 || size_t(r.page) >= atlas->getPages().size()) __builtin_trap();
        if (!atlas->findRegion(r.name)) __builtin_trap();
        (void)atlas->getPageTexture(r.page);
    }
    return 0;
}
