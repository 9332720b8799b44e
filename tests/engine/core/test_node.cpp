// The node tree: children, z order, transforms, boxes, opacity, components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

using namespace eng;

// Outside the anonymous namespace so its type name reads plainly.
class GameLayer : public Layer {
public:
    // Supplies the static create() used below. The type name reported for such a layer is expected
    // to be that of this class and not of Layer.
    CREATE_FUNC(GameLayer)
};

namespace {

class NodeTest : public testing_support::EngineFixture {};

// The caller gets no reference of its own. A node without a parent or a retain must not be used
// after the autorelease pool is drained.
Node* makeNode(const std::string& name = "") {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->getName());
    return out;
}

TEST_F(NodeTest, BadTreeEditsAreLoggedNoOps) {
    Node* parent = makeNode("parent");
    Node* other = makeNode("other");
    Node* child = makeNode("child");
    parent->addChild(child);

    // Starts the count at zero, so that messages logged earlier don't get into it.
    LogSink::getInstance().clear();
    parent->addChild(nullptr);
    other->addChild(child);          // has a parent already
    other->removeChild(child, true);  // not a child of `other`
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->runAction(nullptr), nullptr);
    // Five bad edits, one message each: a null child, a child that has a parent, a child of
    // another node, an unknown tag and a null action. The checks below show that the tree is as
    // before.
    EXPECT_EQ(LogSink::getInstance().all().size(), 5u);

    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenLookupAndRetainingSnapshot) {
    Node* parent = makeNode("parent");
    // The parent has no parent itself, so without this retain the drain below would free it.
    parent->retain();
    // The tags are 0, 1, 0, 1. Tag 1 fits both n1 and n3, and the lookup must return the earlier
    // one.
    for (int i = 0; i < 4; ++i) parent->addChild(makeNode("n" + std::to_string(i)), 0, i % 2);
    EXPECT_EQ(parent->getChildByTag(1)->getName(), "n1");  // first match in insertion order
    EXPECT_EQ(parent->getChildByName("n2")->getTag(), 0);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);

    // Removing every child while walking the snapshot keeps each one alive
    // until the walk has passed it.
    AutoreleasePool::getInstance().drain();
    std::vector<std::string> seen;
    // After the drain the children are held by the parent and by this snapshot. The name is read
    // after the removal, which works only because the snapshot has its own references and is not
    // changed by the removal.
    for (Node* c : parent->getChildren()) {
        parent->removeChild(c, true);
        seen.push_back(c->getName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"n0", "n1", "n2", "n3"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(NodeTest, RemovalsInAnyOrderKeepTheRestInInsertionOrder) {
    // Removals, additions, moves to another parent and reads mixed at
    // random, checked against a plain list after every step.
    Node* parent = makeNode("parent");
    Node* other = makeNode("other");
    parent->retain();
    other->retain();
    std::vector<std::string> model;
    // A fixed seed makes each run take the same 600 steps, so a failure can be repeated.
    uint32_t seed = 12345;
    // Returns a number from 0 to n - 1, so n must not be 0; the callers check for empty lists
    // first. The shift drops the low bits, which repeat after short periods in this kind of
    // generator. The unsigned overflow wraps by definition.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int made = 0;
    for (int step = 0; step < 600; ++step) {
        const uint32_t what = next(10);
        // Of the ten values, 0 to 3 add a node, 4 to 6 remove one, 7 moves one to the other
        // parent, 8 removes one from there and 9 changes nothing. An empty list forces an
        // addition, so there is something to pick from later.
        if (what < 4 || model.empty()) {
            const std::string name = "n" + std::to_string(made++);
            // The random z changes the draw order but must leave the insertion order alone, which
            // is what the plain list models.
            parent->addChild(makeNode(name), int(next(3)));
            model.push_back(name);
        } else if (what < 8) {
            const size_t i = next(uint32_t(model.size()));
            // The running number makes the names unique, so looking up by name finds exactly the
            // node meant by model[i].
            Node* c = parent->getChildByName(model[i]);
            ASSERT_NE(c, nullptr);
            if (what == 7) {
                // Between the two parents nobody else may hold the node, so this reference carries
                // it across the gap.
                c->retain();
                parent->removeChild(c, false);
                other->addChild(c);  // moved: its index is another list's now
                c->release();
            } else {
                // Removes through the child, whereas the move above goes through the parent; both
                // ways must leave the same list.
                c->removeFromParentAndCleanup(true);
            }
            model.erase(model.begin() + long(i));
        } else if (what == 8 && other->getChildrenCount() > 0) {
            Node* c = other->getChildrenRef().at(next(uint32_t(other->getChildrenCount())));
            other->removeChild(c, true);
        }
        ASSERT_EQ(parent->getChildrenCount(), model.size());
        // The full list and the draw order are read on some steps only, so several edits can pile
        // up before a read has to get them right.
        if (step % 7 == 0) {
            ASSERT_EQ(names(parent->getChildrenRef().raw()), model);
        }
        if (step % 11 == 0) {
            ASSERT_EQ(parent->getChildrenInDrawOrder().size(), model.size());
        }
    }
    EXPECT_EQ(names(parent->getChildren().raw()), model);
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
    other->release();
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, LocalZAndArrivalDecideDrawOrder) {
    Node* parent = makeNode();
    Node* a = makeNode("a");
    Node* b = makeNode("b");
    Node* c = makeNode("c");
    // Draw order goes by z first and by arrival second: b has 0, and a comes before c because both
    // have 1.
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    EXPECT_EQ(names(parent->getChildrenInDrawOrder()), (std::vector<std::string>{"b", "a", "c"}));

    a->setLocalZOrder(1);  // same value: no change
    EXPECT_EQ(names(parent->getChildrenInDrawOrder()), (std::vector<std::string>{"b", "a", "c"}));
    // The detour through 2 matters: b ends with the same z as a and c, but each change counts as a
    // new arrival. Setting 1 directly would be one change and give the same order.
    b->setLocalZOrder(2);
    b->setLocalZOrder(1);  // a new value gives a new arrival: now above a and c
    EXPECT_EQ(names(parent->getChildrenInDrawOrder()), (std::vector<std::string>{"a", "c", "b"}));
    // getChildren stays in insertion order.
    RefVector<Node> inserted = parent->getChildren();
    EXPECT_EQ(names(inserted.raw()), (std::vector<std::string>{"a", "b", "c"}));
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsHiddenSubtrees) {
    Scene* scene = runEmptyScene();
    std::vector<std::string> drawn;
    // Notes its name when drawn, so the list shows the order of the visit and not that of the
    // children.
    struct Drawer : Node {
        std::vector<std::string>* out = nullptr;
        void draw(Renderer&, const AffineTransform&) override { out->push_back(getName()); }
    };
    auto make = [&](const std::string& name) {
        auto* d = new Drawer();
        d->autorelease();
        d->out = &drawn;
        d->setName(name);
        return d;
    };
    Drawer* root = make("root");
    scene->addChild(root);
    root->addChild(make("front"), 1);
    root->addChild(make("back"), -1);
    Drawer* hidden = make("hidden");
    // The child below it is visible itself, yet it is left out together with its hidden parent.
    root->addChild(hidden, 0);
    hidden->addChild(make("underHidden"));
    hidden->setVisible(false);
    step(1);
    // Children with negative z come first, then the node itself, then the others. The single step
    // makes one visit, so each name appears once.
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "root", "front"}));
}

