/*
 * Draws engine frames into a backend the fixture owns and reads them back as RGBA bytes; frame()
 * must run before pixelAt(), which indexes the last pixels read.
 */
#include "DrawingFixture.h"

namespace testing_support {

void DrawingFixture::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(backend.init(1024, 768));
    eng::Director::getInstance()->setRenderBackend(&backend);
    scene = runEmptyScene();
}

void DrawingFixture::TearDown() {
    eng::Director::getInstance()->setRenderBackend(nullptr);
    EngineFixture::TearDown();
}

void DrawingFixture::frame() {
    step(1);
    ASSERT_TRUE(backend.readFrame(width, height, pixels));
}

const uint8_t* DrawingFixture::pixelAt(float x, float y) const {
    // Rows count from the top but y from the bottom: at 768 high, y 0 is row 767. A y of 768 would
    // give row -1, so points stay below the top edge.
    int px = int(x * width / 1024.0f), py = height - 1 - int(y * height / 768.0f);
    return &pixels[(size_t(py) * width + px) * 4];
}

}  // namespace testing_support
