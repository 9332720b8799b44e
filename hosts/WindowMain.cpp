/*
 * Connects a started session to a desktop window and audio output, runs it in real time and shuts
 * it down when the loop ends.
 */
#include "hosts/WindowMain.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "hosts/WindowHost.h"

namespace host {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

int runWindow(HostSession& session) {
    WindowHost window;
    const auto& o = session.options();
    if (!window.open("", o.width, o.height)) {
        eng::log("no window could be opened");
        // The session is already started here, so the game still gets its orderly end.
        session.shutdown();
        return 1;
    }
    auto audio = std::make_shared<eng::SdlAudioBackend>();
    // Without an audio device the backend is not installed and the game runs on.
    if (audio->open()) eng::AudioEngine::getInstance().setBackend(audio);

    window.setBackgroundCallback([&session] { session.enterBackground(); });
    window.setForegroundCallback([&session] { session.enterForeground(); });
    const long long cap = o.frames;
    int status = window.run(
        [&session, cap](float dt) {
            session.runFrame(dt, true);
            // Checked after the frame is counted: a cap of 3 ends the loop after the third frame,
            // and -1 never does.
            if (cap >= 0 && session.framesRun() >= cap) eng::Director::getInstance()->end();
        },
        [&session] { session.shutdown(); });
    eng::AudioEngine::getInstance().setBackend(nullptr);
    return status;
}

}  // namespace host
