#pragma once
// A posed instance of SkeletonData: bones with their world transforms, slots
// with their attachments and colours, the skin and the draw order.
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace eng {

class Skeleton;

class Bone {
public:
    const BoneData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone* getParent() const { return _parent; }
    void setToSetupPose();
    // Skeleton space (y up) of a point in this bone's space.
    Vec2 localToWorld(float x, float y) const { return {a * x + b * y + worldX, c * x + d * y + worldY}; }

    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform, valid after Skeleton::updateWorldTransform.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    friend class Skeleton;
    void updateWorldTransform();
    const BoneData* _data = nullptr;
    Bone* _parent = nullptr;
};

class Slot {
public:
    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone* getBone() const { return _bone; }

    // The slot's own colour (0..1). Code sets it here; it stays through
    // animations and set-up poses. An animation that keys this slot's colour
    // overrides it while it plays.
    Color4F& getColor() { return _color; }
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& c) { _color = c; }
    void setColor(float r, float g, float b, float a) { _color = Color4F(r, g, b, a); }
    // What is drawn: the animation's colour while one keys it, else the own colour.
    const Color4F& getAppliedColor() const { return _animColorKeyed ? _animColor : _color; }
    bool isColorKeyedByAnimation() const { return _animColorKeyed; }

    Attachment* getAttachment() const { return _attachment; }
    const std::string& getAttachmentName() const { return _attachmentName; }
    // Offsets a deform timeline put on the current mesh (empty: none).
    const std::vector<float>& getDeform() const { return _deform; }

private:
    friend class Skeleton;
    const SlotData* _data = nullptr;
    Bone* _bone = nullptr;
    Color4F _color;
    Color4F _animColor;
    bool _animColorKeyed = false;
    std::string _attachmentName;
    Attachment* _attachment = nullptr;
    std::vector<float> _deform;
};

class Skeleton {
public:
    // Keeps a reference to the data.
    explicit Skeleton(SkeletonData* data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* getData() const { return _data; }
    std::vector<Bone>& getBones() { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Null or unknown name: false, nothing changes. "default" (or "") keeps
    // only the default skin. Slots keep their attachment names, looked up again.
    // A placeholder ignores skins (logged) and says true.
    bool setSkin(const std::string& name);
    Skin* getSkin() const { return _skin; }
    // Via the skin, then the default skin; null when neither has it.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // Empty name clears the slot. False when the slot or attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    // Bones, attachments and draw order to the set-up pose; the slots' own
    // colours are kept (only animation colours are dropped).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Poses the animation at `time` (already wrapped or clamped). Before the
    // first key of a timeline the property goes to its set-up value when
    // `first` (the lowest track), else it is left alone.
    void applyAnimation(const AnimationClip& anim, float time, bool first);
    // Sets one keyed property back to its set-up value.
    void resetProperty(uint32_t propertyId);

    // Bounding box, in skeleton space, of every attachment's vertices
    // (colour ignored). False (and a zero rect) when nothing is attached.
    bool getBounds(Rect& out) const;
    // Vertices in skeleton space: region 4 corners (BL, BR, TR, TL), mesh its
    // vertices. Returns the number of points written.
    size_t computeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const;

    Color4F color;  // tints every slot

private:
    void setSlotAttachment(Slot& slot, const std::string& name);
    SkeletonData* _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    Skin* _skin = nullptr;
};

}  // namespace eng
