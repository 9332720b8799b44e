#pragma once
// The hospital on the game's picture-size table, with the patient cat built
// in code: every slot the hospital shows or hides and every animation it
// asks for, a body 240 x 300 standing on the cat's position, "bye_bye" as
// long as the table says. A stand-in room notes what the reception asks of
// it; the menu, when a test wants it, is the real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/storage/UserDefault.h"
#include "engine/Engine.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonCache.h"

#include "core/GameConstants.h"
#include "core/GameGlobals.h"
#include "core/PanelScreen.h"
#include "core/StoreKeys.h"
#include "home/CatActor.h"
#include "home/BathRoom.h"
#include "home/BedRoomView.h"
#include "home/KitchenRoom.h"
#include "home/LivingroomView.h"
#include "hospital/HospitalRecepScreen.h"
#include "hospital/InjuryKind.h"
#include "hospital/TreatmentLayer.h"
#include "town/LavelScreen.h"
#include "tests/Classes/home/CatFixture.h"

namespace hospital_testing {

constexpr float kByeBye = 1.5f;  // the table's "bye_bye"
constexpr int kFramesPerSecond = 60;

inline int frames(float seconds) { return int(seconds * kFramesPerSecond + 0.5f); }

inline std::vector<std::string> hospitalAnimations() {
    std::vector<std::string> out = cat_testing::numberedNames("still", 13);
    for (const std::string& a : cat_testing::numberedNames("injury", 5)) out.push_back(a);
    for (const std::string& a : cat_testing::numberedNames("exited", 15)) out.push_back(a);
    for (const char* a : {"injury_still", "injury_broken_still", "run_bored_ani", "run_normal_ani", "cat_pick",
                          "bye_bye", "x_ray", "dentist_still_1", "dentist_still_mouth", "no_dentist",
                          "dentist_happy", "fever_still_1", "fever_still_2", "fever_thermomiter_1",
                          "fever_thermomiter_2", "fever_happy"})
        out.push_back(a);
    return out;
}

// Reference count 1, the caller's.
inline eng::SkeletonData* buildHospitalCat() {
    eng::SkeletonBuilder b;
    b.bone("root");
    b.slot("body", "root", "body").region("default", "body", "body", 0, 150, 240, 300);
    for (int n = 1; n <= 11; ++n) b.region("c" + std::to_string(n), "body", "body", 0, 150, 240, 300);
    for (const std::string& s : cat_testing::catSlotNames()) b.slot(s, "root");
    for (const std::string& a : hospitalAnimations()) b.animation(a, a == "bye_bye" ? kByeBye : 0.25f);
    return b.build();
}

// What the reception asked of the screens below it, "<room id> show <kind>"
// or "<room id> hide broken".
inline std::vector<std::string>& roomNotes() {
    static std::vector<std::string> notes;
    return notes;
}

// A screen whose cat the reception reaches only through PanelScreen.
template <class Room>
struct NotedRoom : Room {
    void note(const std::string& what) { roomNotes().push_back(std::to_string(roomIdOf(this->kind())) + " " + what); }
    void ShowAilmentSlots(int kind) override { note("show " + std::to_string(kind)); }
    void HideSlot() override { note("hide broken"); }
};

class HospitalFixture : public testing_support::GameFixture {
public:
    // A tap where no tool, button or piece of any hospital screen lies.
    void tapOutside() { tap(600, 700); }

protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::FileUtils::getInstance().addSearchPath(std::string(ZB_FIXTURES) + "/../../assets");
        eng::PictureSizes::getInstance().reload();
        CatActor::setSkeletonLoader([this](const std::string& json, const std::string&) {
            loaded.push_back(json);
            eng::SkeletonData* data = buildHospitalCat();
            eng::SkeletonDataHolder* holder = eng::SkeletonDataHolder::createWithData(data);
            data->release();
            return holder;
        });
        roomNotes().clear();
        // A cat with no pressing need, so the rooms' cat leaves the hint to
        // the hospital.
        auto& store = eng::UserDefault::getInstance();
        for (int n = 1; n <= 4; ++n) store.setIntegerForKey("progressStatusOfLavel" + std::to_string(n), 50);
        store.flush();
        runEmptyScene();
    }
    void TearDown() override {
        CatActor::setSkeletonLoader(nullptr);
        GameFixture::TearDown();
    }

    static eng::Node* stage() { return eng::Director::getInstance()->getRunningScene(); }

