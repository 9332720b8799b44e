#pragma once
// The director runs frames: scene requests, input, actions, updates, timers,
// physics, drawing and the autorelease drain, in that order (engine/README.md).
// One instance at a time; tests reset it between cases.
//
// It owns its services (scheduler, action manager, event dispatcher, texture
// cache, renderer) and retains the view, the scenes asked for and those on its
// stack; reset() lets go of all of them and drops queued tasks, input and
// draw hooks (the physics and glyph-cache hooks stay).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/events/HostInput.h"
#include "engine/render/Renderer.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    // The current instance, or null; never creates one (destructors use it).
    static Director* getInstanceIfExists();
    // Tears the engine down (scenes, caches, queues) and starts a fresh one.
    static void reset();

    // --- scenes (each retained from the request; requests applied at the start
    // of the next frame, in order) ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Ignored with a log line when only one scene is left.
    void popScene();
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneStackSize() const { return _sceneStack.size(); }
    // Ends the app (the host stops after this frame).
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    // --- frame loop ---
    // Runs one frame with the given dt (the headless host passes the interval).
    void mainLoop(float dt);
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation();
    void stopAnimation();
    bool isAnimationRunning() const { return _animationRunning; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // Queued for the next frame start, kept (with what it captures) until it
    // runs; safe from any thread.
    void runOnEngineThread(std::function<void()> fn);
    // Host input, delivered at the start of the next frame; safe from any thread.
    void queueInput(const HostInput& input);

    // --- view ---
    // Retained until replaced or reset().
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _glView; }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View points (design space, y down) -> GL points (y up), and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // --- services ---
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const { return _textureCache; }
    Renderer& getRenderer() { return _renderer; }
    // The backend is the caller's: it must outlive its use here, so clear it
    // (null: nothing is drawn) before destroying it. The director hands it
    // the design size before each frame.
    void setRenderBackend(RenderBackend* backend) { _backend = backend ? backend : &_nullBackend; }
    RenderBackend* getRenderBackend() const { return _backend; }
    // Runs pending draw commands now (render-texture captures).
    void renderNow();
    // Unused textures and glyph caches.
    void purgeCachedData();

    // Stored, no effect here.
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void setDepthTest(bool on) { _depthTest = on; }
    void setProjection2D() { _projection2D = true; }

    // Runs once, after the next frame is drawn (screenshots, render-texture
    // saves). Hooks added while the hooks run wait for the following frame.
    void addPostDrawHook(std::function<void()> fn) { _postDraw.push_back(std::move(fn)); }
    // Work that renderNow() (or, at the latest, the next draw) carries out,
    // in order: render-texture captures.
    void queueRender(std::function<void()> fn) { _pendingRenders.push_back(std::move(fn)); }
    // Extra cache purge run by purgeCachedData (label glyph caches); kept
    // across reset().
    static void setGlyphCachePurger(std::function<void()> fn);
    // Hook for the physics step (step 6); set by the physics layer, kept
    // across reset().
    void setPhysicsStepper(std::function<void(Scene*, float)> fn) { _physicsStepper = std::move(fn); }

private:
    Director();
    ~Director();
    void applySceneRequests();
    void setNextScene(Scene* scene);
    void drawScene();
    void dispatchInput();

    struct SceneRequest {
        enum class Kind { Run, Replace, Push, Pop } kind;
        Scene* scene;  // retained
    };

    Scene* _runningScene = nullptr;
    RefVector<Scene> _sceneStack;
    std::vector<SceneRequest> _requests;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _tasks;
    std::vector<HostInput> _inputs;
    std::vector<std::function<void()>> _postDraw;
    std::vector<std::function<void()>> _pendingRenders;
    std::function<void(Scene*, float)> _physicsStepper;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
    GLView* _glView = nullptr;
    Renderer _renderer;
    NullRenderBackend _nullBackend;
    RenderBackend* _backend = &_nullBackend;

    double _animationInterval = 1.0 / 60.0;
    bool _animationRunning = true;
    bool _nextDtIsInterval = false;
    bool _endRequested = false;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
    bool _displayStats = false, _depthTest = false, _projection2D = false;
};

}  // namespace eng
