#pragma once
// Draws command lists. With a window through SDL2's 2D renderer (hardware
// when there is one, else SDL's software one); headless and into render
// textures with our own software rasteriser (SoftwareRasterizer.h) into an
// off-screen RGBA buffer of the target's size: exact, readable pixels for
// tests and screenshots. The design space (y up) is stretched onto the
// target with exact fit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlRenderBackend : public RenderBackend {
public:
    SdlRenderBackend();
    ~SdlRenderBackend() override;

    // Off-screen software target of width x height pixels; needs no video driver.
    bool initHeadless(int width, int height);
    // Draws into the window (hardware renderer, else software).
    bool initWithWindow(SDL_Window* window);
    bool isReady() const;
    // Frees the renderer and its textures (before the window goes).
    void shutdown();
    bool isHeadless() const;
    // Headless only: a new surface of that size (cleared).
    void resize(int width, int height);
    int getWidth() const;
    int getHeight() const;

    // The design space mapped onto the target. Unset: the director's view
    // design size, else 1024 x 768.
    void setDesignSize(const Size& size) { _designSize = size; }
    Size getDesignSize() const;
    void setClearColor(const Color4B& c) { _clearColor = c; }

    void drawFrame(const std::vector<RenderCommand>& commands) override;
    // The target's pixels are RGBA rows stored bottom-up (row 0 = bottom);
    // commands are in target pixels, y up, 1:1.
    void drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands, bool clear,
                       const Color4F& clearColor) override;
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void present() override;

    // The window's renderer; null headless.
    SDL_Renderer* getSdlRenderer() const;
    // Forgets uploaded textures (e.g. after a purge).
    void dropCaches();

    struct Target;

private:
    std::unique_ptr<Target> _screen;
    Size _designSize;
    Color4B _clearColor{0, 0, 0, 255};
    bool _drawnSincePresent = false;
};

enum class ImageFileFormat { PNG, JPEG };
// Writes RGBA rows (top row first). JPEG drops alpha (quality 90), PNG keeps it.
bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format);

}  // namespace eng
