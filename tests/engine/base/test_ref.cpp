// Reference counts, the autorelease pool, the retaining containers and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefMap.h"
#include "engine/base/RefVector.h"

using namespace eng;

namespace {

// Notes its destruction in a shared list.
class Tracked : public Ref {
public:
    // The list is borrowed and written to by the destructor, so it must outlive the object. The
    // tests declare it first for that reason.
    Tracked(std::string name, std::vector<std::string>* dead) : _name(std::move(name)), _dead(dead) {}
    ~Tracked() override { _dead->push_back(_name); }

private:
    std::string _name;
    std::vector<std::string>* _dead;
};

TEST(Ref, CountsAndThePoolDrain) {
    std::vector<std::string> dead;
    // A new object starts with one reference, owned by whoever created it.
    auto* a = new Tracked("a", &dead);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->retain();
    a->release();
    EXPECT_TRUE(dead.empty());

    // This hands the creator's reference to the pool. No release may follow it, because the drain
    // gives up that same reference.
    a->autorelease();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(a));
    auto* kept = new Tracked("kept", &dead);
    kept->autorelease();
    // The count is now 2. The drain takes the pool's share and leaves 1 for this caller to
    // release.
    kept->retain();  // a caller keeping it past the frame
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(dead, (std::vector<std::string>{"a"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(dead, (std::vector<std::string>{"a", "kept"}));
}

TEST(Ref, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    std::vector<std::string> dead;
    // Puts another object into the pool from its destructor, so the pool grows while it is being
    // drained.
    struct Chain : Ref {
        Ref* next;
        explicit Chain(Ref* n) : next(n) {}
        ~Chain() override { next->autorelease(); }
    };
    auto* tail = new Tracked("tail", &dead);
    (new Chain(tail))->autorelease();
    // The drain destroys the chain, whose destructor queues the tail. The tail must survive this
    // drain and go in the second one.
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(dead.empty());
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(dead, (std::vector<std::string>{"tail"}));
}

TEST(Ref, RefVectorRetainsWhileHeld) {
    std::vector<std::string> dead;
    auto* a = new Tracked("a", &dead);
    auto* b = new Tracked("b", &dead);
    {
        RefVector<Tracked> v;
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(nullptr);  // ignored
        EXPECT_EQ(v.size(), 2u);
        // Each object had two references, the creator's and the vector's. Dropping the creator's
        // leaves the vector as the only owner.
        a->release();
        b->release();
        EXPECT_TRUE(dead.empty());
        {
            RefVector<Tracked> copy = v;  // retains every element
            v.clear();
            EXPECT_TRUE(dead.empty());
            EXPECT_EQ(copy.getIndex(b), 1);
            copy.eraseObject(a);
            EXPECT_EQ(dead, (std::vector<std::string>{"a"}));
            // `copy` holds only b by now. The assignment retains b for `v`, so b outlives the
            // inner scope and dies when `v` does.
            v = copy;
        }
        EXPECT_EQ(dead, (std::vector<std::string>{"a"}));
    }
    EXPECT_EQ(dead, (std::vector<std::string>{"a", "b"}));
}

TEST(Ref, RefMapReleasesTheOldValueOnOverwrite) {
    std::vector<std::string> dead;
    RefMap<std::string, Tracked> m;
    auto* first = new Tracked("first", &dead);
    auto* second = new Tracked("second", &dead);
    m.insert("k", first);
    // Only the map's reference is left, so overwriting the key destroys the first object.
    first->release();
    m.insert("k", second);
    second->release();
    EXPECT_EQ(dead, (std::vector<std::string>{"first"}));
    EXPECT_EQ(m.at("k"), second);
    EXPECT_EQ(m.at("missing"), nullptr);
    // The map holds the last reference here. Releasing the old value before retaining the new one
    // would destroy the object being inserted.
    m.insert("k", second);  // the same value again keeps it alive
    EXPECT_EQ(dead, (std::vector<std::string>{"first"}));
    m.erase("k");
    EXPECT_EQ(dead, (std::vector<std::string>{"first", "second"}));
}

TEST(Log, FormatsGoToTheSinkAndNamesStayLiteral) {
    auto& sink = LogSink::getInstance();
    sink.setEchoToStderr(false);
    // The sink is shared by the process, and the indexes below count from an empty log.
    sink.clear();
    log("loaded %d of %s", 3, "pics");
    // The text holds percent signs, which a format function would read as conversions.
    logText("formula_eat_-50%_100%.mp3");
    platformLog("main", "%s", "started");
    ENG_ASSERT(1 + 1 == 2, "never shown");
    // A failed assertion logs and lets the test go on. The passing one above adds no line, so this
    // message lands at index 3 and its source file at index 4.
    ENG_ASSERT(false, "bad frame 100%");
    auto lines = sink.take();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "loaded 3 of pics");
    EXPECT_EQ(lines[1], "formula_eat_-50%_100%.mp3");
    EXPECT_EQ(lines[2], "main: started");
    EXPECT_EQ(lines[3], "Assert failed: bad frame 100%");
    EXPECT_NE(lines[4].find("test_ref.cpp"), std::string::npos);
    EXPECT_TRUE(sink.take().empty());  // take forgets
    EXPECT_TRUE(sink.contains("pics"));  // all() keeps
    sink.setEchoToStderr(true);
}

}  // namespace