    // A room or the town map as the screen below, in the running scene.
    eng::Node* addRoom(ScreenKind kind) {
        PanelScreen* room = nullptr;
        switch (kind) {
            case ScreenKind::BathRoom: room = make<NotedRoom<BathRoom>>(); break;
            case ScreenKind::KitchenRoom: room = make<NotedRoom<KitchenRoom>>(); break;
            case ScreenKind::LivingroomView: room = make<NotedRoom<LivingroomView>>(); break;
            case ScreenKind::BedRoomView: room = make<NotedRoom<BedRoomView>>(); break;
            default: room = make<NotedRoom<LavelScreen>>(); break;
        }
        stage()->addChild(room);
        return room;
    }

    // The reception as an opener adds it: tag 5000, z 5000.
    HospitalRecepScreen* openReception(eng::Node* parent = nullptr) {
        HospitalRecepScreen* r = HospitalRecepScreen::create();
        (parent ? parent : stage())->addChild(r, kPopupZOrder, kPopupTag);
        return r;
    }
    // Past the entry (2.6 s) and the input lock.
    HospitalRecepScreen* openSettled(eng::Node* parent = nullptr) {
        HospitalRecepScreen* r = openReception(parent);
        step(frames(2.6f) + 2);
        return r;
    }
    static void giveAilment(int kind) {
        whichInjary = kind;
        IsTreatMentDone = false;
        popUpNumber = 5;
        InjuryKind::clearAllVisits();
        InjuryKind::setVisitPending(kind, true);
    }

    static eng::Vec2 world(const eng::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    void tapAt(const eng::Vec2& p) { tap(p.x, p.y); }
    // The centre of the part of the node's box that lies on the screen.
    static eng::Vec2 onScreen(const eng::Node* node) {
        const eng::Size& s = node->getContentSize();
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(s.width, s.height));
        const float x0 = std::max(0.0f, std::min(a.x, b.x)), x1 = std::min(1024.0f, std::max(a.x, b.x));
        const float y0 = std::max(0.0f, std::min(a.y, b.y)), y1 = std::min(768.0f, std::max(a.y, b.y));
        return eng::Vec2((x0 + x1) / 2, (y0 + y1) / 2);
    }
    void tapVisible(const eng::Node* node) { tapAt(onScreen(node)); }
    // A tap on the bubble's centre.
    void tapBubble(HospitalRecepScreen* r) { tapOn(r->hintBubble()); }
    // Drags the cat from its middle so that its position ends at `hallTarget`.
    void carryCatTo(HospitalRecepScreen* r, const eng::Vec2& hallTarget, int moves = 5) {
        eng::Node* cat = r->cat();
        const eng::Vec2 grab = cat->getPosition() + eng::Vec2(0, 150);
        drag(r->hall()->convertToWorldSpace(grab), r->hall()->convertToWorldSpace(hallTarget + eng::Vec2(0, 150)),
             moves);
    }

    eng::Node* treatment(HospitalRecepScreen* r) const { return r->getChildByTag(kTreatmentTag); }

    float slotAlpha(eng::SkeletonAnimation* cat, const std::string& slot) const {
        eng::Slot* s = cat->findSlot(slot);
        return s ? s->getColor().a : -1.0f;
    }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        const std::string head = "effect play ";
        for (const std::string& c : sounds())
            if (c.rfind(head, 0) == 0) out.push_back(c.substr(head.size(), c.find(" loop=", head.size()) - head.size()));
        return out;
    }
    int timesPlayed(const std::string& file) const {
        auto all = effectsPlayed();
        return int(std::count(all.begin(), all.end(), file));
    }
    int adsShown() const {
        auto all = calls();
        return int(std::count_if(all.begin(), all.end(),
                                 [](const std::string& c) { return c.find("placement-full-screen") != std::string::npos; }));
    }
    static bool pending(int kind) {
        return eng::UserDefault::getInstance().getBoolForKey(StoreKeys::isHospitalView(kind));
    }

    // Frames until the predicate holds (max + 1 when never).
    int stepUntil(const std::function<bool()>& done, int max = 1200) {
        for (int i = 1; i <= max; ++i) {
            step(1);
            if (done()) return i;
        }
        return max + 1;
    }

    std::vector<std::string> loaded;

    template <class T>
    static PanelScreen* make() {
        T* screen = new T();
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }
};

}  // namespace hospital_testing
