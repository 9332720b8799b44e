/*
 * Brings the engine's services up before it makes the application object, so the launch already
 * finds paths, settings, clock and random seed in place. After that it steps frames through the
 * director and turns host input into queued director events. The flags for launched, background
 * and shut down decide together whether the end of a run still has to send the game through the
 * background.
 */
#include "hosts/HostSession.h"

#include <ctime>

#include "core/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/core/Application.h"
#include "engine/core/GLView.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextRasterizer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "hosts/HeadlessRenderBackend.h"

namespace host {

HostSession::HostSession(HostOptions options) : _options(std::move(options)) {}

HostSession::~HostSession() {
    shutdown();
    // The director holds a plain pointer to the backend this session owns, so it is cleared before
    // the member is destroyed. The comparison leaves alone a backend that somebody else has
    // installed since.
    if (_headlessBackend) {
        auto* d = eng::Director::getInstance();
        if (d->getRenderBackend() == _headlessBackend.get()) d->setRenderBackend(nullptr);
        setHeadlessRenderBackend(nullptr);
    }
}

bool HostSession::start() {
    // Must come first: the directories used just below may still be empty until the defaults are
    // filled in.
    resolveHostDefaults(_options);

    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths(_options.assetDirs);
    files.setWritablePath(_options.dataDir);
    eng::UserDefault::getInstance().openAt(_options.dataDir);

    auto& clock = eng::WallClock::getInstance();
    // The options parser has checked --clock against the clock's range.
    if (!clock.setFixed(_options.clockGiven ? _options.clockTime : std::time(nullptr))) {
        eng::log("the wall clock cannot start at this time");
        return false;
    }
    // Every run can be replayed: the seed it used is in the log.
    const uint64_t seed = _options.seedGiven ? _options.seed : eng::RandomSource::freshSeed();
    eng::RandomSource::getInstance().seed(seed);
    eng::log("random seed %llu%s", static_cast<unsigned long long>(seed),
             _options.seedGiven ? "" : " (replay this run with --seed)");

    eng::PhysicsWorld::installHooks();
    // Rasterised label texts are the glyph cache that a purge empties.
    eng::Director::setGlyphCachePurger([] { eng::TextRasterizer::getInstance().clear(); });
    eng::GLView::setDefaultFrameSize(_options.width, _options.height);

    if (_options.headless) {
        _headlessBackend = std::make_unique<HeadlessRenderBackend>();
        if (_headlessBackend->init(_options.width, _options.height)) {
            eng::Director::getInstance()->setRenderBackend(_headlessBackend.get());
            setHeadlessRenderBackend(_headlessBackend.get());
        } else {
            // Not fatal: the run goes on with no backend installed, and saveScreenshot() then
            // reports an error.
            eng::log("no off-screen renderer: screenshots and photos stay empty");
            _headlessBackend.reset();
        }
    }

    // The native start: the application-initialisation hook makes the one
    // application object of the process and keeps it in its holder.
    _app = GameApplication::createInHolder();
    _app->initGLContextAttrs();
    // On failure _launched stays false, so shutdown() sends no background event to a game that
    // never came up.
    if (!_app->applicationDidFinishLaunching()) {
        eng::log("the game did not start");
        return false;
    }
    _launched = true;
    return true;
}

// The clock moves after the frame, so with dt 0.5 the third frame still sees the start time plus
// 1.0 second.
void HostSession::runFrame(float dt, bool advanceClock) {
    eng::Director::getInstance()->mainLoop(dt);
    if (advanceClock) eng::WallClock::getInstance().advance(dt);
    ++_frames;
}

void HostSession::enterBackground() {
    _inBackground = true;
    if (_app) _app->applicationDidEnterBackground();
}

void HostSession::enterForeground() {
    _inBackground = false;
    if (_app) _app->applicationWillEnterForeground();
}

void HostSession::shutdown() {
    // The destructor calls this again after an explicit shutdown; the flag makes that second call
    // do nothing.
    if (_shutDown) return;
    _shutDown = true;
    if (_launched && !_inBackground) enterBackground();
    // Flushed after the background event, so that settings the game changes there are included.
    eng::UserDefault::getInstance().flush();
    // What the screens made and nobody kept goes now, also in a run that
    // ended before its first frame.
    eng::AutoreleasePool::getInstance().drain();
}

void HostSession::queueTouch(eng::HostInput::Kind kind, float x, float y, int id) {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    // The input queue takes window pixels with y pointing down. Without a view only the axis is
    // flipped: at a height of 640, y = 100 becomes 540.
    eng::Vec2 px = view ? view->designToPixels(x, y) : eng::Vec2(x, director->getWinSize().height - y);
    eng::HostInput in;
    in.kind = kind;
    in.id = id;
    in.x = px.x;
    in.y = px.y;
    director->queueInput(in);
}

void HostSession::queueKey(int keyCode, bool pressed) {
    eng::HostInput in;
    in.kind = pressed ? eng::HostInput::Kind::KeyPressed : eng::HostInput::Kind::KeyReleased;
    in.keyCode = keyCode;
    eng::Director::getInstance()->queueInput(in);
}

}  // namespace host
