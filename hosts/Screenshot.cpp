/*
 * Draws the running scene into the headless backend's picture and stores it as a PNG. The backend
 * is reached through a plain pointer that the session sets and clears and that is not owned here;
 * without it the call fails with an error text.
 */
#include "hosts/Screenshot.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/textures/ImageInfo.h"
#include "hosts/HeadlessRenderBackend.h"

namespace host {

namespace {
HeadlessRenderBackend* g_backend = nullptr;
}

HeadlessRenderBackend* headlessRenderBackend() { return g_backend; }
void setHeadlessRenderBackend(HeadlessRenderBackend* backend) { g_backend = backend; }

bool saveScreenshot(const std::string& file, std::string& error) {
    auto* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!g_backend) {
        error = "no off-screen renderer";
        return false;
    }
    // Pending captures first, so the frame shows what they produced.
    director->renderNow();
    // The visit only collects draw commands; they must be sorted by global z before drawing. With
    // no running scene the list is empty and a frame without nodes is still written.
    eng::Renderer renderer;
    if (scene) scene->visit(renderer, eng::AffineTransform::IDENTITY);
    renderer.sortByGlobalZ();
    g_backend->pixels().setDesignSize(director->getWinSize());
    g_backend->pixels().drawFrame(renderer.getCommands());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!g_backend->pixels().readFrame(w, h, rgba)) {
        error = "the frame could not be read";
        return false;
    }
    if (!eng::saveRGBAImage(file, w, h, rgba, eng::ImageFileFormat::PNG)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace host