// A row gives a node's settings and one point in both systems: `world` is where `local` must land.
struct TransformCase {
    const char* name;
    Size content;
    Vec2 anchor;
    bool anchorCounts;
    Vec2 position;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST_F(NodeTest, LocalToWorldTable) {
    const float r30 = degToRad(30);
    const Vec2 p(2100, 1950);
    // Rcw(30)(p - centre) for the rotated map layer.
    const Vec2 d = p - Vec2(2000, 2000);
    // Worked out by hand instead of with the engine's own transform. Here d is (100, -50), and
    // turning it clockwise by 30 degrees gives about (61.60, -93.30); the expected point is that
    // offset added to the position.
    const Vec2 rotated(d.x * std::cos(r30) + d.y * std::sin(r30), -d.x * std::sin(r30) + d.y * std::cos(r30));
    // Scaling and turning go about the anchor even where the anchor doesn't count for the
    // position. For the first row the centre is at x = 512: 512 + (1072.04 - 512) * 0.85 =
    // 988.034. In the plain row the anchor is the origin: 10 + 2 * 1 = 12 and 20 + 3 * 1 = 23.
    const std::vector<TransformCase> cases = {
        {"layer scaled 0.85 in x, point 1072.04", {1024, 768}, {0.5f, 0.5f}, false, {0, 0}, 0.85f, 1, 0,
         {1072.04f, 100}, {988.034f, 100}},
        {"layer scaled 0.85 in x, point 693", {1024, 768}, {0.5f, 0.5f}, false, {0, 0}, 0.85f, 1, 0, {693, 0},
         {665.85f, 0}},
        {"map layer, anchor counted, turned 30 degrees", {4000, 4000}, {0.5f, 0.5f}, true, {512, -1727}, 1, 1, 30, p,
         Vec2(512, -1727) + rotated},
        {"plain node: position is the origin", {100, 50}, {0, 0}, true, {10, 20}, 2, 3, 0, {1, 1}, {12, 23}},
        {"anchor counted centres the content on the position", {100, 50}, {0.5f, 0.5f}, true, {10, 20}, 1, 1, 0,
         {50, 25}, {10, 20}},
        {"clockwise 90 degrees takes +x to -y", {0, 0}, {0, 0}, true, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"negative scale mirrors", {10, 10}, {0.5f, 0.5f}, true, {0, 0}, -1, 1, 0, {10, 5}, {-5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = makeNode();
        n->setContentSize(c.content);
        n->setAnchorPoint(c.anchor);
        // The flag in the table has the opposite sense to the setter.
        n->setIgnoreAnchorPointForPosition(!c.anchorCounts);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 2e-3);
        EXPECT_NEAR(w.y, c.world.y, 2e-3);
        // Goes back from the expected world point, so each row also checks the inverse. A row with
        // a zero scale would have none and doesn't belong in this table.
        Vec2 back = n->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 2e-3);
        EXPECT_NEAR(back.y, c.local.y, 2e-3);
    }
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, NestedTransformsArVariantsAndSingularWorld) {
    Node* outer = makeNode();
    Node* inner = makeNode();
    outer->addChild(inner);
    outer->setPosition(100, 100);
    outer->setScale(2);
    inner->setPosition(10, 0);
    inner->setContentSize(Size(20, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    Vec2 w = inner->convertToWorldSpace(Vec2(0, 0));
    EXPECT_EQ(w, Vec2(100, 90));  // (10 - 10, 0 - 5) * 2 + 100
    // The AR variants measure from the anchor instead of the lower left corner. The anchor lies at
    // the node's position, so the result is (10, 0) * 2 + 100.
    EXPECT_EQ(inner->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 100));
    EXPECT_EQ(inner->convertToNodeSpaceAR(Vec2(120, 100)), Vec2(0, 0));

    // A zero scale in x makes the world transform impossible to invert. The conversion then
    // returns a point far outside, so the hit test below gives a miss.
    outer->setScaleX(0);
    EXPECT_EQ(inner->convertToNodeSpace(Vec2(100, 100)), Vec2(-1e9f, -1e9f));
    EXPECT_FALSE(inner->getBoundingBox().containsPoint(inner->convertToNodeSpace(Vec2(100, 100))));
    AutoreleasePool::getInstance().drain();
}

// The expected box is in the parent's coordinates and upright, also for turned nodes.
struct BoxCase {
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    Rect box;
};

TEST_F(NodeTest, BoundingBoxTable) {
    // In the second row the content grows to 80 by 40 around (100, 100), so the left edge is 100 -
    // 40 = 60 and the bottom 100 - 20 = 80. The mirrored row runs from x = 100 down to 60 and must
    // be given as origin 60 with width 40, not as a negative width.
    const std::vector<BoxCase> cases = {
        {"centred sprite-like", {40, 20}, {0.5f, 0.5f}, {100, 100}, 1, 1, 0, {80, 90, 40, 20}},
        {"scaled 2 about the anchor", {40, 20}, {0.5f, 0.5f}, {100, 100}, 2, 2, 0, {60, 80, 80, 40}},
        {"mirrored keeps a positive size", {40, 20}, {0, 0}, {100, 100}, -1, 1, 0, {60, 100, 40, 20}},
        {"turned 90 swaps the sides", {40, 20}, {0.5f, 0.5f}, {0, 0}, 1, 1, 90, {-10, -20, 20, 40}},
        {"scale 0 is a point at the position", {40, 20}, {0.5f, 0.5f}, {7, 9}, 0, 0, 0, {7, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = makeNode();
        n->setContentSize(c.content);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setVisible(false);  // hidden nodes keep their box
        Rect b = n->getBoundingBox();
        EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
    }
    // The scale-0 box is hit only at its point.
    Node* n = makeNode();
    // The anchor stays at its default (0, 0) here. With scale 0 everything shrinks to the
    // position, so the anchor makes no difference.
    n->setContentSize(Size(40, 20));
    n->setPosition(7, 9);
    n->setScale(0);
    // Edges count as inside; otherwise a box without any size could not contain even its own
    // point.
    EXPECT_TRUE(n->getBoundingBox().containsPoint(Vec2(7, 9)));
    EXPECT_FALSE(n->getBoundingBox().containsPoint(Vec2(7.5f, 9)));
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, DefaultsOfScenesAndLayers) {
    Scene* scene = Scene::create();
    Layer* layer = GameLayer::create();
    LayerColor* color = LayerColor::create(Color4B(28, 27, 31, 255));
    LayerColor* sized = LayerColor::create(Color4B(1, 2, 3, 4), 50, 60);
    Node* plain = Node::create();
    // These three fill the design size and have a centred anchor that is ignored for the position.
    // If it counted, their boxes would start at (-512, -384) and not at the origin.
    for (Node* n : std::vector<Node*>{scene, layer, color}) {
        EXPECT_EQ(n->getContentSize(), Size(1024, 768));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 1024, 768));
    }
    EXPECT_EQ(sized->getContentSize(), Size(50, 60));
    // The colour is split up: the first three parts become the node's colour and the fourth its
    // opacity.
    EXPECT_EQ(sized->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(sized->getOpacity(), 4);
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(plain->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    EXPECT_EQ(plain->getTag(), -1);

    EXPECT_EQ(layer->getTypeName(), "GameLayer");
    EXPECT_EQ(color->getTypeName(), "LayerColor");
    EXPECT_EQ(scene->getTypeName(), "Scene");

    // The scene at the root, also through a scene used as a plain child.
    Scene* inner = Scene::create();
    scene->addChild(layer);
    layer->addChild(inner);
    inner->addChild(plain);
    // The search goes up to the root and does not stop at the nearest scene, or `inner` would be
    // the answer.
    EXPECT_EQ(plain->getScene(), scene);
    // A node without a parent has a root that is no scene, so the result is null.
    EXPECT_EQ(Node::create()->getScene(), nullptr);
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, ColourAndGradientLayersFillTheirContent) {
    Scene* scene = runEmptyScene();
    LayerColor* flat = LayerColor::create(Color4B(28, 27, 31, 200), 100, 50);
    flat->setPosition(10, 20);
    LayerGradient* sky = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    scene->addChild(flat);
    scene->addChild(sky);
    step(1);
    // A reference to the renderer's own list, so all checks are made before another frame is
    // stepped.
    const auto& cmds = Director::getInstance()->getRenderer().getCommands();
    // One command per layer, in the order they were added. The empty scene adds none of its own.
    ASSERT_EQ(cmds.size(), 2u);
    const auto& f = cmds[0].vertices;
    ASSERT_EQ(f.size(), 4u);
    // The corners run bottom-left, bottom-right, top-left, top-right. Index 3 is therefore the far
    // corner: (10 + 100, 20 + 50).
    EXPECT_EQ(f[0].pos, Vec2(10, 20));
    EXPECT_EQ(f[3].pos, Vec2(110, 70));
    EXPECT_EQ(f[0].color, Color4B(28, 27, 31, 200));

    // Default direction: start colour along the top, end colour along the bottom.
    const auto& g = cmds[1].vertices;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[2].color, Color4B(255, 0, 0, 255));  // top-left
    EXPECT_EQ(g[3].color, Color4B(255, 0, 0, 255));  // top-right
    EXPECT_EQ(g[0].color, Color4B(0, 0, 255, 255));  // bottom-left
    EXPECT_EQ(g[1].color, Color4B(0, 0, 255, 255));
}

TEST_F(NodeTest, OpacityCascadesThroughCascadingParents) {
    Node* root = makeNode();
    Node* mid = makeNode();
    Node* leaf = makeNode();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(255);
    leaf->setOpacity(200);
    EXPECT_EQ(leaf->getOpacity(), 200);  // own value reads back
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    // Own value times the parent's displayed value, divided by 255 in whole numbers: 200 * 128 /
    // 255 = 100. The middle node is opaque itself and just passes the 128 on.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200 * 128 / 255);
    // Cuts the chain below this node, so the leaf is back at its own 200, although the root above
    // is still at 128.
    mid->setCascadeOpacityEnabled(false);  // like a sprite: its children keep theirs
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);

    // Colour cascades only from parents that ask for it.
    mid->setColor(Color3B(255, 0, 128));
    leaf->setColor(Color3B(100, 100, 100));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(100, 100, 100));
    mid->setCascadeColorEnabled(true);
    // Each channel is multiplied like the opacity: 100 * 255 / 255 = 100, 100 * 0 / 255 = 0 and
    // 100 * 128 / 255 = 50, rounded down. Switching the cascade on takes effect at once for
    // children that are already attached.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(100, 0, 50));
    AutoreleasePool::getInstance().drain();
}

TEST_F(NodeTest, ComponentsUpdateInAttachOrderThroughTheBaseUpdate) {
    Scene* scene = runEmptyScene();
    std::vector<std::string> order;
    struct Probe : Component {
        std::vector<std::string>* out = nullptr;
        std::vector<std::string> events;
        void update(float) override { out->push_back(getName()); }
        // Reads the owner inside the callback, which shows that it is set before onAdd is called.
        void onAdd() override { events.push_back("add:" + std::string(getOwner() ? "owner" : "none")); }
        void onRemove() override { events.push_back("remove"); }
    };
    Node* owner = makeNode();
    scene->addChild(owner);
    // Components are driven by their node's update, so the node has to be scheduled for them to
    // run.
    owner->scheduleUpdate();
    std::vector<Probe*> probes;
    for (const char* name : {"Collision", "Second"}) {
        auto* p = new Probe();
        p->autorelease();
        p->setName(name);
        p->out = &order;
        EXPECT_TRUE(owner->addComponent(p));
        probes.push_back(p);
    }
    // A refused component is left as it was. The event list checked below has one "add" entry, so
    // onAdd was not called again.
    EXPECT_FALSE(owner->addComponent(probes[0]));  // already owned
    EXPECT_EQ(probes[0]->getOwner(), owner);
    EXPECT_EQ(owner->getComponent("Collision"), probes[0]);
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"Collision", "Second"}));

    // Removal ends the owner's hold on the component, and the checks below still read it.
    probes[0]->retain();
    EXPECT_TRUE(owner->removeComponent("Collision"));
    EXPECT_EQ(probes[0]->getOwner(), nullptr);
    EXPECT_EQ(probes[0]->events, (std::vector<std::string>{"add:owner", "remove"}));
    probes[0]->release();
    // The name is gone after the first removal, so the second finds nothing and reports false.
    EXPECT_FALSE(owner->removeComponent("Collision"));
}

}  // namespace
