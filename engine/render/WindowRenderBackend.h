#pragma once
// Draws command lists into a window: through SDL2's 2D renderer when it is
// accelerated; without a GPU, with our own rasteriser into one streaming
// texture per frame (SDL's software renderer is slower and has crashed on
// our geometry). Render textures are drawn in software, as by
// SoftwareRenderBackend.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class WindowRenderBackend : public RenderBackend {
public:
    WindowRenderBackend();
    ~WindowRenderBackend() override;

    // The window is not owned and must outlive the backend's renderer
    // (shutdown, or the destructor).
    bool initWithWindow(SDL_Window* window);
    // Draws through a renderer made by the caller (owned from now on) as if
    // it were a window's, whatever kind it is: benchmarks hold SDL's own
    // software renderer against ours this way.
    bool initWithRenderer(SDL_Renderer* renderer);
    bool isReady() const;
    // Frees the renderer and its textures (before the window goes).
    void shutdown();
    int getWidth() const;
    int getHeight() const;
    void setClearColor(const Color4B& c) { _clearColor = c; }

    void drawFrame(const std::vector<RenderCommand>& commands) override;
    void drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                       const Color4F& clearColor) override;
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void present() override;

    // The window's renderer; null before initWithWindow and after shutdown.
    SDL_Renderer* getSdlRenderer() const;
    // Forgets uploaded textures (e.g. after a purge).
    void dropCaches();
    // True when frames are drawn by our rasteriser (no accelerated renderer).
    bool isSoftwareFallback() const { return _cpu != nullptr; }

    struct Target;

private:
    // The no-GPU path: frames drawn off-screen, then uploaded in one go.
    bool drawFrameInSoftware(const std::vector<RenderCommand>& commands);
    void dropStream();

    std::unique_ptr<Target> _screen;
    std::unique_ptr<SoftwareRenderBackend> _cpu;
    SDL_Texture* _stream = nullptr;
    int _streamW = 0, _streamH = 0;
    Color4B _clearColor{0, 0, 0, 255};
    bool _drawnSincePresent = false;
};

}  // namespace eng
