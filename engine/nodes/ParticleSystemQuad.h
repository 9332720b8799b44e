#pragma once
// The quad-drawing particle system, the kind the game creates by name.
#include "engine/nodes/ParticleSystem.h"

namespace eng {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
};

}  // namespace eng
