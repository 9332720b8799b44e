/*
 * Drives the engine one frame at a time and owns the services each frame uses. Scene changes,
 * engine-thread tasks and host input are only queued when asked for; mainLoop takes the queues
 * over and works through them in a fixed order before it draws. The stack holds the scenes, and
 * _runningScene is the one that has been entered: the stack's top once the requests have been
 * applied. Tasks and input share one mutex because other threads may add them; the rest of the
 * state is unlocked and has to be used from the engine thread.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {
Director* s_director = nullptr;

std::function<void()>& glyphPurger() {
    static std::function<void()> fn;
    return fn;
}

template <class T>
void releaseService(T*& service) {
    T* s = service;
    service = nullptr;  // destructors that run now must not reach it
    if (s) s->release();
}
}  // namespace

// --- instance ---

Director* Director::getInstance() {
    // s_director is assigned only after the constructor returns, so nothing built in the
    // constructor may call getInstance(): it would start a second Director.
    if (!s_director) s_director = new Director();
    return s_director;
}

Director* Director::getInstanceIfExists() { return s_director; }

void Director::reset() {
    // The old instance stays reachable while it tears down: node destructors
    // unschedule themselves from its services.
    // The physics module's step hook is installed once per process; keep it.
    std::function<void(Scene*, float)> stepper;
    if (s_director) {
        stepper = s_director->_physicsStepper;
        delete s_director;
        s_director = nullptr;
    }
    s_director = new Director();
    s_director->_physicsStepper = std::move(stepper);
}

void Director::setGlyphCachePurger(std::function<void()> fn) { glyphPurger() = std::move(fn); }

Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    _textureCache = new TextureCache();
}

// The teardown order matters: scenes exit, are cleaned up and are let go while the services still
// exist, because node destructors reach for them. The first drain frees pooled objects at that
// same stage, and the services go last.
Director::~Director() {
    for (auto& r : _requests) safeRelease(r.scene);
    _requests.clear();
    if (_runningScene) {
        RefGuard keep(_runningScene);
        if (_runningScene->isRunning()) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
        }
    }
    // Top to bottom, covering scenes that were pushed over as well as the running one.
    for (size_t i = _sceneStack.size(); i-- > 0;) _sceneStack.at(i)->cleanup();
    // Cleared before the stack drops its references, so getRunningScene() cannot return a scene
    // that is being destroyed here.
    _runningScene = nullptr;
    _sceneStack.clear();
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _tasks.clear();
        _inputs.clear();
    }
    _postDraw.clear();
    _pendingRenders.clear();
    _physicsStepper = nullptr;
    _renderer.clear();
    AutoreleasePool::getInstance().drain();
    safeRelease(_glView);
    releaseService(_eventDispatcher);
    releaseService(_actionManager);
    releaseService(_scheduler);
    releaseService(_textureCache);
    // Whatever the releases above handed to the pool.
    AutoreleasePool::getInstance().drain();
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene ignored");
        return;
    }
    scene->retain();
    _requests.push_back({SceneRequest::Kind::Run, scene});
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene ignored");
        return;
    }
    scene->retain();
    _requests.push_back({SceneRequest::Kind::Replace, scene});
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene: null scene ignored");
        return;
    }
    scene->retain();
    _requests.push_back({SceneRequest::Kind::Push, scene});
}

void Director::popScene() { _requests.push_back({SceneRequest::Kind::Pop, nullptr}); }

void Director::setNextScene(Scene* scene) {
    // Set before onEnter so that code run by the callbacks already gets the new scene from
    // getRunningScene().
    _runningScene = scene;
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::applySceneRequests() {
    if (_requests.empty()) return;
    std::vector<SceneRequest> requests;
    // Swapping empties the member, so a request made by a scene callback below waits for the next
    // frame.
    requests.swap(_requests);

    // Work out the final stack first; only the scene that ends up on top
    // enters, so a pop followed by a push does not wake the scene below.
    Scene* oldRunning = _runningScene;
    // The old scene may lose its stack reference in the loop, yet its exit calls come afterwards.
    RefGuard keepOld(oldRunning);
    RefVector<Scene> dropped;
    for (auto& r : requests) {
        switch (r.kind) {
            case SceneRequest::Kind::Run:
            case SceneRequest::Kind::Replace:
                if (!_sceneStack.empty()) {
                    // dropped takes its reference before the stack gives up its own. With stack
                    // [A, B], Pop then Push C gives [A, C] and dropped [B]: B exits, C enters and
                    // A is left alone.
                    dropped.pushBack(_sceneStack.back());
                    _sceneStack.popBack();
                }
                _sceneStack.pushBack(r.scene);
                break;
            case SceneRequest::Kind::Push:
                _sceneStack.pushBack(r.scene);
                break;
            case SceneRequest::Kind::Pop:
                if (_sceneStack.size() <= 1) {
                    log("popScene: only one scene left; ignored");
                    break;
                }
                dropped.pushBack(_sceneStack.back());
                _sceneStack.popBack();
                break;
        }
        // Gives back the reference taken when the request was queued; a scene just stacked is held
        // by the stack now.
        safeRelease(r.scene);
    }

    Scene* newTop = _sceneStack.empty() ? nullptr : _sceneStack.back();
    auto stillStacked = [&](Scene* s) { return _sceneStack.contains(s); };

    if (newTop != oldRunning) {
        if (oldRunning && oldRunning->isRunning()) {
            oldRunning->onExitTransitionDidStart();
            oldRunning->onExit();
        }
        // A scene that was only pushed over is not cleaned up, so it can be entered again after a
        // pop.
        if (oldRunning && !stillStacked(oldRunning)) oldRunning->cleanup();
    }
    // Scenes pushed and dropped again within these requests never ran.
    for (Scene* s : dropped)
        if (s != oldRunning && !stillStacked(s)) s->cleanup();
    if (newTop != oldRunning) setNextScene(newTop);
}

// --- frame loop ---

void Director::startAnimation() {
    if (_animationRunning) return;
    _animationRunning = true;
    // After a stop the host's dt could span the whole pause, so the first frame uses the animation
    // interval, 1/60 s by default.
    _nextDtIsInterval = true;
}

void Director::stopAnimation() { _animationRunning = false; }

void Director::runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _tasks.push_back(std::move(fn));
}

void Director::queueInput(const HostInput& input) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _inputs.push_back(input);
}

void Director::dispatchInput() {
    // Taken out under the lock and delivered without it, so a callback may queue input without
    // deadlocking; that input waits for the next frame.
    std::vector<HostInput> inputs;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        inputs.swap(_inputs);
    }
    for (const HostInput& in : inputs) {
        Vec2 view = _glView ? _glView->pixelsToView(in.x, in.y) : Vec2(in.x, in.y);
        if (_eventDispatcher) _eventDispatcher->handleHostInput(in, view);
    }
}

void Director::mainLoop(float dt) {
    if (!_animationRunning) return;
    if (_nextDtIsInterval) {
        dt = static_cast<float>(_animationInterval);
        _nextDtIsInterval = false;
    }
    ++_totalFrames;
    _deltaTime = dt;
    _scheduler->setCurrentFrame(_totalFrames);

    // 1. scene requests, then queued engine-thread work
    applySceneRequests();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // A task may call runOnEngineThread(): the lock is free while tasks run, and the new task
        // lands in the emptied queue for the next frame.
        tasks.swap(_tasks);
    }
    for (auto& task : tasks) task();

    // 2. input
    dispatchInput();
    // 3. actions
    _actionManager->update(dt);
    // 4. per-frame updates
    _scheduler->runUpdates(dt);
    // 5. timers
    _scheduler->runTimers(dt);
    // 6. physics
    if (_physicsStepper && _runningScene) {
        RefGuard keep(_runningScene);
        _physicsStepper(_runningScene, dt);
    }
    // 7. draw
    drawScene();
    // 8. objects nobody kept
    AutoreleasePool::getInstance().drain();
}

void Director::drawScene() {
    renderNow();
    _renderer.clear();
    if (_runningScene) {
        RefGuard keep(_runningScene);
        _runningScene->visit(_renderer, AffineTransform::IDENTITY);
    }
    _renderer.sortByGlobalZ();
    _backend->setDesignSize(getWinSize());
    _backend->drawFrame(_renderer.getCommands());
    _backend->present();
    std::vector<std::function<void()>> hooks;
    hooks.swap(_postDraw);
    for (auto& hook : hooks) hook();
}

void Director::renderNow() {
    // Loops until nothing is left, so work queued by other work also runs in this call; work that
    // requeues itself every time would never let it return.
    while (!_pendingRenders.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(_pendingRenders);
        for (auto& fn : work) fn();
    }
}

void Director::purgeCachedData() {
    if (_textureCache) _textureCache->removeUnusedTextures();
    if (glyphPurger()) glyphPurger()();
}

// --- view ---

void Director::setOpenGLView(GLView* view) {
    if (view == _glView) return;
    safeRetain(view);
    safeRelease(_glView);
    _glView = view;
}

Size Director::getWinSize() const {
    return _glView ? _glView->getDesignResolutionSize() : GLView::getDefaultFrameSize();
}

Size Director::getVisibleSize() const { return _glView ? _glView->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _glView ? _glView->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // With a design height of 320, a view y of 50 becomes 270; convertToUI is the same flip and
    // turns 270 back into 50.
    return Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

}  // namespace eng
