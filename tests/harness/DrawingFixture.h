#pragma once
// EngineFixture with the software renderer installed: each frame is drawn
// into exact, readable pixels at 1024 x 768 (one design point a pixel).
#include <vector>

#include "EngineFixture.h"
#include "engine/render/SdlRenderBackend.h"

namespace testing_support {

class DrawingFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Steps one frame and reads its pixels.
    void frame();
    // RGBA of the last frame at a design point (origin bottom-left).
    const uint8_t* pixelAt(float x, float y) const;

    eng::SdlRenderBackend backend;
    eng::Scene* scene = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace testing_support
