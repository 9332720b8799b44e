#pragma once
// Animation tracks: each track has a current entry and a queue behind it.
// No crossfades: a new entry takes over at once. Properties keyed by a
// replaced entry and not by its successor return to the set-up pose.
// Track times are summed in double, like timers and actions, and (given the
// owner's frame, see setFrame) an entry started during frame N first advances
// in frame N+1, as timers and actions do: an entry and a timer or action of
// the same length, started together, end in the same frame, however long the
// entry has looped.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace eng {

class AnimationState;
class Skeleton;

class TrackEntry {
public:
    AnimationClip* getAnimation() const { return _animation; }
    int getTrackIndex() const { return _track; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds since the entry started (after its delay).
    double getTrackTime() const { return _trackTime; }
    void setTrackTime(double t) { _trackTime = t; }
    // The time posed: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;
    float getAnimationEnd() const { return _animation->duration; }
    float getDuration() const { return _animation->duration; }
    // Delay still to wait before the entry's time starts running.
    double getDelay() const { return _delay; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float s) { _timeScale = s; }
    // The entry queued behind this one, or null.
    TrackEntry* getNext() const { return _next; }
    // A non-looping entry that has reached its end.
    bool isComplete() const;

private:
    friend class AnimationState;
    AnimationClip* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    double _trackTime = 0;
    double _delay = 0;      // current entry: waiting time left; queued: the asked delay
    float _timeScale = 1;
    double _startAt = 0;    // queued front: time on the current entry's clock to take over
    bool _startKnown = false;
    uint64_t _frameMade = UINT64_MAX;  // the owner's frame when it was set or queued
    TrackEntry* _next = nullptr;
};

class AnimationState {
public:
    using Listener = std::function<void(TrackEntry*)>;
    static constexpr uint64_t kNoFrame = UINT64_MAX;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces the current entry (time 0) and drops the track's queue.
    TrackEntry* setAnimation(int track, AnimationClip* animation, bool loop);
    // Queues behind the last entry; on an empty track it becomes current now.
    TrackEntry* addAnimation(int track, AnimationClip* animation, bool loop, float delay);
    TrackEntry* getCurrent(int track) const;
    // The pose stays as last applied.
    void clearTracks();
    void clearTrack(int track);
    size_t getTrackCount() const { return _tracks.size(); }

    // The frame the owner is in, set before entries are set, queued or
    // updated: an update in the frame an entry was made does not advance it.
    // kNoFrame (the default, standalone use): every update advances.
    void setFrame(uint64_t frame) { _frame = frame; }
    void update(float dt);
    // Poses the skeleton from every track, lowest first (no world transform).
    void apply(Skeleton& skeleton);

    void setTimeScale(float s) { _timeScale = s; }
    float getTimeScale() const { return _timeScale; }

    // Called after the state changes, never in the middle of one.
    void setCompleteListener(Listener l) { _onComplete = std::move(l); }
    void setEndListener(Listener l) { _onEnd = std::move(l); }

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };
    enum class EventKind { Complete, End };

    Track& track(int index);
    std::unique_ptr<TrackEntry> makeEntry(int track, AnimationClip* animation, bool loop);
    void relink(Track& t);
    // Current entry leaves for `next` (may be null): reset what only it keyed.
    void retire(Track& t, std::unique_ptr<TrackEntry> next);
    void queueEvent(EventKind kind, TrackEntry* entry);
    void drainEvents();

    std::vector<Track> _tracks;
    std::vector<uint32_t> _pendingResets;
    // Entries that left, kept until the next update so pointers handed out stay valid.
    std::vector<std::unique_ptr<TrackEntry>> _retired;
    std::vector<std::pair<EventKind, TrackEntry*>> _events;
    bool _draining = false;
    float _timeScale = 1;
    uint64_t _frame = kNoFrame;
    Listener _onComplete, _onEnd;
};

}  // namespace eng
