// Particle plists: read, then run for half a second.
// Seeds: tests/fixtures/particles/*.plist
// Dictionary: tests/fuzz/plist.dict
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/nodes/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUpEngine();
    const std::string path = fuzzing::writeScratch("fx.plist", data, size);
    if (eng::ParticleSystemQuad* p = eng::ParticleSystemQuad::create(path))
        for (int i = 0; i < 30; ++i) p->update(1.0f / 60.0f);
    fuzzing::releaseAfterInput();
    return 0;
}
