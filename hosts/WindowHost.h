#pragma once
// The desktop window: an SDL window drawn by the window render backend, with the
// mouse as touch 0, SDL touches as further touches, Escape/Backspace as the
// back key, and minimise/restore (or F9/F10) as background/foreground.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/WindowRenderBackend.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // A resizable window of width x height pixels; an empty title takes the
    // GL view's. Installs the window's render backend in the director.
    bool open(const std::string& title, int width, int height);
    bool isOpen() const { return _window != nullptr; }

    // Handles pending window events; false once the window was closed.
    bool pumpEvents();

    void setBackgroundCallback(std::function<void()> fn) { _onBackground = std::move(fn); }
    void setForegroundCallback(std::function<void()> fn) { _onForeground = std::move(fn); }
    bool isInBackground() const { return _inBackground; }

    // Runs frames in real time (frame(dt)) until the window closes or the
    // director is asked to end, then calls onQuit (the settings flush).
    int run(const std::function<void(float)>& frame, const std::function<void()>& onQuit);

    SDL_Window* window() const { return _window; }
    eng::WindowRenderBackend& backend() { return _backend; }

private:
    void handle(const SDL_Event& e);
    void enterBackground();
    void enterForeground();
    int touchId(long long fingerId, bool create);

    SDL_Window* _window = nullptr;
    eng::WindowRenderBackend _backend;
    bool _quit = false;
    bool _mouseDown = false;
    bool _inBackground = false;
    bool _videoInitialised = false;
    std::map<long long, int> _fingers;
    std::function<void()> _onBackground, _onForeground;
};

}  // namespace host
