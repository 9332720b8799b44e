#pragma once
// Headless drawing: frames are not rasterised (the scripts run thousands of
// them); render-to-texture captures and screenshots are, by the software
// backend.
#include "engine/render/SoftwareRenderBackend.h"

namespace host {

class HeadlessRenderBackend : public eng::RenderBackend {
public:
    bool init(int width, int height) { return _pixels.init(width, height); }
    void drawFrame(const std::vector<eng::RenderCommand>&) override {}
    void drawToTexture(eng::Texture2D* target, const std::vector<eng::RenderCommand>& commands, bool clear,
                       const eng::Color4F& clearColor) override {
        _pixels.drawToTexture(target, commands, clear, clearColor);
    }
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) override {
        return _pixels.readFrame(width, height, rgba);
    }
    // Draws the frames asked for (screenshots).
    eng::SoftwareRenderBackend& pixels() { return _pixels; }

private:
    eng::SoftwareRenderBackend _pixels;
};

// The backend of this process's headless session, or null.
HeadlessRenderBackend* headlessRenderBackend();
void setHeadlessRenderBackend(HeadlessRenderBackend* backend);

}  // namespace host
