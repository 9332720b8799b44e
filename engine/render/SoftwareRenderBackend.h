#pragma once
// Draws command lists with our own rasteriser (SoftwareRasterizer.h) into an
// off-screen RGBA buffer: exact, readable pixels for tests, screenshots and
// the headless host. Needs no video driver. Render textures are drawn the
// same way by both backends (renderToTexture).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class SoftwareRenderBackend : public RenderBackend {
public:
    SoftwareRenderBackend();
    ~SoftwareRenderBackend() override;

    // A cleared target of width x height pixels (at least 1 x 1); called
    // again, a new one of that size.
    bool init(int width, int height);
    bool isReady() const;
    int getWidth() const;
    int getHeight() const;
    void setClearColor(const Color4B& c) { _clearColor = c; }

    void drawFrame(const std::vector<RenderCommand>& commands) override;
    void drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                       const Color4F& clearColor) override;
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // The last frame's RGBA rows, top first, getWidth() per row, once drawn;
    // null before init.
    const uint32_t* framePixels() const;

    // Draws into a texture's pixels, which are RGBA rows stored bottom-up
    // (row 0 = bottom); commands are in target pixels, y up, 1:1. Without
    // `clear` the drawing starts from the texture's pixels.
    static void renderToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                                const Color4F& clearColor);

    struct Target;

private:
    std::unique_ptr<Target> _screen;
    Color4B _clearColor{0, 0, 0, 255};
};

}  // namespace eng
