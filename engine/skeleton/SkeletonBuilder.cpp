/*
 * Fills a SkeletonData step by step through chained calls, then hands it over and starts on an
 * empty one. Names are turned into indices at the moment of the call, so bones must be added
 * before their children and slots, and slots before their regions and timelines. Timeline calls
 * append to the newest animation. The final build step stretches durations to cover the keys and
 * works out which properties each animation drives.
 */
#include "engine/skeleton/SkeletonBuilder.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

SkeletonBuilder::SkeletonBuilder() : _data(new SkeletonData()) {}
SkeletonBuilder::~SkeletonBuilder() { safeRelease(_data); }

// The index is taken before the push, so it equals the bone's position in the list. Because a
// parent has to be there already, parents precede their children. An unknown parent is logged and
// the bone is still added, with parent -1 like a root.
SkeletonBuilder& SkeletonBuilder::bone(const std::string& name, const std::string& parent, float x, float y,
                                       float rotation, float scaleX, float scaleY) {
    BoneData b;
    b.name = name;
    b.index = int(_data->bones.size());
    b.parent = parent.empty() ? -1 : _data->findBoneIndex(parent);
    if (!parent.empty() && b.parent < 0) log("SkeletonBuilder: unknown parent bone \"%s\"", parent.c_str());
    b.x = x; b.y = y; b.rotation = rotation; b.scaleX = scaleX; b.scaleY = scaleY;
    _data->bones.push_back(b);
    return *this;
}

SkeletonBuilder& SkeletonBuilder::slot(const std::string& name, const std::string& boneName,
                                       const std::string& attachmentName, const Color4F& c, SlotBlend blend) {
    int b = _data->findBoneIndex(boneName);
    // Unlike a bone with an unknown parent, this slot is left out altogether, so later calls that
    // name it find nothing either.
    if (b < 0) {
        log("SkeletonBuilder: slot \"%s\" on unknown bone \"%s\"", name.c_str(), boneName.c_str());
        return *this;
    }
    SlotData s;
    s.name = name;
    s.index = int(_data->slots.size());
    s.bone = b;
    s.color = c;
    s.attachmentName = attachmentName;
    s.blend = blend;
    _data->slots.push_back(s);
    return *this;
}

// Finds or creates the skin. Skins are held by unique_ptr, so the returned pointer stays valid
// when the list grows. The name "default" also sets defaultSkin.
Skin* SkeletonBuilder::skin(const std::string& name) {
    if (Skin* s = _data->findSkin(name)) return s;
    _data->skins.push_back(std::make_unique<Skin>(name));
    Skin* s = _data->skins.back().get();
    if (name == "default") _data->defaultSkin = s;
    return s;
}

SkeletonBuilder& SkeletonBuilder::region(const std::string& skinName, const std::string& slotName,
                                         const std::string& name, float x, float y, float width, float height,
                                         float rotation, const Color4F& c) {
    int s = _data->findSlotIndex(slotName);
    if (s < 0) {
        log("SkeletonBuilder: region \"%s\" for unknown slot \"%s\"", name.c_str(), slotName.c_str());
        return *this;
    }
    auto r = std::make_unique<RegionAttachment>();
    r->name = r->path = name;
    r->x = x; r->y = y; r->width = width; r->height = height; r->rotation = rotation;
    r->color = c;
    // Computes corners and texture coordinates from the fields above, so it has to follow them.
    r->update();
    // The skin files the attachment under slot index and name; the slot shows it when its
    // attachment name matches.
    skin(skinName)->add(s, name, std::move(r));
    return *this;
}

SkeletonBuilder& SkeletonBuilder::animation(const std::string& name, float duration) {
    auto a = std::make_unique<AnimationClip>();
    a->name = name;
    a->duration = duration;
    _data->animations.push_back(std::move(a));
    return *this;
}

// A timeline call made before any animation() gets a clip named "animation" of duration 0, which
// build() then lengthens to its last key.
AnimationClip* SkeletonBuilder::last() {
    if (_data->animations.empty()) animation("animation", 0);
    return _data->animations.back().get();
}

// An unknown bone is skipped without a log, and no clip is created for it. Keys are kept in the
// order given; nothing here sorts them by time.
SkeletonBuilder& SkeletonBuilder::rotate(const std::string& boneName, const std::vector<std::pair<float, float>>& keys) {
    int b = _data->findBoneIndex(boneName);
    if (b < 0) return *this;
    BoneTimeline tl;
    tl.kind = BoneTimeline::Kind::Rotate;
    tl.bone = b;
    // A rotation has a single value, stored in v[0].
    tl.useY = false;
    for (const auto& [t, v] : keys) {
        ValueKey k;
        k.time = t;
        k.v[0] = v;
        tl.keys.push_back(k);
    }
    last()->bones.push_back(std::move(tl));
    return *this;
}

SkeletonBuilder& SkeletonBuilder::translate(const std::string& boneName, const std::vector<std::pair<float, Vec2>>& keys) {
    int b = _data->findBoneIndex(boneName);
    if (b < 0) return *this;
    BoneTimeline tl;
    tl.kind = BoneTimeline::Kind::Translate;
    tl.bone = b;
    for (const auto& [t, v] : keys) {
        ValueKey k;
        k.time = t;
        k.v[0] = v.x;
        k.v[1] = v.y;
        tl.keys.push_back(k);
    }
    last()->bones.push_back(std::move(tl));
    return *this;
}

// The four channels fill v[0] to v[3] as r, g, b, a. An unknown slot is skipped silently.
SkeletonBuilder& SkeletonBuilder::color(const std::string& slotName, const std::vector<std::pair<float, Color4F>>& keys) {
    int s = _data->findSlotIndex(slotName);
    if (s < 0) return *this;
    ColorTimeline tl;
    tl.slot = s;
    for (const auto& [t, c] : keys) {
        ValueKey k;
        k.time = t;
        k.v[0] = c.r; k.v[1] = c.g; k.v[2] = c.b; k.v[3] = c.a;
        tl.keys.push_back(k);
    }
    last()->colors.push_back(std::move(tl));
    return *this;
}

SkeletonBuilder& SkeletonBuilder::attachment(const std::string& slotName,
                                             const std::vector<std::pair<float, std::string>>& keys) {
    int s = _data->findSlotIndex(slotName);
    if (s < 0) return *this;
    AttachmentTimeline tl;
    tl.slot = s;
    for (const auto& [t, n] : keys) tl.keys.push_back({t, n});
    last()->attachments.push_back(std::move(tl));
    return *this;
}

// Durations only grow: "walk" declared as 0.4 with a last key at 0.6 becomes 0.6, while one with
// keys up to 0.3 stays 0.4. Bone, colour and attachment timelines are searched, the kinds this
// builder can add.
SkeletonData* SkeletonBuilder::build() {
    for (auto& a : _data->animations) {
        float latest = 0;
        for (const auto& t : a->bones)
            for (const auto& k : t.keys) latest = std::max(latest, k.time);
        for (const auto& t : a->colors)
            for (const auto& k : t.keys) latest = std::max(latest, k.time);
        for (const auto& t : a->attachments)
            for (const auto& k : t.keys) latest = std::max(latest, k.time);
        a->duration = std::max(a->duration, latest);
        // Has to wait until the timelines are complete, since it lists the properties they key.
        a->computeKeyed();
    }
    SkeletonData* out = _data;
    // The first object's creation reference passes to the caller. The fresh one keeps the builder
    // usable and is what the destructor releases.
    _data = new SkeletonData();
    return out;
}

}  // namespace eng
