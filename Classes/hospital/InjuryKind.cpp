/*
 * Keeps one table of the four ailments and answers lookups on it by number. The slot lists over
 * all ailments are gathered from the same rows on first use and then kept. The pending-visit flags
 * live in UserDefault instead, and their reads and writes go through the same check for a known
 * kind.
 */
#include "hospital/InjuryKind.h"

#include <algorithm>

#include "core/MakeScene.h"
#include "core/StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "hospital/DentitstView.h"
#include "hospital/FeverView.h"
#include "hospital/HospitalXray.h"
#include "hospital/Hospital_tail.h"

namespace {

// Built on the first call and kept for the whole run, so pointers to rows stay valid. The order of
// rows must follow the kind numbers, because of() finds a row by its index.
const std::vector<InjuryKind>& rows() {
    static const std::vector<InjuryKind> table = {
        {InjuryKind::kTeeth, "Dentist", {"other/head_dentist"}, "hr_label_room_teeth.png", -775, -780, 1000,
         [] { return static_cast<eng::Layer*>(DentitstView::create()); }, true, 3.0f, 12, "Poision_12.png", {}},
        {InjuryKind::kTail, "Tail Care", {"other/tail_tail_hurt"}, "hr_label_room_tail.png", -95, -95, 700,
         [] { return static_cast<eng::Layer*>(makeInPlace<Hospital_tail>()); }, false, 1.0f, 11, "Poision_11.png",
         {"other/bandage"}},
        {InjuryKind::kBrokenBones,
         "X-ray",
         {"other/tail_broken_body", "other/body_broken_body", "other/head_broken_body"},
         "hr_label_room_xray.png",
         1119,
         1130,
         -800,
         [] { return static_cast<eng::Layer*>(makeInPlace<HospitalXray>()); },
         false,
         2.0f,
         13,
         "Poision_13.png",
         {"other/ear_right_bandage", "other/tail_bandage", "other/body_bandage", "other/head_bandage"}},
        {InjuryKind::kFever,
         "Fever",
         {"other/arm_right_fever", "other/tail_fever", "other/leg_left_fever", "other/body_fever",
          "other/leg_right_fever", "other/head_fever", "other/arm_left_fever"},
         "hr_label_room_fever.png",
         1805,
         1805,
         -1000,
         [] { return static_cast<eng::Layer*>(FeverView::create()); },
         false,
         2.5f,
         14,
         "Poision_14.png",
         {"other/bandage"}},
    };
    return table;
}

// Joins one slot list of all rows, keeping the first place of a repeated name. "other/bandage"
// stands in the tail and fever rows but is gathered once, giving five bandage slots in all.
std::vector<std::string> collect(std::vector<std::string> InjuryKind::*field) {
    std::vector<std::string> all;
    for (const InjuryKind& row : rows())
        for (const std::string& slot : row.*field)
            if (std::find(all.begin(), all.end(), slot) == all.end()) all.push_back(slot);
    return all;
}

// Does no range check: "hr_hint_" and 7 give "hr_hint_7.png".
std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

}  // namespace

// Kinds count from 1 and rows from 0; kNone therefore yields null.
const InjuryKind* InjuryKind::of(int kind) {
    if (kind < 1 || kind > kCount) return nullptr;
    return &rows()[size_t(kind - 1)];
}

std::string InjuryKind::doorPicture(int kind) { return numbered("hr_room_door_", kind); }
std::string InjuryKind::hintPicture(int kind) { return numbered("hr_hint_", kind); }

const std::vector<std::string>& InjuryKind::allAilmentSlots() {
    static const std::vector<std::string> all = collect(&InjuryKind::ailmentSlots);
    return all;
}

const std::vector<std::string>& InjuryKind::allBandageSlots() {
    static const std::vector<std::string> all = collect(&InjuryKind::bandageSlots);
    return all;
}

bool InjuryKind::isVisitPending(int kind) {
    // An unknown kind stops here and the store is not asked.
    return isKnown(kind) && eng::UserDefault::getInstance().getBoolForKey(StoreKeys::isHospitalView(kind));
}

void InjuryKind::setVisitPending(int kind, bool pending) {
    if (!isKnown(kind)) {
        eng::log("hospital: no visit key for ailment %d", kind);
        return;
    }
    eng::UserDefault& store = eng::UserDefault::getInstance();
    store.setBoolForKey(StoreKeys::isHospitalView(kind), pending);
    store.flush();
}

void InjuryKind::clearAllVisits() {
    // Goes through the setter, so this writes to the store four times.
    for (int k = 1; k <= kCount; ++k) setVisitPending(k, false);
}
