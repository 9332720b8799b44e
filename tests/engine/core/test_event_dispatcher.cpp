/*
 * Sends touches, keys and custom events through the Director's EventDispatcher and checks which
 * listeners are called, in what order and with which claims. Listeners built by the fixture append
 * short tokens to one shared list; a test sends its events and then reads the list as a single
 * string, which also empties it for the next check. Priority, claiming and switching the
 * dispatcher off are tables of cases, each run by one test body, while the other tests script
 * removal, pausing and host input themselves. A listener has to be registered on a node that is on
 * stage, or with a fixed priority, before the touch is sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

using namespace eng;
using Code = EventTouch::EventCode;

namespace {

// The helpers and the token list are public because the lambdas in the case tables are not members
// and reach them through an EventsTest reference.
class EventsTest : public testing_support::EngineFixture {
protected:
    // The base set-up has to run before a scene can be started. The scene is held as a plain
    // pointer without a retain, so it is good only while the scene stays alive elsewhere.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }

public:
    EventDispatcher* ed() { return Director::getInstance()->getEventDispatcher(); }

    // Nothing here retains the node: the parent keeps it alive, and the returned pointer must not
    // outlive that.
    Node* node(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener that writes "<name><phase>" (b, m, e, c) to `got`.
    EventListenerTouchOneByOne* listen(Node* n, const std::string& name, bool claim = false, bool swallow = false) {
        // With a null node the listener comes back unregistered, so the caller can give it a fixed
        // priority instead. A test may also replace a handler afterwards; the new one then has to
        // write its own token.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are copied because the handler runs long after this call has
        // returned. The returned bool is the claim: true asks for the rest of this touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) { got.push_back(name + "b"); return claim; };
        l->onTouchMoved = [this, name](Touch*, Event*) { got.push_back(name + "m"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { got.push_back(name + "e"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { got.push_back(name + "c"); };
        if (n) ed()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }

    // The position hardly matters in most tests: the nodes have no content size and their
    // listeners are called all the same, so any hit test is left to the handler.
    void touch(Code code, int id = 0, Vec2 p = Vec2(10, 10)) { ed()->dispatchTouchAt(code, id, p); }
    void fullTouch(int id = 0) {
        touch(Code::BEGAN, id);
        touch(Code::MOVED, id);
        touch(Code::ENDED, id);
    }
    // Reading is one-shot. With got = {"Bb", "Ab"} the first call gives "Bb Ab" and a second one
    // gives "", so two checks in a row don't see the same tokens.
    std::string joined() {
        std::string s;
        for (auto& g : got) s += (s.empty() ? "" : " ") + g;
        got.clear();
        return s;
    }

    Scene* scene = nullptr;
    std::vector<std::string> got;
};

// The table is filled before any fixture exists, so a case can't hold nodes. It holds a function
// that builds them once the test body passes in the fixture and its scene.
struct OrderCase {
    const char* name;
    std::function<void(EventsTest&, Scene*)> build;
    const char* expected;
};

class PriorityTest : public EventsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PriorityTest, BeganReachesListenersInReverseDrawingOrder) {
    // The listeners in these cases neither claim nor swallow, so one touch-down runs through all
    // of them and the token list shows the complete order.
    GetParam().build(*this, scene);
    touch(Code::BEGAN);
    EXPECT_EQ(joined(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PriorityTest,
    ::testing::Values(
        OrderCase{"later_sibling_first",
                  [](EventsTest& t, Scene* s) {
                      // With equal z the later sibling is drawn on top, and what is on top hears
                      // the touch first.
                      t.listen(t.node(s), "A");
                      t.listen(t.node(s), "B");
                  },
                  "Bb Ab"},
        OrderCase{"higher_z_first",
                  [](EventsTest& t, Scene* s) {
                      // A has the higher z and so beats B, although B was added later.
                      t.listen(t.node(s, 1), "A");
                      t.listen(t.node(s, 0), "B");
                  },
                  "Ab Bb"},
        OrderCase{"negative_z_child_under_parent",
                  [](EventsTest& t, Scene* s) {
                      Node* p = t.node(s);
                      t.listen(p, "P");
                      // A child with negative z is drawn before its parent and one with z 0 after
                      // it. From top to bottom that is O, P, U.
                      t.listen(t.node(p, -1), "U");
                      t.listen(t.node(p, 0), "O");
                  },
                  "Ob Pb Ub"},
        OrderCase{"same_node_registration_order",
                  [](EventsTest& t, Scene* s) {
                      // Listeners on one node have no drawing order between them, so they run as
                      // registered and not reversed.
                      Node* n = t.node(s);
                      t.listen(n, "1");
                      t.listen(n, "2");
                      t.listen(n, "3");
                  },
                  "1b 2b 3b"},
        OrderCase{"panel_over_deep_room",
                  [](EventsTest& t, Scene* s) {
                      Node* room = t.node(s);
                      t.listen(room, "room");
                      // The z values 50 and 9 count only among siblings. The whole room subtree is
                      // drawn before the panel, so the deep node still comes after both the button
                      // and the panel.
                      t.listen(t.node(t.node(t.node(room), 50), 9), "deep");
                      Node* panel = t.node(s);
                      t.listen(panel, "panel");
                      t.listen(t.node(panel), "button");
                  },
                  "buttonb panelb deepb roomb"},
        OrderCase{"global_z_resorts",
                  [](EventsTest& t, Scene* s) {
                      Node* a = t.node(s);
                      // Global z outranks tree order: A is the oldest sibling but goes first with
                      // 1. B and C keep the same default and fall back to reversed drawing order,
                      // C before B.
                      a->setGlobalZOrder(1);
                      t.listen(a, "A");
                      t.listen(t.node(s), "B");
                      t.listen(t.node(s), "C");
                  },
                  "Ab Cb Bb"},
        OrderCase{"invisible_nodes_keep_their_place",
                  [](EventsTest& t, Scene* s) {
                      t.listen(t.node(s), "A");
                      Node* b = t.node(s);
                      // Visibility is not consulted for dispatch. A hidden node still hears the
                      // touch, and at its usual place.
                      b->setVisible(false);
                      t.listen(b, "B");
                  },
                  "Bb Ab"},
        OrderCase{"fixed_priorities_around_the_scene_graph",
                  [](EventsTest& t, Scene* s) {
                      // Fixed priorities run in ascending order, with scene graph listeners
                      // standing between the negative and the positive ones: -10, -5, graph, 5.
                      // Registration order plays no part here.
                      t.ed()->addEventListenerWithFixedPriority(t.listen(nullptr, "late"), 5);
                      t.ed()->addEventListenerWithFixedPriority(t.listen(nullptr, "early"), -5);
                      t.ed()->addEventListenerWithFixedPriority(t.listen(nullptr, "earliest"), -10);
                      t.listen(t.node(s), "graph");
                  },
                  "earliestb earlyb graphb lateb"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// One case sets what the upper listener T and the lower listener B answer to touch-down.
struct ClaimCase {
    const char* name;
    bool topClaims, topSwallows, bottomClaims;
    const char* expected;  // for began, moved, ended
};

class ClaimTest : public EventsTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, OnlyClaimersHearTheRestAndSwallowersStopIt) {
    const ClaimCase& c = GetParam();
    // B is added first, so T lies above it and decides first.
    listen(node(scene), "B", c.bottomClaims, false);
    listen(node(scene), "T", c.topClaims, c.topSwallows);
    fullTouch();
    EXPECT_EQ(joined(), c.expected);
}

// Swallowing takes effect only together with a claim. In "swallower_keeps_it" B does not even hear
// the touch-down; in "refusing_swallower_passes_it_on" T returns false, so B hears it, claims it
// and gets the move and the end alone.
INSTANTIATE_TEST_SUITE_P(
    Events, ClaimTest,
    ::testing::Values(ClaimCase{"swallower_keeps_it", true, true, true, "Tb Tm Te"},
                      ClaimCase{"both_claim_without_swallowing", true, false, true, "Tb Bb Tm Bm Te Be"},
                      ClaimCase{"refusing_swallower_passes_it_on", false, true, true, "Tb Bb Bm Be"},
                      ClaimCase{"only_top_claims", true, false, false, "Tb Bb Tm Te"},
                      ClaimCase{"nobody_claims", false, false, false, "Tb Bb"}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

TEST_F(EventsTest, PausedListenersGetNothingAlsoForTouchesBegunWhilePaused) {
    Node* n = node(scene);
    listen(n, "N", true);
    // The touch-down falls into the pause, so nobody claims touch 0. After resuming, its move and
    // end find no claimer.
    n->pause();
    touch(Code::BEGAN);
    n->resume();
    touch(Code::MOVED);
    touch(Code::ENDED);
    EXPECT_EQ(joined(), "");

    // Claimed, then paused: the end does not come, not even after resuming.
    touch(Code::BEGAN);
    n->pause();
    touch(Code::MOVED);
    n->resume();
    touch(Code::ENDED);
    EXPECT_EQ(joined(), "Nb");

    // The same id 0 is used again, which shows that the lost claim leaves nothing behind to block
    // a new touch.
    fullTouch();
    EXPECT_EQ(joined(), "Nb Nm Ne");
}

TEST_F(EventsTest, NodesOffStageOrNeverAddedGetNothing) {
    Node* loose = Node::create();
    listen(loose, "L", true);
    Node* n = node(scene);
    listen(n, "N", true);
    // The retain keeps the node alive after the scene lets go, so the silence below comes from
    // being off stage and not from destruction. The release at the end pairs with it.
    n->retain();
    n->removeFromParentAndCleanup(false);
    fullTouch();
    EXPECT_EQ(joined(), "");
    n->release();
}

TEST_F(EventsTest, ListenerOrNodeRemovedDuringDispatchIsSkippedAndLosesClaims) {
    Node* bottom = node(scene);
    listen(bottom, "B", true);
    Node* top = node(scene);
    auto* l = listen(top, "T", true);
    // This replaces the handler from listen. B lies below T and would be next in the same
    // dispatch, but its node is gone by then, so "Bb" must not appear.
    l->onTouchBegan = [&](Touch*, Event*) {
        got.push_back("Tb");
        bottom->removeFromParent();  // released to 0 here
        return true;
    };
    touch(Code::BEGAN);
    EXPECT_EQ(joined(), "Tb");

    // A listener that removes itself while claiming keeps no claim.
    auto* self = listen(node(scene), "S", true);
    // S lies above T and does not swallow, so T hears touch 1 as well. Removal outweighs the
    // returned true: there is no "Sm" or "Se", while T keeps its claim and gets the rest.
    self->onTouchBegan = [&, self](Touch*, Event*) {
        got.push_back("Sb");
        ed()->removeEventListener(self);
        return true;
    };
    // Each part uses its own touch id. Touch 0 was never ended, and its claim must not mix with
    // the ones checked here.
    touch(Code::BEGAN, 1);
    touch(Code::MOVED, 1);
    touch(Code::ENDED, 1);
    EXPECT_EQ(joined(), "Sb Tb Tm Te");

    // A swallowing popup that closes itself on touch-down still takes that touch.
    auto* popup = listen(node(scene), "P", true, true);
    // The returned true still swallows although the listener is already removed, so T below never
    // hears touch 2. Its end then has no claimer at all, which leaves "Pb" as the only token.
    popup->onTouchBegan = [&, popup](Touch*, Event*) {
        got.push_back("Pb");
        ed()->removeEventListener(popup);
        return true;
    };
    touch(Code::BEGAN, 2);
    touch(Code::ENDED, 2);
    EXPECT_EQ(joined(), "Pb");
}

TEST_F(EventsTest, NodeReleasedInItsOwnCallbackStaysValidUntilItReturns) {
    Node* n = node(scene);
    auto* l = listen(n, "N", true);
    // The removal drops the parent's reference while the handler is still running, and the next
    // line reads the node. The handler claims the touch, but the removed node gets no end, or "Ne"
    // would follow.
    l->onTouchBegan = [&, n](Touch*, Event*) {
        n->removeFromParent();
        got.push_back(n->isRunning() ? "running" : "stopped");  // still a live object
        return true;
    };
    touch(Code::BEGAN);
    touch(Code::ENDED);
    EXPECT_EQ(joined(), "stopped");
}

// The script runs with one claiming listener N in place, so "Nb" without "Ne" in the expected text
// means that the claim was lost.
struct SwitchCase {
    const char* name;
    std::function<void(EventsTest&)> script;
    const char* expected;
};

class SwitchTest : public EventsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, DisabledDispatcherDropsTouchesAndClaims) {
    listen(node(scene), "N", true);
    GetParam().script(*this);
    EXPECT_EQ(joined(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SwitchTest,
    ::testing::Values(
        SwitchCase{"begun_while_off_stays_unclaimed",
                   [](EventsTest& t) {
                       // Switching on again does not catch up: the touch-down was dropped, so no
                       // claim exists for the later move and end.
                       t.ed()->setEnabled(false);
                       t.touch(Code::BEGAN);
                       t.ed()->setEnabled(true);
                       t.touch(Code::MOVED);
                       t.touch(Code::ENDED);
                   },
                   ""},
        SwitchCase{"ending_while_off_gets_no_end",
                   [](EventsTest& t) {
                       t.touch(Code::BEGAN);
                       t.ed()->setEnabled(false);
                       t.touch(Code::ENDED);
                       t.ed()->setEnabled(true);
                   },
                   "Nb"},
        SwitchCase{"claims_cleared_by_switching_off",
                   [](EventsTest& t) {
                       t.touch(Code::BEGAN);
                       // Switching off is enough to drop the claim, even when no event is sent in
                       // between.
                       t.ed()->setEnabled(false);
                       t.ed()->setEnabled(true);
                       t.touch(Code::MOVED);
                       t.touch(Code::ENDED);
                   },
                   "Nb"},
        SwitchCase{"next_touch_after_switching_on_works",
                   [](EventsTest& t) {
                       t.ed()->setEnabled(false);
                       t.ed()->setEnabled(true);
                       t.fullTouch(3);
                   },
                   "Nb Nm Ne"},
        SwitchCase{"custom_events_pass_keys_do_not",
                   [](EventsTest& t) {
                       // User data travels as an untyped pointer, so sender and listener have to
                       // agree on its type. Here both treat it as a C string.
                       t.ed()->addCustomEventListener("ping", [&t](EventCustom* e) {
                           t.got.push_back(std::string("ping:") + static_cast<const char*>(e->getUserData()));
                       });
                       auto* k = EventListenerKeyboard::create();
                       k->onKeyPressed = [&t](EventKeyboard::KeyCode, Event*) { t.got.push_back("key"); };
                       // The listener sits on the running scene, so the missing "key" is due to
                       // the disabled dispatcher and not to a node off stage.
                       t.ed()->addEventListenerWithSceneGraphPriority(k, t.scene);
                       t.ed()->setEnabled(false);
                       static const char data[] = "x";
                       // The const_cast serves only the parameter type; the listener reads the
                       // text and doesn't write to it.
                       t.ed()->dispatchCustomEvent("ping", const_cast<char*>(data));
                       t.ed()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
                   },
                   "ping:x"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(EventsTest, AllAtOnceGetsOnlyTouchesNoSwallowerTook) {
    std::vector<std::string> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Builds one handler per phase. The phase letter is put before the touch id, so touch 2 gives
    // "b2", "m2" and "e2".
    auto record = [&](const char* phase) {
        return [&seen, phase](const std::vector<Touch*>& ts, Event*) {
            for (Touch* t : ts) seen.push_back(phase + std::to_string(t->getID()));
        };
    };
    all->onTouchesBegan = record("b");
    all->onTouchesMoved = record("m");
    all->onTouchesEnded = record("e");
    ed()->addEventListenerWithSceneGraphPriority(all, node(scene));

    // Swallows touches on the left half only; a non-swallowing claimer on top.
    Node* left = node(scene);
    auto* sw = listen(left, "S", true, true);
    // Replaces the plain claiming handler, so the answer now depends on the position: x = 100 is
    // claimed and swallowed, x = 900 is refused and goes on.
    sw->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 512; };
    // K claims both touches or would, but doesn't swallow. Claiming alone must not take a touch
    // away from the all-at-once listener.
    listen(node(scene), "K", true, false);

    // The two touches overlap and end in the opposite order, so the claims have to be kept per id.
    // Touch 1 was swallowed at its start, and its move and end are withheld too.
    touch(Code::BEGAN, 1, Vec2(100, 100));
    touch(Code::BEGAN, 2, Vec2(900, 100));
    touch(Code::MOVED, 1, Vec2(110, 100));
    touch(Code::MOVED, 2, Vec2(910, 100));
    touch(Code::ENDED, 2, Vec2(910, 100));
    touch(Code::ENDED, 1, Vec2(110, 100));
    EXPECT_EQ(seen, (std::vector<std::string>{"b2", "m2", "e2"}));
}

TEST_F(EventsTest, HostTouchesCarryGlAndViewLocations) {
    Node* n = node(scene);
    std::vector<Vec2> at;
    auto* l = listen(n, "N", true);
    l->onTouchBegan = [&](Touch* t, Event*) {
        at.push_back(t->getLocation());
        at.push_back(t->getLocationInView());
        return true;
    };
    // Adds three entries to the two from touch-down. The size of 5 checked below thus also proves
    // that each handler ran exactly once.
    l->onTouchMoved = [&](Touch* t, Event*) {
        at.push_back(t->getPreviousLocation());
        at.push_back(t->getDelta());
        at.push_back(t->getStartLocation());
    };
    touchDown(100, 200, 7);
    step();
    touchMove(130, 150, 7);
    step();
    touchUp(130, 150, 7);
    step();
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[0], Vec2(100, 200));
    // The view is 768 high with y pointing down: 768 - 200 = 568.
    EXPECT_EQ(at[1], Vec2(100, 568));  // y down in the view
    EXPECT_EQ(at[2], Vec2(100, 200));
    // The delta is the current minus the previous location: (130 - 100, 150 - 200).
    EXPECT_EQ(at[3], Vec2(30, -50));
    EXPECT_EQ(at[4], Vec2(100, 200));
    EXPECT_EQ(ed()->getActiveTouchCount(), 0u);
}

TEST_F(EventsTest, TouchBuiltByCodeKeepsStartAndPrevious) {
    Touch t;
    // Takes view coordinates, so y is flipped: 700 becomes 768 - 700 = 68 and 690 becomes 78. The
    // first call sets both start and previous; the second moves only the current point and leaves
    // the first one as previous.
    t.setTouchInfo(4, 10, 700);
    t.setTouchInfo(4, 20, 690);
    EXPECT_EQ(t.getID(), 4);
    EXPECT_EQ(t.getStartLocation(), Vec2(10, 68));
    EXPECT_EQ(t.getPreviousLocation(), Vec2(10, 68));
    EXPECT_EQ(t.getLocation(), Vec2(20, 78));
}

TEST_F(EventsTest, EscapeAndBackspaceArriveAsBack) {
    std::vector<int> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](EventKeyboard::KeyCode c, Event*) { keys.push_back(int(c)); };
    // Releases are stored as negative codes, so one list shows both the kind and the order of the
    // events.
    k->onKeyReleased = [&](EventKeyboard::KeyCode c, Event*) { keys.push_back(-int(c)); };
    ed()->addEventListenerWithSceneGraphPriority(k, node(scene));
    // All inputs are queued before the single step below, which must deliver them in the order
    // they were queued.
    for (auto code : {EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACKSPACE,
                      EventKeyboard::KeyCode::KEY_A}) {
        HostInput in;
        in.kind = HostInput::Kind::KeyPressed;
        in.keyCode = int(code);
        Director::getInstance()->queueInput(in);
    }
    HostInput up;
    up.kind = HostInput::Kind::KeyReleased;
    up.keyCode = int(EventKeyboard::KeyCode::KEY_ESCAPE);
    Director::getInstance()->queueInput(up);
    step();
    const int back = int(EventKeyboard::KeyCode::KEY_BACK);
    // Escape and Backspace both arrive as KEY_BACK, for the release as well, while KEY_A passes
    // unchanged.
    EXPECT_EQ(keys, (std::vector<int>{back, back, int(EventKeyboard::KeyCode::KEY_A), -back}));
}

TEST_F(EventsTest, SortedListenersSkipPausedNodesForOtherModules) {
    auto make = [&](Node* n) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
        ed()->addEventListenerWithSceneGraphPriority(k, n);
        return k;
    };
    Node* a = node(scene);
    Node* b = node(scene);
    auto* la = make(a);
    auto* lb = make(b);
    // Keyboard listeners follow the same rule as touches: b was added later, lies on top and comes
    // first.
    EXPECT_EQ(ed()->getSortedListeners(EventListener::Type::KEYBOARD), (std::vector<EventListener*>{lb, la}));
    // Pausing hides lb from the result without unregistering it.
    b->pause();
    EXPECT_EQ(ed()->getSortedListeners(EventListener::Type::KEYBOARD), (std::vector<EventListener*>{la}));
    // Disabling the listener itself has the same effect as pausing its node. With b still paused,
    // nothing is left.
    la->setEnabled(false);
    EXPECT_TRUE(ed()->getSortedListeners(EventListener::Type::KEYBOARD).empty());
}

}  // namespace
