/*
 * Joins shared SkeletonData, a Skeleton with this node's pose and an AnimationState with its
 * tracks into one scene node. An update stamps the state with the frame number, advances the
 * tracks, writes them into the skeleton and recomputes the bones' world transforms. Drawing then
 * walks the slots in draw order and turns the pose into triangle commands, batched while texture
 * and blend stay the same; attachments without a picture become placeholder boxes. Updating,
 * setting an animation and clearing tracks hold a reference to the node, because a listener may
 * drop it midway.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// With premultiplied alpha (pma) the texture's colour already contains its alpha, so the source
// factor is ONE; SRC_ALPHA would darken soft edges by applying alpha twice. Multiply and Screen
// use the same factors either way, and Normal leaves the switch for the last return.
BlendFunc blendFor(SlotBlend mode, bool pma) {
    switch (mode) {
        case SlotBlend::Additive: return {pma ? gl::ONE : gl::SRC_ALPHA, gl::ONE};
        case SlotBlend::Multiply: return {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA};
        case SlotBlend::Screen: return {gl::ONE, gl::ONE_MINUS_SRC_COLOR};
        case SlotBlend::Normal: break;
    }
    return {pma ? gl::ONE : gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
}

uint8_t toByte(float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255.f)); }

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    return createWithData(loadSkeletonData(jsonFile, atlasFile, scale), true);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    auto* node = new SkeletonAnimation();
    node->initWithData(data, ownsData);
    node->autorelease();
    return node;
}

// A null holder ends up as a node without data, just as null passed to createWithData does.
SkeletonAnimation* SkeletonAnimation::createWithHolder(SkeletonDataHolder* holder) {
    return createWithData(holder ? holder->getSkeletonData() : nullptr, false);
}

// Both parts exist from construction, since the other methods dereference them without a check.
// initWithData replaces them.
SkeletonAnimation::SkeletonAnimation()
    : _skeleton(std::make_unique<Skeleton>(nullptr)), _state(std::make_unique<AnimationState>()) {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = false;
}

SkeletonAnimation::~SkeletonAnimation() { safeRelease(_caption); }

bool SkeletonAnimation::initWithData(SkeletonData* data, bool ownsData) {
    Node::init();
    // The skeleton always keeps its own reference; an owning caller hands
    // theirs over.
    _skeleton = std::make_unique<Skeleton>(data);
    // Released only after the new Skeleton has taken its reference; the other order could destroy
    // data whose sole reference was the caller's.
    if (data && ownsData) data->release();
    _state = std::make_unique<AnimationState>();
    return true;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) { return _skeleton->setSkin(skinName); }

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return _skeleton->setAttachment(slotName, attachmentName);
}

// World transforms are recomputed at once, so a draw or a bounds query before the next update sees
// the setup pose rather than the old one.
void SkeletonAnimation::setToSetupPose() {
    _skeleton->setToSetupPose();
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    _skeleton->setBonesToSetupPose();
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() { _skeleton->setSlotsToSetupPose(); }

void SkeletonAnimation::updateWorldTransform() { _skeleton->updateWorldTransform(); }

// Although const, this can add a clip to the shared data: a placeholder creates the clip on the
// first request for a name, and other nodes on the same data then find it too.
AnimationClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    SkeletonData* data = _skeleton->getData();
    return data->isPlaceholder() ? data->placeholderAnimation(name) : data->findAnimation(name);
}

void SkeletonAnimation::stampFrame() {
    // On the stage, entries keep the frame rules of timers and actions; off
    // it (posed by hand) every update advances them.
    Director* d = Director::getInstanceIfExists();
    // The condition groups as (isRunning() && d), so a running node without a Director also gets
    // kNoFrame.
    _state->setFrame(isRunning() && d ? d->getTotalFrames() : AnimationState::kNoFrame);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    AnimationClip* a = findAnimation(name);
    if (!a) {
        log("SkeletonAnimation: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    RefGuard guard(this);  // an end listener may drop the node
    // Stamped before the entry is made, so the state knows the current frame when it creates the
    // entry. The same order holds in addAnimation.
    stampFrame();
    return _state->setAnimation(trackIndex, a, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    AnimationClip* a = findAnimation(name);
    if (!a) {
        log("SkeletonAnimation: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    stampFrame();
    return _state->addAnimation(trackIndex, a, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const { return _state->getCurrent(trackIndex); }

void SkeletonAnimation::clearTracks() {
    // Clearing makes entries leave their tracks, which can call the end listener; the guard keeps
    // _state alive until the call returns.
    RefGuard guard(this);
    _state->clearTracks();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    RefGuard guard(this);
    _state->clearTrack(trackIndex);
}

void SkeletonAnimation::setTimeScale(float scale) { _state->setTimeScale(scale); }
float SkeletonAnimation::getTimeScale() const { return _state->getTimeScale(); }

void SkeletonAnimation::setCompleteListener(const std::function<void(TrackEntry*)>& listener) {
    _state->setCompleteListener(listener);
}

void SkeletonAnimation::setEndListener(const std::function<void(TrackEntry*)>& listener) {
    _state->setEndListener(listener);
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The order matters: the stamp decides which entries may advance, apply poses the bones from the
// advanced times, and world transforms come last because they are derived from that pose. The
// guard covers the steps after a listener has run.
void SkeletonAnimation::update(float dt) {
    RefGuard guard(this);
    Node::update(dt);
    stampFrame();
    _state->update(dt);
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

Rect SkeletonAnimation::getBoundingBox() const {
    Rect bounds;
    _skeleton->getBounds(bounds);  // zero rect at the origin when nothing shows
    return getNodeToParentTransform().applyToRect(bounds);
}

// Returns the labelled box for a placeholder skeleton, rebuilt only when its text changes. Data
// named "hero.json" with "walk" on track 0 gives "hero.json", a line break and "walk"; with track
// 0 empty the label is the data's name alone. The texture's name serves as the cache key.
Texture2D* SkeletonAnimation::placeholderCaption() {
    const SkeletonData* data = _skeleton->getData();
    std::string caption = data->name;
    if (TrackEntry* e = _state->getCurrent(0)) caption += "\n" + e->getAnimation()->getName();
    if (!_caption || _caption->getName() != caption) {
        // The old box may still be in this frame's commands.
        if (_caption) _caption->autorelease();
        // The new texture's first reference belongs to _caption and is given up by the destructor
        // or by the next change of text.
        _caption = new Texture2D();
        _caption->initAsPlaceholder(caption, int(data->width), int(data->height));
    }
    return _caption;
}

// Picks the texture for an attachment that has none. An ordinary skeleton uses the shared texture
// cache, keyed by the attachment's path or, when that is empty, its name. The result is null if
// there is no cache.
Texture2D* SkeletonAnimation::placeholderFor(const Attachment& attachment) {
    // A missing skeleton's box names the file and what track 0 plays.
    if (_skeleton->getData()->isPlaceholder()) return placeholderCaption();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) return nullptr;
    return cache->addPlaceholder(attachment.path.empty() ? attachment.name : attachment.path);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B nodeColor = getDisplayedColor();
    const float nodeAlpha = getDisplayedOpacity() / 255.f;
    const Color4F& sk = _skeleton->color;
    const Atlas* atlas = _skeleton->getData()->atlas.get();

    RenderCommand batch;
    // Sends the collected triangles, if there are any, and starts again from a fresh command,
    // because a moved-from one has no dependable contents.
    auto flush = [&]() {
        if (!batch.vertices.empty()) renderer.addCommand(std::move(batch));
        batch = RenderCommand();
    };
    auto startCommand = [&](RenderCommand& cmd, Texture2D* tex, const BlendFunc& blend) {
        cmd = makeCommand(CommandKind::Triangles, tex, blend, transform);
    };

    std::vector<Vec2> verts;
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        const Attachment* att = slot->getAttachment();
        if (!att) continue;
        const Color4F& sc = slot->getAppliedColor();
        const Color4F& ac = att->color;
        // Skeleton, slot, attachment and node alpha multiply. With a slot at 0.5, the node's
        // opacity at 128 and the others at 1, this is 0.5 * 128 / 255 = 0.251, which becomes byte
        // 64.
        float a = sk.a * sc.a * ac.a * nodeAlpha;
        if (a <= 0) continue;
        Color4B color(toByte(sk.r * sc.r * ac.r * nodeColor.r / 255.f), toByte(sk.g * sc.g * ac.g * nodeColor.g / 255.f),
                      toByte(sk.b * sc.b * ac.b * nodeColor.b / 255.f), toByte(a));
        // A small positive alpha can still round to nothing: 0.001 * 255 is 0.255, so byte 0. Such
        // a slot is skipped before its vertices are computed.
        if (color.a == 0) continue;
        size_t n = _skeleton->computeWorldVertices(*slot, verts);
        if (n == 0) continue;

        Texture2D* tex = nullptr;
        bool pma = false;
        // Without an atlas or a region, tex stays null and the slot takes the placeholder path
        // below.
        if (att->region && atlas) {
            tex = atlas->getPageTexture(att->region->page);
            pma = atlas->getPages()[size_t(att->region->page)].pma;
        }
        BlendFunc blend = blendFor(slot->getData().blend, pma);

        if (!tex || tex->isPlaceholder()) {
            // No picture: the attachment's box with the whole placeholder on it.
            if (!tex) tex = placeholderFor(*att);
            Vec2 box[4];
            // A region's four vertices are already the box's corners, so the box turns with its
            // bone. A mesh has no such corners and gets the upright bounds of its vertices
            // instead.
            if (att->type == AttachmentType::Region) {
                std::copy(verts.begin(), verts.begin() + 4, box);
            } else {
                float minX = verts[0].x, maxX = minX, minY = verts[0].y, maxY = minY;
                for (const Vec2& p : verts) {
                    minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
                }
                box[0] = {minX, minY}; box[1] = {maxX, minY}; box[2] = {maxX, maxY}; box[3] = {minX, maxY};
            }
            // Slots collected so far must reach the renderer before this box, or it would be drawn
            // beneath slots it should cover.
            flush();
            RenderCommand cmd;
            startCommand(cmd, tex, blend);
            // The corners run from bottom-left counter-clockwise, while v grows downwards in the
            // picture, hence v = 1 for the first two.
            const Tex2F uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) cmd.vertices.push_back(Vertex{transform.apply(box[i]), color, uv[i]});
            cmd.indices = {0, 1, 2, 2, 3, 0};
            renderer.addCommand(std::move(cmd));
            continue;
        }

        // A batch continues only with the same texture and blend. The count limit keeps indices
        // within 16 bits: 65532 vertices plus a region's 4 would make 65536, so that region opens
        // a new batch.
        if (batch.vertices.empty() || batch.texture != tex || batch.blend != blend ||
            batch.vertices.size() + n > 65535) {
            flush();
            startCommand(batch, tex, blend);
        }
        // Indices count from the start of the batch, so each attachment's own are shifted by the
        // vertices already there. A second region after a first has base 4 and adds 4, 5, 6, 6, 7,
        // 4.
        uint16_t base = uint16_t(batch.vertices.size());
        const float* uvs;
        if (att->type == AttachmentType::Region) {
            uvs = static_cast<const RegionAttachment*>(att)->uvs;
            for (uint16_t i : {0, 1, 2, 2, 3, 0}) batch.indices.push_back(uint16_t(base + i));
        } else {
            const auto* m = static_cast<const MeshAttachment*>(att);
            uvs = m->uvs.data();
            for (uint16_t i : m->triangles)
                if (i < n) batch.indices.push_back(uint16_t(base + i));
        }
        // Vertices go through the node's transform here, and uvs holds two floats for each of
        // them, in the same order as verts.
        for (size_t i = 0; i < n; ++i)
            batch.vertices.push_back(Vertex{transform.apply(verts[i]), color, Tex2F{uvs[i * 2], uvs[i * 2 + 1]}});
    }
    // The last batch has no following slot to push it out.
    flush();
}

// Reports the animation on track 0 as a quoted string, empty when the track is. Quotes and
// backslashes in the name get a backslash in front, so the closing quote stays recognisable.
std::string SkeletonAnimation::getDescriptionExtra() const {
    std::string name;
    if (TrackEntry* e = _state->getCurrent(0)) name = e->getAnimation()->getName();
    std::string out = " anim=\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Looks the name up through the node, so placeholder clips count as well. A null node gives 0,
// like an unknown name.
float getAnimationDuration(SkeletonAnimation* skeleton, const std::string& animationName) {
    if (!skeleton) return 0;
    AnimationClip* a = skeleton->findAnimation(animationName);
    return a ? a->getDuration() : 0;
}

}  // namespace eng
