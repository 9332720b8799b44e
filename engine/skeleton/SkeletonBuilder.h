#pragma once
// Skeleton data made in code (tests, stand-ins): bones, slots, skins with
// region attachments, and named animations of given durations.
//
//   SkeletonBuilder b;
//   b.bone("root").bone("head", "root", 0, 40);
//   b.slot("body", "root", "body").region("default", "body", "body", 0, 0, 20, 10);
//   b.animation("walk", 0.4f).rotate("head", {{0, 0}, {0.4f, 30}});
//   SkeletonData* data = b.build();  // reference count 1, the caller's
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonBuilder {
public:
    SkeletonBuilder();
    ~SkeletonBuilder();
    SkeletonBuilder(const SkeletonBuilder&) = delete;
    SkeletonBuilder& operator=(const SkeletonBuilder&) = delete;

    SkeletonBuilder& bone(const std::string& name, const std::string& parent = "", float x = 0, float y = 0,
                          float rotation = 0, float scaleX = 1, float scaleY = 1);
    SkeletonBuilder& slot(const std::string& name, const std::string& bone, const std::string& attachment = "",
                          const Color4F& color = Color4F(), SlotBlend blend = SlotBlend::Normal);
    // A region attachment of width × height centred at (x, y) in the slot's bone.
    SkeletonBuilder& region(const std::string& skin, const std::string& slot, const std::string& name, float x,
                            float y, float width, float height, float rotation = 0,
                            const Color4F& color = Color4F());
    // An animation; the timeline calls below add to the last one. Its
    // duration is at least `duration` and at least its last key.
    SkeletonBuilder& animation(const std::string& name, float duration);
    // Linear keys (time, value) of the last animation.
    SkeletonBuilder& rotate(const std::string& bone, const std::vector<std::pair<float, float>>& keys);
    SkeletonBuilder& translate(const std::string& bone, const std::vector<std::pair<float, Vec2>>& keys);
    SkeletonBuilder& color(const std::string& slot, const std::vector<std::pair<float, Color4F>>& keys);
    SkeletonBuilder& attachment(const std::string& slot, const std::vector<std::pair<float, std::string>>& keys);

    // Hands the data over (reference count 1); the builder is empty afterwards.
    SkeletonData* build();

private:
    Skin* skin(const std::string& name);
    AnimationClip* last();
    SkeletonData* _data;
};

}  // namespace eng
