#pragma once
// Parsed skeleton: bones, slots, skins with their attachments, animations.
// Shared read-only by every skeleton built from it. Coordinates are y up,
// angles in degrees counter-clockwise (the skeleton files' convention).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Atlas;
struct AtlasRegion;

// Cosine and sine of an angle in degrees, exact at multiples of 90 so that
// unrotated bones give exact vertices.
void cosSinDegrees(float degrees, float& cosOut, float& sinOut);

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float length = 0;
};

enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::string attachmentName;  // empty: none
    SlotBlend blend = SlotBlend::Normal;
};

enum class AttachmentType { Region, Mesh };

class Attachment {
public:
    explicit Attachment(AttachmentType t) : type(t) {}
    virtual ~Attachment() = default;
    AttachmentType type;
    std::string name;
    std::string path;  // region name in the atlas
    Color4F color;
    const AtlasRegion* region = nullptr;  // null: no atlas, drawn as a placeholder
};

class RegionAttachment : public Attachment {
public:
    RegionAttachment() : Attachment(AttachmentType::Region) {}
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Corners in bone space, bottom-left, bottom-right, top-right, top-left.
    float offset[8] = {};
    // Page texture coordinates of those corners (v = 0 at the top row).
    float uvs[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    // Recomputes offset and uvs from the fields and the region.
    void update();
};

class MeshAttachment : public Attachment {
public:
    MeshAttachment() : Attachment(AttachmentType::Mesh) {}
    // Unweighted: x, y pairs in bone space. Weighted: per vertex a count n,
    // then n × (bone index, x, y, weight), flattened into the two arrays below.
    bool weighted = false;
    std::vector<float> vertices;
    std::vector<int> weightBones;     // weighted: n, then n bone indices, per vertex
    std::vector<float> weightValues;  // weighted: x, y, weight per influence
    std::vector<float> regionUVs;     // 0..1 within the region
    std::vector<float> uvs;           // page coordinates
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    float width = 0, height = 0;
    size_t vertexCount() const { return regionUVs.size() / 2; }
    void updateUVs();
};

class Skin {
public:
    explicit Skin(std::string n) : name(std::move(n)) {}
    std::string name;
    void add(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* find(int slot, const std::string& name) const;
    const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& all() const { return _attachments; }

private:
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> _attachments;
};

// One segment's easing, from the key it belongs to towards the next key.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // normalised to the segment
    // Progress 0..1 of the value for the time progress t in 0..1.
    float apply(float t) const;
};

// Keys of up to four values that interpolate (bone channels, colours).
struct ValueKey {
    float time = 0;
    float v[4] = {};
    Curve curve[4];
};

struct BoneTimeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale, Shear };
    Kind kind = Kind::Rotate;
    int bone = 0;
    bool useX = true, useY = true;  // one-axis timelines leave the other alone
    bool wrapAngles = false;        // older files: rotate the short way round
    std::vector<ValueKey> keys;
};

struct ColorTimeline {
    int slot = 0;
    bool rgb = true, alpha = true;
    std::vector<ValueKey> keys;  // v = r, g, b, a
};

struct AttachmentTimeline {
    int slot = 0;
    struct Key { float time; std::string name; };  // empty name hides
    std::vector<Key> keys;
};

struct DrawOrderTimeline {
    struct Key { float time; std::vector<int> order; };  // empty order: setup order
    std::vector<Key> keys;
};

// Mesh vertex offsets (bone space; weighted meshes: per influence) for the
// named attachment of a slot, from vertex value `start` on.
struct DeformTimeline {
    int slot = 0;
    std::string skin, attachment;
    struct Key {
        float time = 0;
        int start = 0;
        std::vector<float> offsets;
        Curve curve;
    };
    std::vector<Key> keys;
};

// One named animation of a skeleton (distinct from the sprite-frame Animation).
class AnimationClip {
public:
    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }

    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DeformTimeline> deforms;
    DrawOrderTimeline drawOrder;
    // Sorted ids of every pose property this animation keys (see propertyId).
    std::vector<uint32_t> keyed;
    void computeKeyed();
};

// Pose properties an animation can key, for resetting what a replaced
// animation leaves behind.
namespace prop {
enum BoneChannel : uint32_t { Rotate = 0, X, Y, ScaleX, ScaleY, ShearX, ShearY };
constexpr uint32_t bone(int index, BoneChannel ch) { return (1u << 24) | (uint32_t(index) << 3) | ch; }
constexpr uint32_t slotAttachment(int index) { return (2u << 24) | (uint32_t(index) << 1); }
constexpr uint32_t slotColor(int index) { return (2u << 24) | (uint32_t(index) << 1) | 1u; }
constexpr uint32_t kDrawOrder = 3u << 24;
constexpr uint32_t slotDeform(int index) { return (4u << 24) | uint32_t(index); }
}  // namespace prop

class SkeletonData : public Ref {
public:
    static constexpr int kPlaceholderSize = 128;
    static constexpr float kPlaceholderLength = 1;

    SkeletonData();
    ~SkeletonData() override;

    // The stand-in for a skeleton file that is missing or unreadable, as a
    // placeholder picture stands in for a picture: one bone "root" and one
    // slot "placeholder" holding a box of the size the picture-size table
    // gives `file` (kPlaceholderSize square without a line), standing on its
    // bottom centre. Reference count 1, the caller's.
    static SkeletonData* createPlaceholder(const std::string& file);
    bool isPlaceholder() const { return _placeholder; }
    // A placeholder answers every animation name: the clip is made on first
    // ask, as long as the table's line for the file and name says
    // (kPlaceholderLength without one). Null for other skeletons.
    AnimationClip* placeholderAnimation(const std::string& animationName);
    // A placeholder has no skins: logged once per name.
    void ignoreSkin(const std::string& skinName);

    // True when parsing failed or nothing was given: no bones, nothing drawn.
    bool isEmpty() const { return bones.empty(); }

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    // First animation of that name, in file order.
    AnimationClip* findAnimation(const std::string& name) const;
    Skin* getDefaultSkin() const { return defaultSkin; }

    std::string name;
    std::string version;  // "3.8.99", "4.0.64"... empty when unknown
    std::string hash;
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<AnimationClip>> animations;
    std::vector<std::string> events;
    // Keeps the regions and page textures alive while attachments point at them.
    std::shared_ptr<Atlas> atlas;

private:
    bool _placeholder = false;
    std::vector<std::string> _ignoredSkins;
};

}  // namespace eng
