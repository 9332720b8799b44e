/*
 * Turns loaded or built skeleton data into what posing and drawing need: eased curve values,
 * attachment corners and texture coordinates, and each clip's list of keyed properties. Attachment
 * geometry is derived, so it must be refreshed after the fields or the atlas region it came from
 * change, and a clip's list likewise after its timelines change. Lookups by name are linear and
 * return the first match. The data can also be a placeholder: one box on one bone, with clips made
 * on request.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {
// One coordinate of a cubic Bezier running from 0 to 1; the start point's term vanishes because it
// is 0. With s = 0.5, p1 = 0 and p2 = 1 the terms are 0, 0.375 and 0.125, together 0.5.
float bezierCoord(float s, float p1, float p2) {
    float inv = 1 - s;
    return 3 * inv * inv * s * p1 + 3 * inv * s * s * p2 + s * s * s;
}
}  // namespace

// Quarter turns get exact values, because cos of a rounded pi / 2 is not quite 0 and would leave a
// slight skew. The angle is first brought into one turn: -90 becomes 270 and gives (0, -1).
void cosSinDegrees(float degrees, float& cosOut, float& sinOut) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    if (r == 0) { cosOut = 1; sinOut = 0; }
    else if (r == 90) { cosOut = 0; sinOut = 1; }
    else if (r == 180) { cosOut = -1; sinOut = 0; }
    else if (r == 270) { cosOut = 0; sinOut = -1; }
    else { cosOut = std::cos(degToRad(r)); sinOut = std::sin(degToRad(r)); }
}

// Maps progress between two keys to eased progress. The ends are fixed for each type, so a stepped
// curve holds 0 and jumps to 1 when t reaches 1.
float Curve::apply(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (type) {
        case Type::Linear: return t;
        case Type::Stepped: return 0;
        case Type::Bezier: break;
    }
    // Solve x(s) = t by bisection (x is monotonic once the handles are kept
    // inside the segment), then read y(s).
    float p1 = clampf(cx1, 0, 1), p2 = clampf(cx2, 0, 1);
    // Starts at s = t, which is already the answer when the handles give x(s) = s. The loop count
    // bounds the work if the tolerance isn't met. The y handles aren't clamped, so the result may
    // overshoot 0..1.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        float x = bezierCoord(s, p1, p2);
        if (std::fabs(x - t) < 1e-6f) break;
        if (x < t) lo = s; else hi = s;
        s = (lo + hi) / 2;
    }
    return bezierCoord(s, cy1, cy2);
}

// Places the packed part of the picture inside the full width and height, then rotates and shifts
// it. For width 100, original width 200, packed width 120, offset 30 and scale 1: rsx is 0.5, x1 =
// -50 + 15 = -35 and x2 = -35 + 60 = 25.
void RegionAttachment::update() {
    float regionW = width, regionH = height, origW = width, origH = height, offX = 0, offY = 0;
    if (region) {
        regionW = float(region->width);
        regionH = float(region->height);
        // An original size of 0 means none is known, so the packed size stands in and nothing
        // counts as trimmed.
        origW = float(region->originalWidth > 0 ? region->originalWidth : region->width);
        origH = float(region->originalHeight > 0 ? region->originalHeight : region->height);
        offX = region->offsetX;
        offY = region->offsetY;
    }
    float rsx = origW > 0 ? width / origW * scaleX : scaleX;
    float rsy = origH > 0 ? height / origH * scaleY : scaleY;
    float x1 = -width / 2 * scaleX + offX * rsx;
    float y1 = -height / 2 * scaleY + offY * rsy;
    float x2 = x1 + regionW * rsx;
    float y2 = y1 + regionH * rsy;
    float cs, sn;
    cosSinDegrees(rotation, cs, sn);
    // Bottom-left, bottom-right, top-right, top-left. The texture coordinates below and the
    // triangle indices used in drawing rely on this order.
    const float corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    for (int i = 0; i < 4; ++i) {
        float lx = corners[i * 2], ly = corners[i * 2 + 1];
        offset[i * 2] = x + lx * cs - ly * sn;
        offset[i * 2 + 1] = y + lx * sn + ly * cs;
    }
    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (region) { u = region->u; v = region->v; u2 = region->u2; v2 = region->v2; rotated = region->rotate; }
    if (!rotated) {
        const float t[8] = {u, v2, u2, v2, u2, v, u, v};
        std::copy(t, t + 8, uvs);
    } else {
        // Turned counter-clockwise on the page: the picture's bottom-left is
        // the page's bottom-right, its top-left the page's bottom-left.
        const float t[8] = {u2, v2, u2, v, u, v, u, v2};
        std::copy(t, t + 8, uvs);
    }
}

// Maps coordinates within the picture to the atlas page. For u 0.5..1 and v 0..0.5, the point
// (0.25, 0.5) becomes (0.625, 0.25). On a turned region the axes swap and s runs backwards along
// v, giving (0.75, 0.375).
void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (region) { u = region->u; v = region->v; u2 = region->u2; v2 = region->v2; rotated = region->rotate; }
    float w = u2 - u, h = v2 - v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float s = regionUVs[i], t = regionUVs[i + 1];
        if (!rotated) {
            uvs[i] = u + s * w;
            uvs[i + 1] = v + t * h;
        } else {
            uvs[i] = u + t * w;
            uvs[i + 1] = v + (1 - s) * h;
        }
    }
}

// A null attachment is ignored. Adding under a slot and name already present destroys the old
// attachment, and pointers obtained from find() die with it.
void Skin::add(int slot, const std::string& attachmentName, std::unique_ptr<Attachment> attachment) {
    if (attachment) _attachments[{slot, attachmentName}] = std::move(attachment);
}

Attachment* Skin::find(int slot, const std::string& attachmentName) const {
    auto it = _attachments.find({slot, attachmentName});
    return it == _attachments.end() ? nullptr : it->second.get();
}

// Collects the ids of the properties this clip drives. Timelines without keys don't count, nor
// does an axis whose use flag is off. Clearing first makes it repeatable.
void AnimationClip::computeKeyed() {
    keyed.clear();
    for (const auto& t : bones) {
        if (t.keys.empty()) continue;
        switch (t.kind) {
            case BoneTimeline::Kind::Rotate: keyed.push_back(prop::bone(t.bone, prop::Rotate)); break;
            case BoneTimeline::Kind::Translate:
                if (t.useX) keyed.push_back(prop::bone(t.bone, prop::X));
                if (t.useY) keyed.push_back(prop::bone(t.bone, prop::Y));
                break;
            case BoneTimeline::Kind::Scale:
                if (t.useX) keyed.push_back(prop::bone(t.bone, prop::ScaleX));
                if (t.useY) keyed.push_back(prop::bone(t.bone, prop::ScaleY));
                break;
            case BoneTimeline::Kind::Shear:
                if (t.useX) keyed.push_back(prop::bone(t.bone, prop::ShearX));
                if (t.useY) keyed.push_back(prop::bone(t.bone, prop::ShearY));
                break;
        }
    }
    for (const auto& t : colors)
        if (!t.keys.empty()) keyed.push_back(prop::slotColor(t.slot));
    for (const auto& t : attachments)
        if (!t.keys.empty()) keyed.push_back(prop::slotAttachment(t.slot));
    for (const auto& t : deforms)
        if (!t.keys.empty()) keyed.push_back(prop::slotDeform(t.slot));
    if (!drawOrder.keys.empty()) keyed.push_back(prop::kDrawOrder);
    std::sort(keyed.begin(), keyed.end());
    // unique() removes only neighbouring duplicates, so the sort must come first. Two timelines on
    // one bone's rotation leave a single id.
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
}

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::findBoneIndex(const std::string& boneName) const {
    for (const auto& b : bones)
        if (b.name == boneName) return b.index;
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& slotName) const {
    for (const auto& s : slots)
        if (s.name == slotName) return s.index;
    return -1;
}

Skin* SkeletonData::findSkin(const std::string& skinName) const {
    for (const auto& s : skins)
        if (s->name == skinName) return s.get();
    return nullptr;
}

AnimationClip* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const auto& a : animations)
        if (a->name == animationName) return a.get();
    return nullptr;
}

SkeletonData* SkeletonData::createPlaceholder(const std::string& file) {
    auto* data = new SkeletonData();
    data->_placeholder = true;
    data->name = file;
    int w = kPlaceholderSize, h = kPlaceholderSize;
    // The default size stands wherever the lookup leaves w and h unchanged.
    PictureSizes::getInstance().lookup(file, w, h);
    data->width = float(w);
    data->height = float(h);
    BoneData root;
    root.name = "root";
    data->bones.push_back(root);
    SlotData slot;
    slot.name = "placeholder";
    // Must equal the name the box is filed under in the default skin, or the slot would find no
    // attachment.
    slot.attachmentName = file;
    data->slots.push_back(slot);
    auto box = std::make_unique<RegionAttachment>();
    box->name = box->path = file;
    box->width = data->width;
    box->height = data->height;
    // With height 100 the centre sits at 50, so the box spans 0 to 100.
    box->y = data->height / 2;  // the feet at the origin
    box->update();
    data->skins.push_back(std::make_unique<Skin>("default"));
    data->defaultSkin = data->skins.back().get();
    // Slot 0 is the one pushed above.
    data->defaultSkin->add(0, file, std::move(box));
    return data;
}

// The new clip has no timelines, just a name and a duration. It is stored in the data, so asking
// again returns the same clip, and unique_ptr keeps earlier pointers valid as the list grows.
AnimationClip* SkeletonData::placeholderAnimation(const std::string& animationName) {
    if (!_placeholder) return nullptr;
    if (AnimationClip* a = findAnimation(animationName)) return a;
    auto clip = std::make_unique<AnimationClip>();
    clip->name = animationName;
    clip->duration = kPlaceholderLength;
    PictureSizes::getInstance().lookupLength(name, animationName, clip->duration);
    animations.push_back(std::move(clip));
    return animations.back().get();
}

// Remembers the name so that repeated requests for one skin log a single line.
void SkeletonData::ignoreSkin(const std::string& skinName) {
    if (std::find(_ignoredSkins.begin(), _ignoredSkins.end(), skinName) != _ignoredSkins.end()) return;
    _ignoredSkins.push_back(skinName);
    log("Skeleton placeholder \"%s\": skin \"%s\" ignored", name.c_str(), skinName.c_str());
}

}  // namespace eng
