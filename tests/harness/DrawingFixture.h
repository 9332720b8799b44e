#pragma once
// EngineFixture with the software renderer installed: each frame is drawn
// into exact, readable pixels at 1024 x 768 (one design point a pixel).
#include <cstdlib>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/SoftwareRenderBackend.h"

namespace testing_support {

// Whether two colours (anything with r, g, b, a) agree within `tol` per
// channel; alpha is compared only when asked.
template <class A, class B>
::testing::AssertionResult colourNear(const A& got, const B& want, int tol, bool withAlpha = true) {
    auto off = [tol](int x, int y) { return std::abs(x - y) > tol; };
    if (!off(got.r, want.r) && !off(got.g, want.g) && !off(got.b, want.b) && !(withAlpha && off(got.a, want.a)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

class DrawingFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Steps one frame and reads its pixels.
    void frame();
    // RGBA of the last frame at a design point (origin bottom-left).
    const uint8_t* pixelAt(float x, float y) const;

    eng::SoftwareRenderBackend backend;
    eng::Scene* scene = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace testing_support
