#pragma once
// Headless drawing: frames are not rasterised (the scripts run thousands of
// them); render-to-texture captures and screenshots are, in software.
#include "engine/render/SdlRenderBackend.h"

namespace host {

class HeadlessRenderBackend : public eng::RenderBackend {
public:
    bool init(int width, int height) { return _sdl.initHeadless(width, height); }
    void drawFrame(const std::vector<eng::RenderCommand>&) override {}
    void drawToTexture(eng::Texture2D* target, const std::vector<eng::RenderCommand>& commands, bool clear,
                       const eng::Color4F& clearColor) override {
        _sdl.drawToTexture(target, commands, clear, clearColor);
    }
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) override {
        return _sdl.readFrame(width, height, rgba);
    }
    eng::SdlRenderBackend& pixels() { return _sdl; }

private:
    eng::SdlRenderBackend _sdl;
};

// The backend of this process's headless session, or null.
HeadlessRenderBackend* headlessRenderBackend();
void setHeadlessRenderBackend(HeadlessRenderBackend* backend);

}  // namespace host
