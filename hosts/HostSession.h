#pragma once
// What both hosts share: setting up the engine's services from the options,
// launching the game, running frames and passing life-cycle events.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/events/HostInput.h"
#include "hosts/HostOptions.h"

namespace eng { class Application; }

namespace host {

class HeadlessRenderBackend;

class HostSession {
public:
    explicit HostSession(HostOptions options);
    ~HostSession();

    // Services, the application object and its launch. False when the launch fails.
    bool start();
    // One frame of dt seconds. `advanceClock`: the headless wall clock moves
    // by exactly dt per frame.
    void runFrame(float dt, bool advanceClock);
    long long framesRun() const { return _frames; }

    void enterBackground();
    void enterForeground();
    // Flushes the settings store (orderly exit).
    void shutdown();

    // A touch phase at a design-space point (origin bottom-left, y up),
    // delivered at the start of the next frame.
    void queueTouch(eng::HostInput::Kind kind, float x, float y, int id = 0);
    void queueKey(int keyCode, bool pressed);

    const HostOptions& options() const { return _options; }
    eng::Application* application() const { return _app.get(); }

private:
    HostOptions _options;
    std::unique_ptr<HeadlessRenderBackend> _headlessBackend;
    std::unique_ptr<eng::Application> _app;
    long long _frames = 0;
    bool _shutDown = false;
};

}  // namespace host
