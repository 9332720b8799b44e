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
    bool inBackground() const { return _inBackground; }
    // The orderly end of a run, whatever ends it (quit, the window closing,
    // Ctrl-C, SIGTERM, the frame cap): as on the device, the game passes
    // through the background (once, unless it is there already), which is
    // where it saves its inventories; then the settings store is flushed.
    void shutdown();

    // A touch phase at a design-space point (origin bottom-left, y up),
    // delivered at the start of the next frame.
    void queueTouch(eng::HostInput::Kind kind, float x, float y, int id = 0);
    void queueKey(int keyCode, bool pressed);

    const HostOptions& options() const { return _options; }
    // The process-wide application object (owned by its holder).
    eng::Application* application() const { return _app; }

private:
    HostOptions _options;
    std::unique_ptr<HeadlessRenderBackend> _headlessBackend;
    eng::Application* _app = nullptr;
    long long _frames = 0;
    bool _launched = false;
    bool _inBackground = false;
    bool _shutDown = false;
};

}  // namespace host
