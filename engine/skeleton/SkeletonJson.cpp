/*
 * Turns the JSON text of a skeleton into a SkeletonData. readSkeletonData parses the text and runs
 * one Reader over it, which goes through bones, slots, skins, linked meshes, events and animations
 * in that order, because later sections look up earlier ones by name or index. Small helpers fetch
 * members, supply defaults and check types. Malformed input throws ParseError, upon which
 * readSkeletonData swaps the half-filled object for an empty one. Things that can merely be left
 * out, such as an unknown timeline kind, are logged once per file and reading goes on.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {

using json = nlohmann::json;

namespace {

// Not derived from std::exception, so readSkeletonData needs a catch clause for it besides the one
// for library errors.
struct ParseError {
    std::string what;
};

// The noreturn mark lets value-returning code, such as the digit lambda in hexByte, end in this
// call without a return statement.
[[noreturn]] void failWith(const std::string& what) { throw ParseError{what}; }

// Static, so that arr can hand out a reference for an absent member that stays valid after the
// call.
const json& emptyArray() { static const json a = json::array(); return a; }
const json& emptyObject() { static const json o = json::object(); return o; }

// An absent key, an explicit JSON null and a non-object obj all give null, so the callers'
// defaults cover the three alike. The result points into the parsed document and must not outlive
// it.
const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

// The default stands in for absence only. A member of the wrong type fails the whole file instead
// of being quietly replaced.
float num(const json& obj, const char* key, float def) {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_number()) failWith(std::string("\"") + key + "\" is not a number");
    return v->get<float>();
}

std::string str(const json& obj, const char* key, const std::string& def = "") {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_string()) failWith(std::string("\"") + key + "\" is not a string");
    return v->get<std::string>();
}

// Also serves as a pure type check: read calls it on the constraint sections and drops the result,
// so a present section that is not an array is still refused.
const json& arr(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (!v) return emptyArray();
    if (!v->is_array()) failWith(std::string("\"") + key + "\" is not an array");
    return *v;
}

const json& objOf(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (!v) return emptyObject();
    if (!v->is_object()) failWith(std::string("\"") + key + "\" is not an object");
    return *v;
}

// Goes before loops that call key() on an iterator, which the JSON library supports for objects
// only.
void requireObject(const json& v, const std::string& what) {
    if (!v.is_object()) failWith(what + " is not an object");
}

// 16-bit draw indices reach this many vertices.
constexpr size_t kMaxMeshVertices = 65536;

// A count or index read from a float: out-of-range values (a float cast to
// int beyond its range is undefined) become -1, which every caller refuses.
int indexOf(float f) {
    // Written as a negated range so that NaN, which fails both comparisons, gives -1 as well.
    // Fractions are cut towards zero: 2.7 becomes 2, and -0.5 becomes 0 and thus passes as an
    // index.
    if (!(f >= -1e6f && f <= 1e6f)) return -1;
    return int(f);
}

// The caller keeps i below a.size(), since operator[] on a const JSON array does not report a bad
// index.
float numberAt(const json& a, size_t i) {
    if (!a[i].is_number()) failWith("non-number in an array");
    return a[i].get<float>();
}

// Needs two characters from `at` on, which parseColor's length check provides. "8F" gives 8 * 16 +
// 15 = 143.
int hexByte(const std::string& s, size_t at) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        failWith("bad colour \"" + s + "\"");
    };
    return digit(s[at]) * 16 + digit(s[at + 1]);
}

// "RRGGBBAA" or "RRGGBB" (alpha kept).
Color4F parseColor(const std::string& s, Color4F base = Color4F()) {
    // Keeps the fixed positions read below inside the string. "FF8000" gives r = 1, g = 128 / 255,
    // b = 0 and the alpha of `base`.
    if (s.size() != 8 && s.size() != 6) failWith("bad colour \"" + s + "\"");
    Color4F c = base;
    c.r = hexByte(s, 0) / 255.f;
    c.g = hexByte(s, 2) / 255.f;
    c.b = hexByte(s, 4) / 255.f;
    if (s.size() == 8) c.a = hexByte(s, 6) / 255.f;
    return c;
}

}  // namespace

namespace {

// Reads one file into one SkeletonData. It carries what spans sections: the curve layout, linked
// meshes waiting for their parents, lines already logged and the running length of the current
// animation. These are not reset by read, so each file gets its own Reader.
class Reader {
public:
    // `data` is held by reference and not retained, so it must outlive the Reader; the caller also
    // decides what becomes of it when read throws.
    Reader(const std::shared_ptr<Atlas>& atlas, float scale, SkeletonData& data, const std::string& fileName)
        : _atlas(atlas), _scale(scale), _data(data), _file(fileName) {}

    void read(const json& root) {
        requireObject(root, "the skeleton file");
        const json& skel = objOf(root, "skeleton");
        _data.hash = str(skel, "hash");
        _data.version = str(skel, "spine");
        _data.x = num(skel, "x", 0);
        _data.y = num(skel, "y", 0);
        _data.width = num(skel, "width", 0);
        _data.height = num(skel, "height", 0);
        // atoi stops at the first dot, so "3.8.99" gives 3 and "4.0.64" gives 4. A missing or
        // non-numeric version counts as the older layout. This has to be settled before the
        // animations, where curves and rotations depend on it.
        _absoluteCurves = !_data.version.empty() && std::atoi(_data.version.c_str()) >= 4;

        readBones(arr(root, "bones"));
        readSlots(arr(root, "slots"));
        // Constraints are accepted and not used.
        arr(root, "ik");
        arr(root, "transform");
        arr(root, "path");
        readSkins(root);
        // A linked mesh may name a parent in a skin or key that is read after it, so links are
        // followed only once the skins are complete.
        resolveLinkedMeshes();
        if (const json* events = member(root, "events")) {
            if (!events->is_object()) failWith("\"events\" is not an object");
            for (auto it = events->begin(); it != events->end(); ++it) _data.events.push_back(it.key());
        }
        // This JSON type keeps the members of an object sorted by key, so clips are stored in name
        // order, whatever their order in the text.
        const json& anims = objOf(root, "animations");
        for (auto it = anims.begin(); it != anims.end(); ++it) readAnimation(it.key(), it.value());
    }

private:
    // insert tells whether the line is new. The full text is the key, so the same message about
    // another region or kind still gets its own line.
    void logOnce(const std::string& line) {
        if (_logged.insert(line).second) logText("Skeleton " + _file + ": " + line);
    }

    // Parents must precede their children, because the lookup sees only bones already stored. A
    // parent index is therefore lower than the bone's own, cycles cannot arise, and a walk in
    // array order meets parents first.
    void readBones(const json& bones) {
        for (const json& b : bones) {
            requireObject(b, "a bone");
            BoneData bd;
            bd.name = str(b, "name");
            if (bd.name.empty()) failWith("a bone without a name");
            bd.index = int(_data.bones.size());
            std::string parent = str(b, "parent");
            // A bone without a parent keeps -1; more than one such root is accepted.
            if (!parent.empty()) {
                bd.parent = _data.findBoneIndex(parent);
                if (bd.parent < 0) failWith("bone \"" + bd.name + "\" has an unknown parent");
            }
            // Only lengths take the scale. Angles and scale factors have no unit of length and are
            // stored as read.
            bd.length = num(b, "length", 0) * _scale;
            bd.x = num(b, "x", 0) * _scale;
            bd.y = num(b, "y", 0) * _scale;
            bd.rotation = num(b, "rotation", 0);
            bd.scaleX = num(b, "scaleX", 1);
            bd.scaleY = num(b, "scaleY", 1);
            bd.shearX = num(b, "shearX", 0);
            bd.shearY = num(b, "shearY", 0);
            // The value is dropped, yet one that is not a string still fails the file.
            str(b, "transform");  // inheritance modes other than normal are drawn as normal
            _data.bones.push_back(bd);
        }
    }

    // Slots are stored in file order and `index` is the position in that list, which draw order
    // keys later use as the set-up order.
    void readSlots(const json& slots) {
        for (const json& s : slots) {
            requireObject(s, "a slot");
            SlotData sd;
            sd.name = str(s, "name");
            if (sd.name.empty()) failWith("a slot without a name");
            sd.index = int(_data.slots.size());
            // The bone is mandatory: an absent one is looked up as an empty name, which no bone
            // can have since readBones refuses it.
            sd.bone = _data.findBoneIndex(str(s, "bone"));
            if (sd.bone < 0) failWith("slot \"" + sd.name + "\" has an unknown bone");
            std::string color = str(s, "color");
            // Without a colour the slot keeps the Color4F default.
            if (!color.empty()) sd.color = parseColor(color);
            str(s, "dark");
            sd.attachmentName = str(s, "attachment");
            std::string blend = str(s, "blend", "normal");
            if (blend == "additive") sd.blend = SlotBlend::Additive;
            else if (blend == "multiply") sd.blend = SlotBlend::Multiply;
            else if (blend == "screen") sd.blend = SlotBlend::Screen;
            else if (blend != "normal") logOnce("unknown blend \"" + blend + "\" drawn as normal");
            _data.slots.push_back(sd);
        }
    }

    // Accepts two layouts: an object from skin name to slots, or an array of objects with "name"
    // and "attachments". A file without skins is valid and simply has no attachments.
    void readSkins(const json& root) {
        const json* skins = member(root, "skins");
        if (!skins) skins = member(root, "skin");
        if (!skins) return;
        if (skins->is_object()) {
            for (auto it = skins->begin(); it != skins->end(); ++it) readSkin(it.key(), it.value());
        } else if (skins->is_array()) {
            for (const json& s : *skins) {
                requireObject(s, "a skin");
                std::string name = str(s, "name");
                if (name.empty()) failWith("a skin without a name");
                readSkin(name, objOf(s, "attachments"));
            }
        } else {
            failWith("\"skins\" is neither an object nor an array");
        }
    }

    void readSkin(const std::string& name, const json& slots) {
        requireObject(slots, "skin \"" + name + "\"");
        // In the array layout a name can occur twice; the later entry then adds to the existing
        // skin instead of making a second one that findSkin might not reach.
        Skin* skin = _data.findSkin(name);
        if (!skin) {
            // Skins are held by unique_ptr, so `skin` and defaultSkin stay valid when the vector
            // grows.
            _data.skins.push_back(std::make_unique<Skin>(name));
            skin = _data.skins.back().get();
        }
        if (name == "default") _data.defaultSkin = skin;
        for (auto sit = slots.begin(); sit != slots.end(); ++sit) {
            int slot = _data.findSlotIndex(sit.key());
            if (slot < 0) failWith("skin \"" + name + "\" names an unknown slot \"" + sit.key() + "\"");
            requireObject(sit.value(), "skin slot \"" + sit.key() + "\"");
            for (auto ait = sit.value().begin(); ait != sit.value().end(); ++ait) {
                auto att = readAttachment(ait.key(), ait.value(), slot, name);
                // Stored under the JSON key, not under the attachment's own name, which may
                // differ. Linked meshes name their parent by this key. Null means the attachment
                // was left out, and reading continues.
                if (att) skin->add(slot, ait.key(), std::move(att));
            }
        }
    }

    // No atlas gives null silently, while a missing region is logged. Either way the attachment is
    // kept with a null region. The pointer belongs to the atlas, which the finished data holds on
    // to.
    const AtlasRegion* findRegion(const std::string& path) {
        if (!_atlas) return nullptr;
        const AtlasRegion* r = _atlas->findRegion(path);
        if (!r) logOnce("region \"" + path + "\" is not in the atlas");
        return r;
    }

    // Returns null for kinds that are not drawn and for meshes that cannot be, and throws on
    // broken structure. The name falls back to the key and the path to the name: key "arm" with
    // "name": "arm2" and no path looks for region "arm2".
    std::unique_ptr<Attachment> readAttachment(const std::string& key, const json& a, int slot,
                                               const std::string& skinName) {
        requireObject(a, "attachment \"" + key + "\"");
        std::string name = str(a, "name", key);
        std::string path = str(a, "path", name);
        std::string type = str(a, "type", "region");
        std::string color = str(a, "color");
        if (type == "region") {
            auto r = std::make_unique<RegionAttachment>();
            r->name = name;
            r->path = path;
            r->x = num(a, "x", 0) * _scale;
            r->y = num(a, "y", 0) * _scale;
            r->scaleX = num(a, "scaleX", 1);
            r->scaleY = num(a, "scaleY", 1);
            r->rotation = num(a, "rotation", 0);
            r->width = num(a, "width", 32) * _scale;
            r->height = num(a, "height", 32) * _scale;
            if (!color.empty()) r->color = parseColor(color);
            r->region = findRegion(path);
            // Comes last because it derives the corners and texture coordinates from the fields
            // and region set above.
            r->update();
            return r;
        }
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" || type == "linkedmesh") {
            auto m = std::make_unique<MeshAttachment>();
            m->name = name;
            m->path = path;
            m->width = num(a, "width", 32) * _scale;
            m->height = num(a, "height", 32) * _scale;
            if (!color.empty()) m->color = parseColor(color);
            m->region = findRegion(path);
            if (type == "linkedmesh") {
                std::string parent = str(a, "parent");
                if (parent.empty()) failWith("linked mesh \"" + key + "\" without a parent");
                // Only the parent's address is noted here; the geometry is copied in
                // resolveLinkedMeshes. The raw pointer still reaches the mesh once the skin holds
                // it, as moving a unique_ptr does not move its object.
                _linked.push_back({m.get(), slot, str(a, "skin", "default"), parent});
                (void)skinName;
                return m;
            }
            const json& uvs = arr(a, "uvs");
            for (size_t i = 0; i < uvs.size(); ++i) m->regionUVs.push_back(numberAt(uvs, i));
            if (m->regionUVs.size() % 2) failWith("mesh \"" + key + "\" has an odd uv count");
            const json& tris = arr(a, "triangles");
            size_t vcount = m->vertexCount();
            // Drawn with 16-bit indices: a bigger mesh, or an index past its
            // vertices, cannot be drawn and is left out.
            if (vcount > kMaxMeshVertices) {
                logOnce("mesh \"" + key + "\" has " + std::to_string(vcount) + " vertices (at most " +
                        std::to_string(kMaxMeshVertices) + "); left out");
                return nullptr;
            }
            for (size_t i = 0; i < tris.size(); ++i) {
                float t = numberAt(tris, i);
                // The negated form refuses NaN too. With at most 65536 vertices the largest index
                // let through is 65535, so the cast below cannot wrap.
                if (!(t >= 0 && t < float(vcount))) {
                    logOnce("mesh \"" + key + "\" has a triangle index outside its vertices; left out");
                    return nullptr;
                }
                m->triangles.push_back(uint16_t(t));
            }
            if (m->triangles.size() % 3) failWith("mesh \"" + key + "\" has a partial triangle");
            const json& verts = arr(a, "vertices");
            std::vector<float> v;
            for (size_t i = 0; i < verts.size(); ++i) v.push_back(numberAt(verts, i));
            // Nothing in the file states the layout; the length tells it. Four vertices have 8 uv
            // numbers, so 8 vertex numbers are plain x, y pairs, whereas one influence per vertex
            // would take 4 * 5 = 20.
            if (v.size() == m->regionUVs.size()) {
                for (float& f : v) f *= _scale;
                m->vertices = std::move(v);
            } else {
                m->weighted = true;
                size_t i = 0;
                // Splits the flat list while i walks over it. With scale 1 the numbers 2, 0, 1, 2,
                // 0.5, 3, 4, 5, 0.5 describe one vertex: weightBones gets 2, 0, 3, weightValues
                // gets 1, 2, 0.5, 4, 5, 0.5, and i moves on by 9.
                for (size_t vi = 0; vi < vcount; ++vi) {
                    if (i >= v.size()) failWith("mesh \"" + key + "\" has too few weights");
                    int n = indexOf(v[i++]);
                    // i already stands past the count, so this ensures that all n groups of four
                    // are present before the loop reads them without further checks. A count of 0
                    // is accepted.
                    if (n < 0 || i + size_t(n) * 4 > v.size()) failWith("mesh \"" + key + "\" has bad weights");
                    m->weightBones.push_back(n);
                    for (int k = 0; k < n; ++k) {
                        int bone = indexOf(v[i]);
                        // Checked here so that weightBones holds only indices into the bones just
                        // read.
                        if (bone < 0 || bone >= int(_data.bones.size())) failWith("mesh \"" + key + "\" weights an unknown bone");
                        m->weightBones.push_back(bone);
                        m->weightValues.push_back(v[i + 1] * _scale);
                        m->weightValues.push_back(v[i + 2] * _scale);
                        // The weight is a share, not a length, so it is not scaled.
                        m->weightValues.push_back(v[i + 3]);
                        i += 4;
                    }
                }
            }
            // An absent, negative or out-of-range hull length ends up as 0.
            m->hullLength = std::max(0, indexOf(num(a, "hull", 0)));
            // Maps regionUVs to page coordinates, so it needs both them and the region in place.
            m->updateUVs();
            return m;
        }
        // These known kinds are passed over silently; only an unrecognised type is worth a log
        // line.
        if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping") return nullptr;
        logOnce("skipped attachment of unknown type \"" + type + "\"");
        return nullptr;
    }

    void resolveLinkedMeshes() {
        for (const auto& l : _linked) {
            Skin* skin = _data.findSkin(l.skin);
            Attachment* parent = skin ? skin->find(l.slot, l.parent) : nullptr;
            // The type check makes the static_cast below valid. A link that fails it leaves the
            // mesh in its skin with empty geometry.
            if (!parent || parent->type != AttachmentType::Mesh) {
                logOnce("linked mesh parent \"" + l.parent + "\" not found");
                continue;
            }
            auto* p = static_cast<MeshAttachment*>(parent);
            l.mesh->weighted = p->weighted;
            l.mesh->vertices = p->vertices;
            l.mesh->weightBones = p->weightBones;
            l.mesh->weightValues = p->weightValues;
            l.mesh->regionUVs = p->regionUVs;
            l.mesh->triangles = p->triangles;
            l.mesh->hullLength = p->hullLength;
            // The parent's page coordinates are not copied: the same regionUVs must be mapped into
            // this mesh's own region, which may lie elsewhere on the page.
            l.mesh->updateUVs();
        }
    }

    // --- animations ---

    float keyTime(const json& key) {
        requireObject(key, "a key");
        float t = num(key, "time", 0);
        // A clip lasts until its latest key: times 0.5, 2 and 1.25 give 2. Keys of skipped
        // timelines pass through here as well, so a clip holding nothing but events still has a
        // length.
        _duration = std::max(_duration, t);
        return t;
    }

    // Every key's time for timelines that are parsed and not applied.
    void timesOnly(const json& keys) {
        // A range-for over a JSON object would walk its values, so the wrong layout has to be
        // refused beforehand.
        if (!keys.is_array()) failWith("a timeline is not an array");
        for (const json& k : keys) keyTime(k);
    }

    // The easing of key i into key i + 1, for `count` values.
    void readCurve(const json& key, ValueKey& k, const ValueKey* next, int count) {
        // Four encodings are told apart by JSON type and size: a string, a number with "c2" to
        // "c4" beside it, four normalised numbers, or four absolute numbers per value. Without a
        // curve the key keeps the linear default.
        const json* c = member(key, "curve");
        if (!c) return;
        if (c->is_string()) {
            std::string s = c->get<std::string>();
            if (s == "stepped")
                for (int i = 0; i < count; ++i) k.curve[i].type = Curve::Type::Stepped;
            return;  // "linear"
        }
        if (c->is_number()) {
            // 3.8: "curve": cx1, "c2": cy1, "c3": cx2, "c4": cy2.
            Curve cv;
            cv.type = Curve::Type::Bezier;
            cv.cx1 = c->get<float>();
            cv.cy1 = num(key, "c2", 0);
            cv.cx2 = num(key, "c3", 1);
            cv.cy2 = num(key, "c4", 1);
            // The older forms have one easing per key, which is copied to each value.
            for (int i = 0; i < count; ++i) k.curve[i] = cv;
            return;
        }
        if (!c->is_array()) failWith("bad curve");
        const json& a = *c;
        // More than four numbers can only be the per-value form, whatever the version says.
        // Exactly four are ambiguous, and there the version decides.
        bool perValue = _absoluteCurves || a.size() > 4;
        if (!perValue) {
            if (a.size() != 4) failWith("bad curve");
            Curve cv;
            cv.type = Curve::Type::Bezier;
            cv.cx1 = numberAt(a, 0); cv.cy1 = numberAt(a, 1);
            cv.cx2 = numberAt(a, 2); cv.cy2 = numberAt(a, 3);
            for (int i = 0; i < count; ++i) k.curve[i] = cv;
            return;
        }
        // 4.x: handles in absolute time and value, four numbers per value.
        if (a.size() < size_t(4 * count)) failWith("bad curve");
        // The last key has no segment to ease, and without a next key there is nothing to
        // normalise against.
        if (!next) return;
        float t0 = k.time, t1 = next->time, dt = t1 - t0;
        for (int i = 0; i < count; ++i) {
            float v0 = k.v[i], v1 = next->v[i], dv = v1 - v0;
            Curve& cv = k.curve[i];
            cv.type = Curve::Type::Bezier;
            // Rescales the handles to the 0..1 box that Curve expects. From time 1, value 10 to
            // time 3, value 30, a first handle at 1.5, 15 becomes (1.5 - 1) / 2 = 0.25 and (15 -
            // 10) / 20 = 0.25. Where time or value does not change, the division is avoided and
            // the corner values 0 and 1 are taken.
            cv.cx1 = dt != 0 ? (numberAt(a, i * 4) - t0) / dt : 0;
            cv.cy1 = dv != 0 ? (numberAt(a, i * 4 + 1) - v0) / dv : 0;
            cv.cx2 = dt != 0 ? (numberAt(a, i * 4 + 2) - t0) / dt : 1;
            cv.cy2 = dv != 0 ? (numberAt(a, i * 4 + 3) - v0) / dv : 1;
        }
    }

    // Reads value keys: `fill` sets the values of one key from its JSON.
    template <class Fill>
    std::vector<ValueKey> readValueKeys(const json& keys, int count, Fill fill) {
        // `count` says how many entries of v have a curve in the file, starting from v[0]. One
        // entry is pushed per key, so out[i] and keys[i] stay matched in the second loop.
        if (!keys.is_array()) failWith("a timeline is not an array");
        std::vector<ValueKey> out;
        for (const json& k : keys) {
            ValueKey vk;
            // Runs before `fill` because it also refuses a key that is not an object.
            vk.time = keyTime(k);
            fill(k, vk);
            out.push_back(vk);
        }
        // Curves last: the newer layout needs the next key's values.
        for (size_t i = 0; i < out.size(); ++i)
            readCurve(keys[i], out[i], i + 1 < out.size() ? &out[i + 1] : nullptr, count);
        return out;
    }

    // Turns each named timeline of a bone into one BoneTimeline. The names come in a two-axis
    // form, such as "translate", and a one-axis form, such as "translatex", which is split into
    // base and axis letter.
    void readBoneTimelines(AnimationClip& anim, const json& bones) {
        requireObject(bones, "\"bones\" of an animation");
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            int bone = _data.findBoneIndex(it.key());
            if (bone < 0) failWith("animation \"" + anim.name + "\" keys an unknown bone \"" + it.key() + "\"");
            requireObject(it.value(), "bone timelines");
            for (auto t = it.value().begin(); t != it.value().end(); ++t) {
                const std::string& kind = t.key();
                BoneTimeline tl;
                tl.bone = bone;
                std::string base = kind;
                char axis = 0;
                if (kind.size() > 1 && (kind.back() == 'x' || kind.back() == 'y' || kind.back() == 'X' || kind.back() == 'Y') &&
                    kind != "rotate") {
                    base = kind.substr(0, kind.size() - 1);
                    axis = char(std::tolower(kind.back()));
                }
                // `def` replaces a number missing from a key: 1 for scale, so that the bone does
                // not collapse, and 0 otherwise. Only translation is a length and takes the file
                // scale.
                float def = 0, valueScale = 1;
                if (base == "rotate") tl.kind = BoneTimeline::Kind::Rotate;
                else if (base == "translate") { tl.kind = BoneTimeline::Kind::Translate; valueScale = _scale; }
                else if (base == "scale") { tl.kind = BoneTimeline::Kind::Scale; def = 1; }
                else if (base == "shear") tl.kind = BoneTimeline::Kind::Shear;
                else {
                    logOnce("skipped timeline of unknown kind \"" + kind + "\"");
                    // The skipped keys still count towards the clip's duration.
                    timesOnly(t.value());
                    continue;
                }
                if (tl.kind == BoneTimeline::Kind::Rotate) {
                    tl.useY = false;
                    tl.wrapAngles = !_absoluteCurves;
                    tl.keys = readValueKeys(t.value(), 1, [&](const json& k, ValueKey& vk) {
                        // Both spellings of the angle are accepted regardless of version, "angle"
                        // first.
                        vk.v[0] = member(k, "angle") ? num(k, "angle", 0) : num(k, "value", 0);
                    });
                } else if (axis) {
                    tl.useX = axis == 'x';
                    tl.useY = axis == 'y';
                    // One value per key, read as the first and moved to its axis.
                    tl.keys = readValueKeys(t.value(), 1, [&](const json& k, ValueKey& vk) {
                        vk.v[0] = num(k, "value", def) * valueScale;
                        vk.v[1] = def;
                    });
                    // readCurve normalises against v[0], so a y value has to sit there until the
                    // curves are done. A "scaley" key of 2 is read as {2, 1} and becomes {1, 2},
                    // and its easing moves along to curve[1].
                    if (axis == 'y')
                        for (auto& k : tl.keys) {
                            k.v[1] = k.v[0];
                            k.v[0] = def;
                            k.curve[1] = k.curve[0];
                        }
                } else {
                    // With two values, a per-value curve holds eight numbers: four for x, then
                    // four for y.
                    tl.keys = readValueKeys(t.value(), 2, [&](const json& k, ValueKey& vk) {
                        vk.v[0] = num(k, "x", def) * valueScale;
                        vk.v[1] = num(k, "y", def) * valueScale;
                    });
                }
                anim.bones.push_back(std::move(tl));
            }
        }
    }

    void readSlotTimelines(AnimationClip& anim, const json& slots) {
        requireObject(slots, "\"slots\" of an animation");
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            int slot = _data.findSlotIndex(it.key());
            if (slot < 0) failWith("animation \"" + anim.name + "\" keys an unknown slot \"" + it.key() + "\"");
            requireObject(it.value(), "slot timelines");
            for (auto t = it.value().begin(); t != it.value().end(); ++t) {
                const std::string& kind = t.key();
                if (kind == "attachment") {
                    if (!t.value().is_array()) failWith("a timeline is not an array");
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    for (const json& k : t.value()) {
                        float time = keyTime(k);
                        // A null or absent name becomes the empty string, which hides the slot's
                        // attachment.
                        tl.keys.push_back({time, str(k, "name")});
                    }
                    anim.attachments.push_back(std::move(tl));
                } else if (kind == "color" || kind == "rgba" || kind == "rgb" || kind == "alpha" ||
                           kind == "twoColor" || kind == "rgba2" || kind == "rgb2") {
                    ColorTimeline tl;
                    tl.slot = slot;
                    // The flags record which channels the timeline drives; v holds four numbers
                    // per key regardless.
                    tl.rgb = kind != "alpha";
                    tl.alpha = kind != "rgb" && kind != "rgb2";
                    // Fills the channels a key does not give: colour for an "alpha" timeline, and
                    // alpha where the colour has only six digits.
                    const Color4F setup = _data.slots[slot].color;
                    if (kind == "alpha") {
                        // One value per key, read as the first and moved to alpha.
                        tl.keys = readValueKeys(t.value(), 1, [&](const json& k, ValueKey& vk) {
                            vk.v[0] = num(k, "value", 1);
                        });
                        for (auto& k : tl.keys) {
                            // Must come before the next line, which overwrites v[0] with the
                            // set-up red.
                            k.v[3] = k.v[0];
                            k.v[0] = setup.r; k.v[1] = setup.g; k.v[2] = setup.b;
                            k.curve[3] = k.curve[0];
                        }
                    } else {
                        // Sets how many curve numbers are required in the per-value form: 12 for
                        // three channels, 16 for four.
                        int count = kind == "rgb" || kind == "rgb2" ? 3 : 4;
                        tl.keys = readValueKeys(t.value(), count, [&](const json& k, ValueKey& vk) {
                            // Two-colour kinds keep the main colour under "light"; their dark
                            // colour is not read. A key without a colour counts as opaque white.
                            std::string s = member(k, "light") ? str(k, "light") : str(k, "color", "ffffffff");
                            Color4F c = parseColor(s, setup);
                            vk.v[0] = c.r; vk.v[1] = c.g; vk.v[2] = c.b; vk.v[3] = c.a;
                        });
                    }
                    anim.colors.push_back(std::move(tl));
                } else {
                    logOnce("skipped timeline of unknown kind \"" + kind + "\"");
                    timesOnly(t.value());
                }
            }
        }
    }

    // deform: { skin: { slot: { attachment: keys } } } (or { "deform": keys } in 4.x).
    void readDeforms(AnimationClip& anim, const json& skins, bool nested) {
        // `nested` tells the two layouts apart. When set, each attachment holds an object of
        // timelines, of which only "deform" is used and the others are logged and timed.
        requireObject(skins, "deform timelines");
        for (auto s = skins.begin(); s != skins.end(); ++s) {
            requireObject(s.value(), "deform skin");
            for (auto sl = s.value().begin(); sl != s.value().end(); ++sl) {
                int slot = _data.findSlotIndex(sl.key());
                if (slot < 0) failWith("deform of an unknown slot \"" + sl.key() + "\"");
                requireObject(sl.value(), "deform slot");
                for (auto a = sl.value().begin(); a != sl.value().end(); ++a) {
                    const json* keys = &a.value();
                    if (nested) {
                        requireObject(a.value(), "attachment timelines");
                        keys = member(a.value(), "deform");
                        for (auto k = a.value().begin(); k != a.value().end(); ++k)
                            if (k.key() != "deform") { logOnce("skipped timeline of unknown kind \"" + k.key() + "\""); timesOnly(k.value()); }
                        // An attachment may have other timelines but no deform, which is no error.
                        if (!keys) continue;
                    }
                    if (!keys->is_array()) failWith("a timeline is not an array");
                    DeformTimeline tl;
                    tl.slot = slot;
                    // Unlike the slot, the skin and attachment names are stored as text and not
                    // checked against the skins read.
                    tl.skin = s.key();
                    tl.attachment = a.key();
                    // Curves run from 0 to 1 between the keys' offsets.
                    std::vector<ValueKey> progress;
                    for (const json& k : *keys) {
                        DeformTimeline::Key dk;
                        dk.time = keyTime(k);
                        const json& v = arr(k, "vertices");
                        // Offsets are added to scaled vertices, so they take the same scale.
                        for (size_t i = 0; i < v.size(); ++i) dk.offsets.push_back(numberAt(v, i) * _scale);
                        // A position in the list of vertex values, hence not scaled; negative or
                        // out-of-range numbers become 0.
                        dk.start = std::max(0, indexOf(num(k, "offset", 0)));
                        tl.keys.push_back(std::move(dk));
                        ValueKey p;
                        p.time = tl.keys.back().time;
                        progress.push_back(p);
                    }
                    for (size_t i = 0; i < progress.size(); ++i) {
                        // A deform key has no single value to normalise a handle against, so each
                        // segment is posed as running from v[0] = 0 to 1. `next` is a copy because
                        // the stored entry must keep 0 as the start of its own segment.
                        ValueKey next;
                        if (i + 1 < progress.size()) {
                            next = progress[i + 1];
                            next.v[0] = 1;
                        }
                        readCurve((*keys)[i], progress[i], i + 1 < progress.size() ? &next : nullptr, 1);
                        tl.keys[i].curve = progress[i].curve[0];
                    }
                    anim.deforms.push_back(std::move(tl));
                }
            }
        }
    }

    // Turns each key's offsets into a full list in which order[i] is the slot drawn at position i.
    // With four slots and slot 0 moved by 2, order[2] becomes 0, slots 1, 2, 3 are unchanged, and
    // filling the gaps gives 1, 2, 0, 3.
    void readDrawOrder(AnimationClip& anim, const json& keys) {
        if (!keys.is_array()) failWith("\"drawOrder\" is not an array");
        int n = int(_data.slots.size());
        for (const json& k : keys) {
            DrawOrderTimeline::Key dk;
            dk.time = keyTime(k);
            const json& offsets = arr(k, "offsets");
            if (!offsets.empty()) {
                // Slots named move by their offset; the rest keep their order
                // in the gaps.
                std::vector<int> order(n, -1), unchanged;
                // The next slot in set-up order not yet dealt with. It only grows, so each slot
                // ends up either placed in `order` or listed in `unchanged`.
                int original = 0;
                for (const json& o : offsets) {
                    requireObject(o, "a draw order offset");
                    std::string slotName = str(o, "slot");
                    int slot = _data.findSlotIndex(slotName);
                    if (slot < 0) failWith("draw order names an unknown slot");
                    // Offsets name slots in set-up order, each once.
                    if (slot < original) {
                        logOnce("draw order of \"" + anim.name + "\" names slot \"" + slotName +
                                "\" out of order or twice; entry skipped");
                        continue;
                    }
                    while (original != slot) unchanged.push_back(original++);
                    float offset = num(o, "offset", 0);
                    // Tested as a float because converting NaN or a huge value to int is
                    // undefined. The check two lines down then refuses positions outside the list
                    // or already taken.
                    if (!(offset >= -float(n) && offset <= float(n))) failWith("bad draw order offset");
                    int at = original + int(offset);
                    if (at < 0 || at >= n || order[at] != -1) failWith("bad draw order offset");
                    order[at] = original++;
                }
                while (original < n) unchanged.push_back(original++);
                size_t u = unchanged.size();
                // Positions and `unchanged` are both walked from the back, so the unmoved slots
                // keep their relative order.
                for (int i = n - 1; i >= 0; --i)
                    if (order[i] == -1) {
                        // Keeps the unsigned u from wrapping below zero.
                        if (u == 0) failWith("bad draw order offset");
                        order[i] = unchanged[--u];
                    }
                dk.order = std::move(order);
            }
            anim.drawOrder.keys.push_back(std::move(dk));
        }
    }

    // Builds one clip from its sections, each of which may be absent. The clip joins _data only at
    // the end, so a failure on the way drops it.
    void readAnimation(const std::string& name, const json& a) {
        requireObject(a, "animation \"" + name + "\"");
        auto anim = std::make_unique<AnimationClip>();
        anim->name = name;
        // Starts the new clip at zero; otherwise it would inherit the length of a longer one read
        // before.
        _duration = 0;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& kind = it.key();
            const json& v = it.value();
            if (kind == "bones") readBoneTimelines(*anim, v);
            else if (kind == "slots") readSlotTimelines(*anim, v);
            else if (kind == "deform" || kind == "ffd") readDeforms(*anim, v, false);
            else if (kind == "attachments") readDeforms(*anim, v, true);
            else if (kind == "drawOrder" || kind == "draworder") readDrawOrder(*anim, v);
            else if (kind == "events") timesOnly(v);
            else if (kind == "ik" || kind == "transform") {
                // Constraint timelines are not applied; they are walked for their key times alone.
                requireObject(v, "constraint timelines");
                for (auto c = v.begin(); c != v.end(); ++c) timesOnly(c.value());
            } else if (kind == "path") {
                requireObject(v, "path timelines");
                // Path timelines lie one level deeper than the other constraints: constraint, then
                // timeline kind, then keys.
                for (auto c = v.begin(); c != v.end(); ++c) {
                    requireObject(c.value(), "path timelines");
                    for (auto t = c.value().begin(); t != c.value().end(); ++t) timesOnly(t.value());
                }
            } else {
                // The layout of an unknown section cannot be assumed, so its times do not count
                // here.
                logOnce("skipped timeline of unknown kind \"" + kind + "\"");
            }
        }
        anim->duration = _duration;
        // Collects the ids from the timelines, so they must all be in place by now.
        anim->computeKeyed();
        _data.animations.push_back(std::move(anim));
    }

    // A mesh waiting for the geometry of the attachment stored under `parent` in `skin`, at the
    // same slot. `mesh` is not owned; the skin holds it.
    struct Linked {
        MeshAttachment* mesh;
        int slot;
        std::string skin, parent;
    };

    std::shared_ptr<Atlas> _atlas;
    float _scale;
    SkeletonData& _data;
    std::string _file;
    // True from major version 4 on: four-number curves are then absolute, and rotations do not
    // take the short way round.
    bool _absoluteCurves = false;
    float _duration = 0;
    std::vector<Linked> _linked;
    std::set<std::string> _logged;
};

}  // namespace

// Does not return null, and the caller releases the result. Failure shows as an object without
// bones, with the reason in _error; after success _error is empty.
SkeletonData* SkeletonJson::readSkeletonData(const std::string& jsonText, const std::string& nameForLog) {
    _error.clear();
    auto* data = new SkeletonData();
    data->name = nameForLog;
    try {
        // The last argument turns off the library's parse exceptions, so bad text yields a
        // discarded value and gets the short message below.
        json root = json::parse(jsonText, nullptr, false);
        if (root.is_discarded()) failWith("not valid JSON");
        Reader reader(_atlas, _scale, *data, nameForLog);
        reader.read(root);
        // Attachments hold raw pointers to regions, so the data must share ownership of the atlas
        // to outlive this reader.
        data->atlas = _atlas;
        return data;
    } catch (const ParseError& e) {
        _error = e.what;
    } catch (const std::exception& e) {
        _error = e.what();
    }
    if (_logErrors) logText("Skeleton " + nameForLog + ": " + _error + "; using an empty skeleton");
    // Sections read before the failure must not leak out, so the partial object is given up and a
    // fresh one returned, of which only the name is set.
    data->release();
    data = new SkeletonData();
    data->name = nameForLog;
    return data;
}

}  // namespace eng
