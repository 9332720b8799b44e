#pragma once
// Draws command lists into a window through SDL2's 2D renderer (hardware when
// there is one, else SDL's software one). Render textures are drawn in
// software, as by SoftwareRenderBackend.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class WindowRenderBackend : public RenderBackend {
public:
    WindowRenderBackend();
    ~WindowRenderBackend() override;

    // The window is not owned and must outlive the backend's renderer
    // (shutdown, or the destructor).
    bool initWithWindow(SDL_Window* window);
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

    struct Target;

private:
    std::unique_ptr<Target> _screen;
    Color4B _clearColor{0, 0, 0, 255};
    bool _drawnSincePresent = false;
};

}  // namespace eng
