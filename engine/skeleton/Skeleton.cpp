/*
 * Holds the pose of one skeleton and turns it into vertices. Set-up values, animations and callers
 * write the bones' local pose and the slots' state; updateWorldTransform then combines the local
 * values into world matrices, which computeWorldVertices and getBounds read. After a change to the
 * local pose that call has to come first, or the vertices still show the old pose. Bones, slots
 * and the draw order point into this object's own vectors, so those vectors must keep their size
 * after construction.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Values of the keys at time t; false before the first key.
bool evalKeys(const std::vector<ValueKey>& keys, float t, int count, bool wrapAngles, float* out) {
    // Keys have to be sorted by time, since the search below is binary.
    if (keys.empty() || t < keys.front().time) return false;
    // Finds the first key later than t, so the one before it is the key in force. With keys at 0,
    // 0.5 and 1 and t = 0.5 that is index 1. The early return above guarantees there is one to
    // step back to.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const ValueKey& k) { return time < k.time; });
    size_t i = size_t(it - keys.begin()) - 1;
    const ValueKey& k = keys[i];
    // From the last key onwards its values are held.
    if (i + 1 >= keys.size()) {
        std::copy(k.v, k.v + count, out);
        return true;
    }
    const ValueKey& n = keys[i + 1];
    float span = n.time - k.time;
    float p = span > 0 ? (t - k.time) / span : 1;
    for (int ch = 0; ch < count; ++ch) {
        float delta = n.v[ch] - k.v[ch];
        // Takes the shorter way round. From 350 to 10 the delta is -340, which rounds to -1 turn
        // and becomes +20, so the angle runs 350 to 370 and not backwards through 180.
        if (wrapAngles) delta -= 360.f * std::round(delta / 360.f);
        out[ch] = k.v[ch] + delta * k.curve[ch].apply(p);
    }
    return true;
}

// Stepped lookup without blending: the latest key at or before t, or null before the first. The
// result points into keys, which applyAnimation uses to work out the key's index.
template <class Key>
const Key* keyAt(const std::vector<Key>& keys, float t) {
    if (keys.empty() || t < keys.front().time) return nullptr;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.time; });
    return &*(it - 1);
}

}  // namespace

// Changes the local pose only; the world matrix stays as it was until the next
// updateWorldTransform.
void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
    shearX = _data->shearX;
    shearY = _data->shearY;
}

// Builds the local axes as columns, (a, c) for x and (b, d) for y, then applies the parent's
// matrix. Rotation 90 with scaleX 2 and no shear gives a = 0, c = 2: the x axis points up at
// double length. The parent must already have been updated in the same pass.
void Bone::updateWorldTransform() {
    float cx, sx, cy, sy;
    cosSinDegrees(rotation + shearX, cx, sx);
    cosSinDegrees(rotation + 90 + shearY, cy, sy);
    float la = cx * scaleX, lb = cy * scaleY;
    float lc = sx * scaleX, ld = sy * scaleY;
    if (!_parent) {
        a = la; b = lb; c = lc; d = ld;
        worldX = x;
        worldY = y;
        return;
    }
    const Bone& p = *_parent;
    // The position is moved by the parent's full matrix. With a parent at (10, 0) turned by 90
    // degrees, a child at x = 5, y = 0 lands at (10, 5).
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

Skeleton::Skeleton(SkeletonData* data) : _data(data) {
    if (!_data) _data = new SkeletonData();  // an empty one, ours
    else _data->retain();
    // Sized once, before any address is taken: the parent and slot pointers below would dangle if
    // the vector grew later.
    _bones.resize(_data->bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        _bones[i]._data = &_data->bones[i];
        int p = _data->bones[i].parent;
        // Only a parent with a lower index is linked, so a single forward pass over _bones updates
        // parents before children. Any other index makes the bone a root.
        _bones[i]._parent = p >= 0 && p < int(i) ? &_bones[p] : nullptr;
    }
    _slots.resize(_data->slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i]._data = &_data->slots[i];
        _slots[i]._bone = &_bones[_data->slots[i].bone];
        // The own colour is taken from the data only here; returning to the set-up pose leaves it
        // alone.
        _slots[i]._color = _data->slots[i].color;
    }
    setToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() { _data->release(); }

Bone* Skeleton::findBone(const std::string& name) {
    for (auto& b : _bones)
        if (b.getName() == name) return &b;
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    for (auto& s : _slots)
        if (s.getName() == name) return &s;
    return nullptr;
}

// An unknown name returns before _skin is touched, so the present skin stays in use.
bool Skeleton::setSkin(const std::string& name) {
    if (_data->isPlaceholder()) {
        if (!name.empty() && name != "default") _data->ignoreSkin(name);
        return true;
    }
    Skin* skin = nullptr;
    if (!name.empty()) {
        skin = _data->findSkin(name);
        if (!skin) {
            log("Skeleton: no skin \"%s\"", name.c_str());
            return false;
        }
    }
    // The default skin is stored as null, because getAttachment falls back to it anyway.
    _skin = skin == _data->defaultSkin ? nullptr : skin;
    // A name the new skin lacks leaves the slot empty but is kept, so a later skin that has it
    // brings the attachment back.
    for (auto& s : _slots) s._attachment = s._attachmentName.empty() ? nullptr : getAttachment(s._data->index, s._attachmentName);
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (_skin)
        if (Attachment* a = _skin->find(slotIndex, name)) return a;
    return _data->defaultSkin ? _data->defaultSkin->find(slotIndex, name) : nullptr;
}

void Skeleton::setSlotAttachment(Slot& slot, const std::string& name) {
    slot._attachmentName = name;
    Attachment* att = name.empty() ? nullptr : getAttachment(slot._data->index, name);
    // Applying the same attachment again, as a timeline does on each call, keeps the offsets.
    if (att != slot._attachment) slot._deform.clear();  // offsets belong to one mesh
    slot._attachment = att;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        log("Skeleton: no slot \"%s\"", slotName.c_str());
        return false;
    }
    // Checked before anything changes, so a failed call leaves the slot as it was. An empty name
    // skips the check because it clears the slot.
    if (!attachmentName.empty() && !getAttachment(slot->_data->index, attachmentName)) {
        log("Skeleton: no attachment \"%s\" for slot \"%s\"", attachmentName.c_str(), slotName.c_str());
        return false;
    }
    setSlotAttachment(*slot, attachmentName);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : _bones) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    _drawOrder.clear();
    for (auto& s : _slots) {
        _drawOrder.push_back(&s);
        // Slot::getAppliedColor goes back to the slot's own colour from here on.
        s._animColorKeyed = false;
        s._deform.clear();
        setSlotAttachment(s, s._data->attachmentName);
    }
}

void Skeleton::updateWorldTransform() {
    for (auto& b : _bones) b.updateWorldTransform();
}

// Values are worked out from the set-up pose and overwrite what the bone held, so of two tracks
// keying the same property the one applied later wins. Attachments are handled before deforms,
// because a deform applies only to the mesh its slot shows at that moment. World transforms are
// left to the caller.
void Skeleton::applyAnimation(const AnimationClip& anim, float time, bool first) {
    float v[4];
    for (const auto& tl : anim.bones) {
        Bone& bone = _bones[tl.bone];
        const BoneData& sd = *bone._data;
        bool keyed = evalKeys(tl.keys, time, tl.kind == BoneTimeline::Kind::Rotate ? 1 : 2, tl.wrapAngles, v);
        if (!keyed) {
            if (!first) continue;
            // Neutral values, 0 to add and 1 to multiply, so the code below yields exactly the
            // set-up pose.
            switch (tl.kind) {
                case BoneTimeline::Kind::Rotate: v[0] = 0; break;
                case BoneTimeline::Kind::Scale: v[0] = v[1] = 1; break;
                default: v[0] = v[1] = 0; break;
            }
        }
        switch (tl.kind) {
            // Keys are relative to the set-up pose: set-up rotation 30 with key 15 gives 45,
            // whatever the bone held before. Scale multiplies instead, so set-up 2 with key 0.5
            // gives 1.
            case BoneTimeline::Kind::Rotate: bone.rotation = sd.rotation + v[0]; break;
            case BoneTimeline::Kind::Translate:
                if (tl.useX) bone.x = sd.x + v[0];
                if (tl.useY) bone.y = sd.y + v[1];
                break;
            case BoneTimeline::Kind::Scale:
                if (tl.useX) bone.scaleX = sd.scaleX * v[0];
                if (tl.useY) bone.scaleY = sd.scaleY * v[1];
                break;
            case BoneTimeline::Kind::Shear:
                if (tl.useX) bone.shearX = sd.shearX + v[0];
                if (tl.useY) bone.shearY = sd.shearY + v[1];
                break;
        }
    }
    for (const auto& tl : anim.colors) {
        if (!evalKeys(tl.keys, time, 4, false, v)) continue;  // the slot's own colour stands
        Slot& slot = _slots[tl.slot];
        // Starts from the own colour, so a timeline that keys only alpha keeps the slot's red,
        // green and blue. The flag stays set until resetProperty or setSlotsToSetupPose clears it.
        if (!slot._animColorKeyed) {
            slot._animColor = slot._color;
            slot._animColorKeyed = true;
        }
        if (tl.rgb) { slot._animColor.r = v[0]; slot._animColor.g = v[1]; slot._animColor.b = v[2]; }
        if (tl.alpha) slot._animColor.a = v[3];
    }
    for (const auto& tl : anim.attachments) {
        Slot& slot = _slots[tl.slot];
        if (const auto* k = keyAt(tl.keys, time)) setSlotAttachment(slot, k->name);
        else if (first) setSlotAttachment(slot, slot._data->attachmentName);
    }
    for (const auto& tl : anim.deforms) {
        Slot& slot = _slots[tl.slot];
        const Attachment* att = slot._attachment;
        // Offsets fit one mesh only, so the timeline is skipped while the slot shows something
        // else.
        if (!att || att->type != AttachmentType::Mesh || att->name != tl.attachment) continue;
        const auto* k = keyAt(tl.keys, time);
        if (!k) {
            if (first) slot._deform.clear();
            continue;
        }
        const auto* mesh = static_cast<const MeshAttachment*>(att);
        // A weighted mesh stores x, y and weight per influence but needs only two offsets for
        // each: 12 values are 4 influences and 8 offsets. A plain mesh has one offset per
        // coordinate.
        size_t n = mesh->weighted ? mesh->weightValues.size() / 3 * 2 : mesh->vertices.size();
        // Zeroed first because add accumulates, and because a key may cover only the part of the
        // mesh that begins at its start.
        slot._deform.assign(n, 0.f);
        auto add = [&](const DeformTimeline::Key& key, float weight) {
            for (size_t i = 0; i < key.offsets.size() && size_t(key.start) + i < n; ++i)
                slot._deform[size_t(key.start) + i] += key.offsets[i] * weight;
        };
        size_t i = size_t(k - tl.keys.data());
        if (i + 1 >= tl.keys.size()) {
            add(*k, 1);
        } else {
            const auto& next = tl.keys[i + 1];
            float span = next.time - k->time;
            // The curve bends the share of the next key. At p = 0.25, offsets of 4 and 8 blend to
            // 4 * 0.75 + 8 * 0.25 = 5.
            float p = k->curve.apply(span > 0 ? (time - k->time) / span : 1);
            add(*k, 1 - p);
            add(next, p);
        }
    }
    if (!anim.drawOrder.keys.empty()) {
        const auto* k = keyAt(anim.drawOrder.keys, time);
        if (k || first) {
            _drawOrder.clear();
            // An order is used only if it has as many entries as there are slots; otherwise, as
            // before the first key on the lowest track, slots are drawn in data order.
            if (k && k->order.size() == _slots.size())
                for (int i : k->order) _drawOrder.push_back(&_slots[i]);
            else
                for (auto& s : _slots) _drawOrder.push_back(&s);
        }
    }
}

// The top 8 bits of the id choose the group and the low 24 say what is reset within it. For bones
// that is the index times 8 plus a property code: 42 means bone 5, code 2. An index out of range
// is ignored.
void Skeleton::resetProperty(uint32_t id) {
    uint32_t group = id >> 24, rest = id & 0xFFFFFF;
    if (group == 1) {
        size_t index = rest >> 3;
        if (index >= _bones.size()) return;
        Bone& b = _bones[index];
        const BoneData& sd = *b._data;
        switch (rest & 7) {
            case prop::Rotate: b.rotation = sd.rotation; break;
            case prop::X: b.x = sd.x; break;
            case prop::Y: b.y = sd.y; break;
            case prop::ScaleX: b.scaleX = sd.scaleX; break;
            case prop::ScaleY: b.scaleY = sd.scaleY; break;
            case prop::ShearX: b.shearX = sd.shearX; break;
            case prop::ShearY: b.shearY = sd.shearY; break;
            default: break;
        }
    } else if (group == 2) {
        size_t index = rest >> 1;
        if (index >= _slots.size()) return;
        Slot& s = _slots[index];
        // The lowest bit separates colour from attachment and the rest is the slot index: 7 is the
        // colour of slot 3, 6 its attachment.
        if (rest & 1) s._animColorKeyed = false;
        else setSlotAttachment(s, s._data->attachmentName);
    } else if (group == 4) {
        if (rest < _slots.size()) _slots[rest]._deform.clear();
    } else if (id == prop::kDrawOrder) {
        _drawOrder.clear();
        for (auto& s : _slots) _drawOrder.push_back(&s);
    }
}

// out is cleared first, so one buffer can serve many slots, as in getBounds.
size_t Skeleton::computeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    const Attachment* att = slot._attachment;
    if (!att) return 0;
    const Bone& bone = *slot._bone;
    if (att->type == AttachmentType::Region) {
        const auto* r = static_cast<const RegionAttachment*>(att);
        for (int i = 0; i < 4; ++i) out.push_back(bone.localToWorld(r->offset[i * 2], r->offset[i * 2 + 1]));
        return 4;
    }
    const auto* m = static_cast<const MeshAttachment*>(att);
    size_t n = m->vertexCount();
    // Deform offsets: per vertex when plain, per influence when weighted.
    const std::vector<float>& deform = slot._deform;
    // Missing offsets count as 0, so an empty deform list gives the undeformed mesh.
    auto offset = [&](size_t index) { return index < deform.size() ? deform[index] : 0.f; };
    if (!m->weighted) {
        for (size_t i = 0; i < n && i * 2 + 1 < m->vertices.size(); ++i)
            out.push_back(
                bone.localToWorld(m->vertices[i * 2] + offset(i * 2), m->vertices[i * 2 + 1] + offset(i * 2 + 1)));
        return out.size();
    }
    // weightBones holds, for each vertex, a count followed by that many bone indices, while
    // weightValues holds one x, y, weight triple per influence. With 2, 0, 3, 1, 0 the first
    // vertex follows bones 0 and 3 and the second bone 0, and wi takes the values 0, 3 and 6.
    size_t bi = 0, wi = 0;
    for (size_t i = 0; i < n && bi < m->weightBones.size(); ++i) {
        int count = m->weightBones[bi++];
        Vec2 p;
        for (int k = 0; k < count; ++k, ++bi, wi += 3) {
            const Bone& wb = _bones[m->weightBones[bi]];
            // Turns the triple's position into the offset pair's position, matching the layout
            // applyAnimation fills: wi = 6 is the third influence, whose offsets are at 4 and 5.
            size_t f = wi / 3 * 2;
            // Weights are used as stored and not normalised, so they should add up to 1 for each
            // vertex.
            p += wb.localToWorld(m->weightValues[wi] + offset(f), m->weightValues[wi + 1] + offset(f + 1)) *
                 m->weightValues[wi + 2];
        }
        out.push_back(p);
    }
    return out.size();
}

bool Skeleton::getBounds(Rect& out) const {
    // The limits start inverted so that the first vertex replaces them all. lowest() is needed
    // because min() for float is the smallest positive value.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<Vec2> verts;
    bool any = false;
    for (const Slot* s : _drawOrder) {
        if (!computeWorldVertices(*s, verts)) continue;
        for (const Vec2& p : verts) {
            minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
            any = true;
        }
    }
    out = any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
    return any;
}

}  // namespace eng
