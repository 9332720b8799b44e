// Property lists from untrusted bytes, XML and binary alike.
// Seeds: tests/fixtures/plist/* tests/fixtures/particles/*.plist tests/fixtures/textures/*.plist
// Dictionary: tests/fuzz/plist.dict
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    eng::Value root;
    if (eng::Plist::parse(bytes, root, "fuzz.plist")) (void)root.getDescription();
    (void)eng::Value(eng::Plist::readMapFromBytes(bytes, "fuzz.plist")).getDescription();
    (void)eng::Value(eng::Plist::readVectorFromBytes(bytes, "fuzz.plist")).getDescription();
    fuzzing::releaseAfterInput();
    return 0;
}
