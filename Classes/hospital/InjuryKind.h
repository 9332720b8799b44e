#pragma once
// The cat's four ailments (the values of whichInjary) and what each screen
// that deals with one reads of it: the cat's slots, the reception's door and
// hall places, the treatment layer, the potion of the doctor visit, the
// bandages after the cure. One row per kind; nothing else spells these out.
//
// Also the pending-visit keys "isHospitalView%d": every write is flushed.
#include <string>
#include <vector>

namespace eng { class Layer; }

class InjuryKind {
public:
    static constexpr int kNone = 0;
    static constexpr int kTeeth = 1;
    static constexpr int kTail = 2;
    static constexpr int kBrokenBones = 3;
    static constexpr int kFever = 4;
    static constexpr int kCount = 4;

    int kind;
    const char* menuTitle;                   // the menu's hospital entry 30 + kind
    std::vector<std::string> ailmentSlots;   // shown on the cat while not cured
    const char* doorLabel;
    float labelX;
    float doorX;
    float hallX;                             // brings door `kind` into view
    eng::Layer* (*createTreatment)();        // a new, initialised layer; null on failure
    bool bubbleStaysOnTreatment;             // the dentist lies over the bubble
    float removalDelay;                      // seconds from completion to the layer's removal
    int potionType;                          // the bathroom potion that gives this ailment
    const char* potionPicture;
    std::vector<std::string> bandageSlots;   // shown on the cured cat

    // The row of kind 1..4; null for any other number.
    static const InjuryKind* of(int kind);
    static bool isKnown(int kind) { return of(kind) != nullptr; }

    // Pictures asked for by number, known kind or not.
    static std::string doorPicture(int kind);   // "hr_room_door_%d.png"
    static std::string hintPicture(int kind);   // "hr_hint_%d.png"

    // Every ailment and bandage slot of the four kinds.
    static const std::vector<std::string>& allAilmentSlots();
    static const std::vector<std::string>& allBandageSlots();

    // "isHospitalView%d" of a known kind, as the store reads bools; false for
    // any other number.
    static bool isVisitPending(int kind);
    // Written and flushed for a known kind; any other number writes nothing.
    static void setVisitPending(int kind, bool pending);
    // Keys 1..4 false, each flushed.
    static void clearAllVisits();
};
