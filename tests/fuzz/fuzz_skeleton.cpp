// Skeleton JSON (with an atlas) from outside: whatever the bytes, reading
// gives a skeleton (empty when refused) that can be skinned, played, posed and
// drawn without a fault, its draw commands indexing only their own vertices.
//
// Input: the atlas text, a NUL byte, then the JSON; without a NUL byte the
// whole input is the JSON and there is no atlas.
// Seeds: tests/fixtures/skeleton/*.json
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/textures/TextureCache.h"

namespace {

// Enough of each to reach every kind of timeline without slow inputs.
constexpr size_t kMaxSkins = 8, kMaxAnimations = 16;

void drawChecked(eng::SkeletonAnimation* node) {
    eng::Renderer renderer;
    node->draw(renderer, eng::AffineTransform::IDENTITY);
    for (const eng::RenderCommand& c : renderer.getCommands())
        for (uint16_t i : c.indices)
            if (i >= c.vertices.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::LogSink::getInstance().setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    std::shared_ptr<eng::Atlas> atlas;
    std::string json = input;
    if (nul != std::string::npos) {
        atlas = eng::Atlas::parse(input.substr(0, nul), "fuzz", nullptr);
        json = input.substr(nul + 1);
    }
    eng::SkeletonJson reader(atlas);
    eng::SkeletonData* skeleton = reader.readSkeletonData(json, "fuzz.json");

    auto* node = new eng::SkeletonAnimation();
    node->initWithData(skeleton, true);
    std::vector<std::string> skins;
    for (const auto& s : skeleton->skins)
        if (skins.size() < kMaxSkins) skins.push_back(s->name);
    std::vector<std::pair<std::string, float>> clips;
    for (const auto& a : skeleton->animations)
        if (clips.size() < kMaxAnimations) clips.emplace_back(a->name, a->getDuration());

    node->update(0);
    drawChecked(node);
    for (const std::string& skin : skins) {
        node->setSkin(skin);
        node->update(0);
        node->getBoundingBox();
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        const auto& [name, duration] = clips[i];
        // Two tracks and a queue, stepped across the whole animation.
        node->setAnimation(0, name, i % 2 == 0);
        node->addAnimation(0, clips[(i + 1) % clips.size()].first, false, 0.1f);
        node->setAnimation(1, clips[clips.size() - 1 - i].first, true);
        float step = std::isfinite(duration) && duration > 0 ? std::min(duration, 100.f) / 3 + 0.01f : 0.25f;
        for (int k = 0; k < 5; ++k) {
            node->update(step);
            node->getBoundingBox();
        }
        drawChecked(node);
    }
    node->clearTracks();
    node->setToSetupPose();
    drawChecked(node);
    node->release();

    eng::AutoreleasePool::getInstance().drain();
    if (eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache()) cache->removeUnusedTextures();
    return 0;
}
