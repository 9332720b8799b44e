/*
 * Gives each test a reset engine on a data folder of its own and drives it by hand. SetUp resets
 * the singletons that tests share; step() then runs the director's loop and moves the fixed wall
 * clock along by the same amount. The single touch helpers just queue input with the director, so
 * a step must follow before the game can react; tap(), drag() and tapOn() do that stepping
 * themselves. The search helpers walk the node tree from a given root or the running scene.
 */
#include "EngineFixture.h"

#include <functional>
#include <random>

#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FontMetrics.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "platform/PlatformRecorder.h"

using namespace eng;
using namespace platform;

namespace testing_support {

namespace {
// Serves both SetUp and simulateRestart(): on a new folder the settings start empty, on a kept one
// they hold what was flushed there.
void resetServices(const std::filesystem::path& dir) {
    Director::reset();
    AudioEngine::getInstance().reset();
    platform::PlatformRecorder::getInstance().reset();
    SpriteFrameCache::getInstance().reset();
    PictureSizes::getInstance().reset();
    FontMetrics::getInstance().reset();
    RandomSource::getInstance().seed(12345);
    WallClock::getInstance().setFixed(1767225600);  // 2026-01-01 00:00:00 UTC
    auto& files = FileUtils::getInstance();
    files.reset();
    files.setSearchPaths({ZB_FIXTURES});
    files.setWritablePath(dir.string());
    UserDefault::getInstance().reset();
    UserDefault::getInstance().openAt(dir.string());
    PhysicsWorld::installHooks();
}
}  // namespace

void EngineFixture::SetUp() {
    // Static, so the generator is seeded once per process and each test draws the next number for
    // its folder name; the random seed keeps test processes running side by side apart.
    static std::mt19937_64 names(std::random_device{}());
    dataDir = std::filesystem::temp_directory_path() / ("zb-test-" + std::to_string(names()));
    std::filesystem::create_directories(dataDir);
    LogSink::getInstance().clear();
    resetServices(dataDir);
}

void EngineFixture::TearDown() {
    Director::reset();
    AutoreleasePool::getInstance().drain();
    UserDefault::getInstance().reset();
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

std::string EngineFixture::fixture(const std::string& relative) const {
    return std::string(ZB_FIXTURES) + "/" + relative;
}

Scene* EngineFixture::runScene(Scene* scene) {
    auto* d = Director::getInstance();
    // Only a director without a running scene is started with runWithScene; later calls in the
    // same test replace the scene.
    if (d->getRunningScene()) d->replaceScene(scene);
    else d->runWithScene(scene);
    step(1);
    return scene;
}

Scene* EngineFixture::runEmptyScene() { return runScene(Scene::create()); }

void EngineFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        // The clock moves after the frame, so the first frame after SetUp still sees the start
        // time and the second sees it 1/60 s later.
        WallClock::getInstance().advance(1.0 / 60.0);
    }
}

namespace {
void queue(HostInput::Kind kind, float x, float y, int id) {
    auto* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    // Host input is in pixels from the top. Without a view, y is flipped against the window
    // height: at 768 high, a y of 100 becomes 668.
    Vec2 px = view ? view->designToPixels(x, y) : Vec2(x, d->getWinSize().height - y);
    HostInput in;
    in.kind = kind;
    in.id = id;
    in.x = px.x;
    in.y = px.y;
    d->queueInput(in);
}
}  // namespace

void EngineFixture::touchDown(float x, float y, int id) { queue(HostInput::Kind::TouchBegan, x, y, id); }
void EngineFixture::touchMove(float x, float y, int id) { queue(HostInput::Kind::TouchMoved, x, y, id); }
void EngineFixture::touchUp(float x, float y, int id) { queue(HostInput::Kind::TouchEnded, x, y, id); }
void EngineFixture::touchCancel(float x, float y, int id) { queue(HostInput::Kind::TouchCancelled, x, y, id); }

void EngineFixture::tap(float x, float y, int id) {
    touchDown(x, y, id);
    // This frame delivers the press before the release is queued, so the two arrive in separate
    // frames.
    step(1);
    touchUp(x, y, id);
    step(1);
}

void EngineFixture::drag(Vec2 a, Vec2 b, int steps, int id) {
    touchDown(a.x, a.y, id);
    step(1);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land exactly on b: from x 0 to 100 in 5 steps the
        // moves are at 20, 40, 60, 80 and 100. With steps at 0 the loop is skipped and just the
        // press and release are sent.
        Vec2 p = a + (b - a) * (float(i) / float(steps));
        touchMove(p.x, p.y, id);
        step(1);
    }
    touchUp(b.x, b.y, id);
    step(1);
}

void EngineFixture::tapOn(const Node* node, int id) {
    const Vec2 p = worldCentre(node);
    tap(p.x, p.y, id);
}

Vec2 worldCentre(const Node* node) {
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::vector<std::string> EngineFixture::calls() const { return platform::PlatformRecorder::getInstance().calls(); }
std::vector<std::string> EngineFixture::sounds() const { return AudioEngine::getInstance().getCalls(); }
bool EngineFixture::logged(const std::string& fragment) const { return LogSink::getInstance().contains(fragment); }

namespace {
// Still null when no root is given and no scene runs; the searches then find nothing.
Node* rootOr(Node* root) {
    return root ? root : static_cast<Node*>(Director::getInstance()->getRunningScene());
}
Node* findIf(Node* root, const std::function<bool(Node*)>& pred) {
    if (!root) return nullptr;
    // The node is tested before its children, so the root itself can be the result, and among
    // several matches the first in child order wins.
    if (pred(root)) return root;
    for (Node* c : root->getChildrenRef())
        if (Node* f = findIf(c, pred)) return f;
    return nullptr;
}
}  // namespace

Node* findByName(const std::string& name, Node* root) {
    return findIf(rootOr(root), [&](Node* n) { return n->getName() == name; });
}

Node* findByTag(int tag, Node* root) {
    return findIf(rootOr(root), [&](Node* n) { return n->getTag() == tag; });
}

std::vector<Node*> findAllByType(const std::string& typeName, Node* root) {
    std::vector<Node*> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(Node*)> walk = [&](Node* n) {
        if (n->getTypeName() == typeName) out.push_back(n);
        for (Node* c : n->getChildrenRef()) walk(c);
    };
    if (Node* r = rootOr(root)) walk(r);
    return out;
}

void addTouchFloor(Node* parent, int& counter) {
    Node* floorNode = Node::create();
    // The very low z order puts the floor beneath its siblings, so nodes above it are offered a
    // touch first.
    parent->addChild(floorNode, -100000);
    auto* floor = EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The counter is captured by reference, so it must outlive
    // the listener.
    floor->onTouchBegan = [&counter](Touch*, Event*) { ++counter; return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(floor, floorNode);
}

void simulateRestart(const std::filesystem::path& dir) {
    // Unflushed values are dropped first, so the settings reopened on the same folder show just
    // what was written there.
    UserDefault::getInstance().dropPending();
    resetServices(dir);
}

}  // namespace testing_support
