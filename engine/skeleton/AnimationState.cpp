/*
 * Plays animation clips on numbered tracks, each with a current entry and a queue behind it.
 * update moves the track times on and lets queued entries take over; apply then poses the skeleton
 * from the current entries in track order. Replaced entries move to _retired, which keeps their
 * pointers valid for listeners until a later update frees them. Events are collected first and
 * delivered by drainEvents once the tracks are settled, so a listener may change tracks itself.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/skeleton/Skeleton.h"

namespace eng {

namespace {
// The scheduler's and the actions' slack: an entry ends in the frame where an
// equal-length timer fires (frame times are floats that do not add up to
// round durations exactly).
constexpr double kTimeSlack = 1e-6;
}  // namespace

// A looping entry never completes in this sense. With a duration of 1, a time of 0.9999995 already
// counts as the end.
bool TrackEntry::isComplete() const { return !_loop && _trackTime + kTimeSlack >= _animation->duration; }

// A loop wraps its time, so 2.5 in a clip of length 1 gives 0.5; a zero length gives 0, as fmod by
// zero is NaN. Without looping the time stops at the duration and holds the last pose.
float TrackEntry::getAnimationTime() const {
    double d = _animation->duration;
    if (_loop) return d > 0 ? float(std::fmod(_trackTime, d)) : 0.f;
    return float(std::min(_trackTime, d));
}

AnimationState::AnimationState() = default;
AnimationState::~AnimationState() = default;

// Fills gaps as well: asking for track 3 when there are none creates tracks 0 to 3.
AnimationState::Track& AnimationState::track(int index) {
    if (index < 0) index = 0;
    if (size_t(index) >= _tracks.size()) _tracks.resize(size_t(index) + 1);
    return _tracks[size_t(index)];
}

std::unique_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, AnimationClip* animation, bool loop) {
    auto e = std::make_unique<TrackEntry>();
    e->_animation = animation;
    e->_track = trackIndex;
    e->_loop = loop;
    // Lets update recognise an entry made in the running frame and not advance it yet.
    e->_frameMade = _frame;
    return e;
}

// Rebuilds the _next chain from the current entry through the queue, and fixes the start time of
// the first queued entry once. Must run after each change of the current entry or queue.
void AnimationState::relink(Track& t) {
    TrackEntry* prev = t.current.get();
    for (auto& q : t.queue) {
        if (prev) prev->_next = q.get();
        prev = q.get();
    }
    if (prev) prev->_next = nullptr;
    if (!t.current || t.queue.empty()) return;
    TrackEntry& front = *t.queue.front();
    if (front._startKnown) return;
    // Decided when it becomes next: after a looping entry, the end of the
    // loop in progress; after a non-looping one, its end (or now, when it
    // has already ended).
    const TrackEntry& cur = *t.current;
    double d = cur._animation->duration, tt = cur._trackTime, start;
    // Times are on the current entry's clock. Without looping, length 1 at time 0.4 gives 1, and
    // at time 3 gives 3. A loop of length 2 at time 2.5 gives 2 * (1 + 1) = 4.
    if (!cur._loop) start = std::max(d, tt);
    else if (d > 0) start = d * (1 + std::floor((tt + kTimeSlack) / d));
    else start = tt;
    front._startAt = start + std::max(0.0, front._delay);
    front._startKnown = true;
}

// Swaps the current entry for next, which may be null, and queues End for the old one. Moving it
// to _retired keeps the event's pointer alive.
void AnimationState::retire(Track& t, std::unique_ptr<TrackEntry> next) {
    if (t.current) {
        if (next) {
            const auto& oldKeys = t.current->_animation->keyed;
            const auto& newKeys = next->_animation->keyed;
            // Properties the old clip keyed and the new one does not would keep their last values,
            // so they are noted for reset: {1, 3, 5} followed by {3} leaves 1 and 5. Both lists
            // must be sorted for set_difference.
            std::set_difference(oldKeys.begin(), oldKeys.end(), newKeys.begin(), newKeys.end(),
                                std::back_inserter(_pendingResets));
        }
        t.current->_next = nullptr;
        queueEvent(EventKind::End, t.current.get());
        _retired.push_back(std::move(t.current));
    }
    t.current = std::move(next);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, AnimationClip* animation, bool loop) {
    if (!animation) return nullptr;
    if (trackIndex < 0) trackIndex = 0;
    Track& t = track(trackIndex);
    // Queued entries never became current, so they are dropped without an End event.
    for (auto& q : t.queue) _retired.push_back(std::move(q));
    t.queue.clear();
    auto e = makeEntry(trackIndex, animation, loop);
    TrackEntry* result = e.get();
    retire(t, std::move(e));
    relink(t);
    // Comes last because a listener may change this track; result still points to a living entry,
    // since replaced ones are kept in _retired.
    drainEvents();
    return result;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, AnimationClip* animation, bool loop, float delay) {
    if (!animation) return nullptr;
    if (trackIndex < 0) trackIndex = 0;
    Track& t = track(trackIndex);
    auto e = makeEntry(trackIndex, animation, loop);
    e->_delay = std::max(0.0, double(delay));
    TrackEntry* result = e.get();
    // On an empty track the entry becomes current at once with its delay still to run; update
    // counts it down and apply skips it meanwhile.
    if (!t.current) t.current = std::move(e);
    else t.queue.push_back(std::move(e));
    relink(t);
    return result;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= _tracks.size()) return nullptr;
    return _tracks[size_t(trackIndex)].current.get();
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || size_t(trackIndex) >= _tracks.size()) return;
    Track& t = _tracks[size_t(trackIndex)];
    for (auto& q : t.queue) _retired.push_back(std::move(q));
    t.queue.clear();
    retire(t, nullptr);
    drainEvents();
}

void AnimationState::clearTracks() {
    bool wasDraining = _draining;
    // With the flag set, the drain inside each clearTrack returns at once, so listeners run only
    // after all tracks are cleared.
    _draining = true;  // one drain for all tracks
    for (size_t i = 0; i < _tracks.size(); ++i) clearTrack(int(i));
    _draining = wasDraining;
    drainEvents();
}

void AnimationState::update(float dt) {
    // When called from a listener, pending events may still point to retired entries, so they are
    // kept.
    if (!_draining) _retired.clear();
    bool wasDraining = _draining;
    _draining = true;
    for (auto& t : _tracks) {
        TrackEntry* cur = t.current.get();
        if (!cur) continue;
        auto madeNow = [&](const TrackEntry& e) { return _frame != kNoFrame && e._frameMade == _frame; };
        if (madeNow(*cur)) continue;  // its time runs from the next frame
        double delta = double(dt) * _timeScale * cur->_timeScale;
        if (cur->_delay > 0) {
            cur->_delay -= delta;
            if (cur->_delay > kTimeSlack) continue;
            // Time beyond the delay is not lost: a delay of 0.1 and a step of 0.25 start the entry
            // at 0.15.
            delta = std::max(0.0, -cur->_delay);
            cur->_delay = 0;
        }
        auto advance = [&](TrackEntry* e, double by) {
            double prev = e->_trackTime;
            e->_trackTime += by;
            double d = e->_animation->duration;
            if (e->_loop) {
                // Compares whole loops before and after the step. A long step over several loop
                // ends, such as 0.9 to 2.3 at length 1, gives one Complete.
                if (d > 0 && std::floor((e->_trackTime + kTimeSlack) / d) > std::floor((prev + kTimeSlack) / d))
                    queueEvent(EventKind::Complete, e);
            } else if (prev + kTimeSlack < d || (d == 0 && prev == 0 && by > 0)) {
                // Fires only in the step that crosses the end: at length 1, 0.9 to 1.1 does and
                // 1.1 to 1.3 does not.
                if (e->_trackTime + kTimeSlack >= d) queueEvent(EventKind::Complete, e);
            }
        };
        advance(cur, delta);
        // Several queued entries may take over within one long step.
        while (!t.queue.empty() && t.queue.front()->_startKnown &&
               cur->_trackTime + kTimeSlack >= t.queue.front()->_startAt) {
            // The overshoot passes to the next entry: a takeover due at 1.0 and noticed at 1.25
            // starts it at 0.25.
            double over = std::max(0.0, cur->_trackTime - t.queue.front()->_startAt);
            if (madeNow(*t.queue.front())) over = 0;  // queued behind an ended entry this frame
            std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            next->_delay = 0;
            next->_trackTime = 0;
            retire(t, std::move(next));
            cur = t.current.get();
            relink(t);  // the one behind is timed from the takeover, not after the overshoot
            advance(cur, over);
        }
    }
    _draining = wasDraining;
    drainEvents();
}

void AnimationState::apply(Skeleton& skeleton) {
    // Resets come before the clips, so a property that any track still keys gets its value back in
    // the same call.
    for (uint32_t id : _pendingResets) skeleton.resetProperty(id);
    _pendingResets.clear();
    bool first = true;
    for (auto& t : _tracks) {
        TrackEntry* cur = t.current.get();
        if (!cur || cur->_delay > 0) continue;
        skeleton.applyAnimation(*cur->_animation, cur->getAnimationTime(), first);
        first = false;
    }
}

void AnimationState::queueEvent(EventKind kind, TrackEntry* entry) {
    // Without a listener at this moment the event is dropped, not kept for one set later.
    if ((kind == EventKind::Complete && _onComplete) || (kind == EventKind::End && _onEnd))
        _events.emplace_back(kind, entry);
}

void AnimationState::drainEvents() {
    // A call from inside a listener returns here; the outer loop delivers the new events.
    if (_draining) return;
    _draining = true;
    // Listeners may change tracks: their events join the end of this list.
    for (size_t i = 0; i < _events.size(); ++i) {
        // Copied, not referenced, because a listener may add events and make the list reallocate.
        auto [kind, entry] = _events[i];
        Listener l = kind == EventKind::Complete ? _onComplete : _onEnd;  // may be replaced inside
        if (l) l(entry);
    }
    _events.clear();
    _draining = false;
}

}  // namespace eng
