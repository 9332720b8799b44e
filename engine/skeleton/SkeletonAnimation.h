#pragma once
// A node that poses and draws a skeleton and plays its animation tracks.
// Content size (0, 0) unless set; the node adds no children of its own.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonDataHolder;
class Texture2D;

class SkeletonAnimation : public Node {
public:
    // Never null: bad or missing files give the placeholder skeleton of
    // jsonFile (logged), a labelled box that answers every animation name
    // (SkeletonData::createPlaceholder).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    // Shares the data. ownsData: the node takes over the caller's reference
    // instead of adding its own.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
    // From a parse-cache entry; the entry keeps its data.
    static SkeletonAnimation* createWithHolder(SkeletonDataHolder* holder);

    SkeletonAnimation();
    ~SkeletonAnimation() override;
    bool initWithData(SkeletonData* data, bool ownsData);

    Skeleton* getSkeleton() const { return _skeleton.get(); }
    SkeletonData* getSkeletonData() const { return _skeleton->getData(); }
    AnimationState* getState() const { return _state.get(); }

    // --- skins, slots, attachments ---
    // Unknown name: logged, nothing changes.
    bool setSkin(const std::string& skinName);
    Slot* findSlot(const std::string& slotName) const { return _skeleton->findSlot(slotName); }
    Bone* findBone(const std::string& boneName) const { return _skeleton->findBone(boneName); }
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // Slots' own colours are kept.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes bone world transforms after code changed bones.
    void updateWorldTransform();

    // --- tracks ---
    // Unknown animation: logged, null, nothing changes.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    // A placeholder has every name (made on first ask).
    AnimationClip* findAnimation(const std::string& name) const;
    void setTimeScale(float scale);
    float getTimeScale() const;
    // Called after an entry completes (each loop) / leaves its track; kept
    // (with what it captures) until replaced.
    void setCompleteListener(const std::function<void(TrackEntry*)>& listener);
    void setEndListener(const std::function<void(TrackEntry*)>& listener);

    // --- node ---
    void onEnter() override;
    // Advances the tracks by dt and poses the skeleton (dt 0: poses only).
    // On the stage, an entry set or queued during frame N first advances in
    // frame N+1, as timers and actions started then do.
    void update(float dt) override;
    // Box of the current pose's attachments, in the parent's space.
    Rect getBoundingBox() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionExtra() const override;

private:
    void stampFrame();
    Texture2D* placeholderFor(const Attachment& attachment);
    Texture2D* placeholderCaption();

    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    Texture2D* _caption = nullptr;  // retained: a placeholder skeleton's labelled box
};

// Duration of the named animation in the node's data; 0 when unknown (a
// placeholder knows every name: the table's length, or 1 s).
float getAnimationDuration(SkeletonAnimation* skeleton, const std::string& animationName);

}  // namespace eng
