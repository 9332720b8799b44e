/*
 * Three factories with one pattern: allocate, run the matching initialiser, then autorelease on
 * success or delete and return null on failure. Callers must retain a result they want to keep.
 */
#include "engine/nodes/ParticleSystemQuad.h"

namespace eng {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    // Plain delete fits here because autorelease() has not run yet.
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* p = new ParticleSystemQuad();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithTotalParticles(numberOfParticles)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace eng
