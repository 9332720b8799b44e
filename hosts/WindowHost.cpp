/*
 * Owns the SDL window and its render backend, and translates SDL events into touches, back-key
 * presses and background changes. Touches and keys go into the director's input queue, while
 * background changes go straight to the callbacks. run() is the real-time loop: it pumps events,
 * measures the elapsed time, calls the frame function, presents the picture and sleeps for what is
 * left of the interval. open() has to succeed before run(), since it creates the window and
 * installs the backend that run() presents.
 */
#include "hosts/WindowHost.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/Event.h"
#include "engine/events/HostInput.h"

namespace host {

using eng::Director;
using eng::HostInput;

namespace {

// Coordinates are window pixels with the origin at the top left, as SDL reports them; nothing is
// converted to design space here.
void queue(HostInput::Kind kind, int id, float x, float y) {
    HostInput in{kind};
    in.id = id;
    in.x = x;
    in.y = y;
    Director::getInstance()->queueInput(in);
}

void queueKey(bool pressed, eng::EventKeyboard::KeyCode code) {
    HostInput in{pressed ? HostInput::Kind::KeyPressed : HostInput::Kind::KeyReleased};
    in.keyCode = int(code);
    Director::getInstance()->queueInput(in);
}

}  // namespace

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() {
    Director* d = Director::getInstance();
    // The director must let go of the backend before this object, which holds it by value, is
    // gone. A backend installed by someone else stays.
    if (d->getRenderBackend() == &_backend) d->setRenderBackend(nullptr);
    // The backend's renderer goes before its window.
    _backend.shutdown();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::open(const std::string& title, int width, int height) {
    // A second call keeps the existing window and ignores the new title and size.
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        eng::log("window: cannot start video: %s", SDL_GetError());
        return false;
    }
    _videoInitialised = true;
    // Touches and the mouse are reported once each, never mirrored.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    std::string name = title;
    eng::GLView* view = Director::getInstance()->getOpenGLView();
    if (name.empty() && view) name = view->getTitle();
    _window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                               std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!_window) {
        eng::log("window: cannot open: %s", SDL_GetError());
        return false;
    }
    if (!_backend.initWithWindow(_window)) return false;
    Director::getInstance()->setRenderBackend(&_backend);
    int w = 0, h = 0;
    // The size is read back because the desktop may grant another one than was asked for, and the
    // view has to match the real window.
    SDL_GetWindowSize(_window, &w, &h);
    if (view) view->setFrameSize(float(w), float(h));
    return true;
}

// Maps SDL's finger ids to small touch ids. With fingers on 1 and 2, lifting the first frees 1,
// and the next finger down gets 1 again. Without `create` an unknown finger gives -1, so the
// caller can drop a move or an end that had no beginning.
int WindowHost::touchId(long long fingerId, bool create) {
    auto it = _fingers.find(fingerId);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    // Touch 0 is the mouse; fingers take the lowest free id from 1.
    int id = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    _fingers[fingerId] = id;
    return id;
}

void WindowHost::enterBackground() {
    // Minimising and F9 both lead here; the flag lets only the first of them reach the callback
    // until the window comes back.
    if (_inBackground) return;
    _inBackground = true;
    if (_onBackground) _onBackground();
}

void WindowHost::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    if (_onForeground) _onForeground();
}

void WindowHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                _quit = true;
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                enterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                enterForeground();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (eng::GLView* view = Director::getInstance()->getOpenGLView())
                    view->setFrameSize(float(e.window.data1), float(e.window.data2));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derives from touches are skipped, as the finger cases already
            // report them.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = true;
                queue(HostInput::Kind::TouchBegan, 0, float(e.button.x), float(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so hovering makes no touch.
            if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                queue(HostInput::Kind::TouchMoved, 0, float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = false;
                queue(HostInput::Kind::TouchEnded, 0, float(e.button.x), float(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            // Finger positions are fractions of the window: x = 0.25 in a window 1024 wide is
            // pixel 256.
            float x = e.tfinger.x * float(w), y = e.tfinger.y * float(h);
            long long finger = (long long)e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                queue(HostInput::Kind::TouchBegan, touchId(finger, true), x, y);
            } else {
                int id = touchId(finger, false);
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    queue(HostInput::Kind::TouchMoved, id, x, y);
                } else {
                    queue(HostInput::Kind::TouchEnded, id, x, y);
                    // Erased only after the end is queued, so the id is free for the next finger.
                    _fingers.erase(finger);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                // Auto-repeat is ignored: a held key gives one press and one release.
                if (!e.key.repeat) queueKey(down, eng::EventKeyboard::KeyCode::KEY_BACK);
            } else if (down && key == SDLK_F9) {
                enterBackground();
            } else if (down && key == SDLK_F10) {
                enterForeground();
            }
            break;
        }
        default:
            break;
    }
}

bool WindowHost::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // The queue is emptied even after a quit event, and _quit stays set, so later calls return
    // false too.
    return !_quit;
}

int WindowHost::run(const std::function<void(float)>& frame, const std::function<void()>& onQuit) {
    Director* d = Director::getInstance();
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    bool wasRunning = false;
    while (pumpEvents() && !d->isEndRequested()) {
        double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60.0;
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / freq;
        last = now;
        if (!d->isAnimationRunning()) {
            // While the animation is stopped, events are still handled and the short sleep keeps
            // the loop from spinning. Resetting the flag keeps the pause out of the next dt.
            wasRunning = false;
            SDL_Delay(10);
            continue;
        }
        // The first frame after a (re)start is one interval; long stalls
        // (a dragged window) do not make a huge step.
        if (!wasRunning) dt = interval;
        wasRunning = true;
        // After a stall of 3 seconds the game moves on by 0.25 only; the rest of the time is
        // dropped.
        dt = std::clamp(dt, 0.0, 0.25);
        if (frame) frame(float(dt));
        _backend.present();
        // Frame and present both count as spent time. At 1/60 s with 5 ms spent, about 11.7 ms are
        // left and the delay is cut to 11. A rest of up to 1 ms is not slept.
        double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        double wait = interval - spent;
        if (wait > 0.001) SDL_Delay(uint32_t(wait * 1000));
    }
    // Reached both when the window closes and when the director is asked to end.
    if (onQuit) onQuit();
    return 0;
}

}  // namespace host
