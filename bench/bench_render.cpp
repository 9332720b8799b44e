// Software drawing of a busy 1024 x 768 frame: 400 sprites (a quarter of
// them rotated), 50 labels and 2 particle systems. BM_SoftwareFrame: visit +
// draw through our rasteriser; BM_SdlSoftwareFrame: the same commands through
// SDL's software renderer on an off-screen surface (what a window without a
// GPU would otherwise get); BM_MemsetFrame: filling the frame, the floor;
// BM_SoftwareFrameScalar: ours without the vectorised pixel loops;
// BM_VisitOnly: the visit's share. ZB_RENDER_THREADS=1 draws on one thread.
// Frame takes any root node, so a bigger scene (a turned map layer) reuses
// the same three measurements.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/labels/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/WindowRenderBackend.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/Texture2D.h"

using namespace eng;

namespace {

Texture2D* makeTexture(int w, int h, uint32_t seed) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(seed * 40 + x * 3);
            p[1] = uint8_t(seed * 90 + y * 3);
            p[2] = uint8_t(seed * 17);
            // soft round edge, like most game pictures
            float dx = (x - w / 2.f) / (w / 2.f), dy = (y - h / 2.f) / (h / 2.f);
            p[3] = dx * dx + dy * dy < 1 ? 255 : 0;
        }
    auto* t = new Texture2D();
    t->initWithRGBA("bench", w, h, std::move(px));
    return t;
}

struct Frame {
    SoftwareRenderBackend backend;
    Scene* scene = nullptr;
    std::vector<Texture2D*> textures;
    std::vector<ParticleSystem*> particles;

    Frame() {
        backend.init(1024, 768);
        scene = Scene::create();
        scene->retain();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768), s(0.5f, 1.5f), r(0, 360);
        for (uint32_t i = 0; i < 8; ++i) textures.push_back(makeTexture(64, 64, i));
        for (int i = 0; i < 400; ++i) {
            Sprite* sp = Sprite::createWithTexture(textures[size_t(i) % textures.size()]);
            sp->setPosition(x(rng), y(rng));
            sp->setScale(s(rng));
            if (i % 4 == 0) sp->setRotation(r(rng));
            scene->addChild(sp);
        }
        for (int i = 0; i < 50; ++i) {
            Label* l = Label::createWithTTF("Score " + std::to_string(i * 37), "no-font.ttf", 24);
            l->setPosition(x(rng), y(rng));
            scene->addChild(l);
        }
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* p = ParticleSystemQuad::createWithTotalParticles(150);
            p->setTexture(ParticleSystem::softDotTexture());
            p->setLife(2);
            p->setEmissionRate(75);
            p->setSpeed(60);
            p->setAngleVar(180);
            p->setStartSize(24);
            p->setEndSize(8);
            p->setStartColor(Color4F(1, 0.8f, 0.3f, 1));
            p->setEndColor(Color4F(1, 0.2f, 0.1f, 0));
            p->setPosition(300 + 400 * i, 384);
            scene->addChild(p);
            particles.push_back(p);
        }
        for (int k = 0; k < 180; ++k)
            for (ParticleSystem* p : particles) p->update(1 / 60.f);
        AutoreleasePool::getInstance().drain();
    }
    ~Frame() {
        scene->release();
        for (Texture2D* t : textures) t->release();
    }
    // Visits into one renderer kept across frames, as the director does.
    void visit() {
        renderer.clear();
        scene->visit(renderer, AffineTransform::IDENTITY);
        renderer.sortByGlobalZ();
    }
    void draw() { draw(backend); }
    void draw(RenderBackend& to) {
        visit();
        to.drawFrame(renderer.getCommands());
    }
    Renderer renderer;
};

// SDL's software renderer drawing into a 1024 x 768 surface in memory.
struct SdlSoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    WindowRenderBackend backend;
    SdlSoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~SdlSoftwareTarget() {
        backend.shutdown();
        if (surface) SDL_FreeSurface(surface);
    }
};

void BM_SoftwareFrame(benchmark::State& state) {
    Frame frame;
    frame.draw();  // makes label images once
    // ZB_BENCH_SHOT=frame.png keeps a look at what is drawn.
    if (const char* shot = std::getenv("ZB_BENCH_SHOT")) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (frame.backend.readFrame(w, h, rgba)) saveRGBAImage(shot, w, h, rgba, ImageFileFormat::PNG);
    }
    for (auto _ : state) frame.draw();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// Ours with the scalar pixel loops only: what the vectorised ones gain.
void BM_SoftwareFrameScalar(benchmark::State& state) {
    Frame frame;
    frame.draw();
    raster::setVectorKernels(false);
    for (auto _ : state) frame.draw();
    raster::setVectorKernels(true);
}
BENCHMARK(BM_SoftwareFrameScalar)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareFrame(benchmark::State& state) {
    Frame frame;
    SdlSoftwareTarget target;
    if (!target.sdl || !target.backend.initWithRenderer(target.sdl)) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    frame.draw(target.backend);  // uploads the pictures once
    for (auto _ : state) frame.draw(target.backend);
}
BENCHMARK(BM_SdlSoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_MemsetFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t(1024) * 768);
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++value, pixels.size() * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFrame)->Unit(benchmark::kMillisecond);

void BM_VisitOnly(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.visit();
        benchmark::DoNotOptimize(frame.renderer.getCommands().data());
    }
}
BENCHMARK(BM_VisitOnly)->Unit(benchmark::kMillisecond);

}  // namespace
