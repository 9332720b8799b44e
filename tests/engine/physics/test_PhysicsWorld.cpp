/*
 * Runs real scenes frame by frame and checks how nodes, bodies and contact listeners affect one
 * another. A test attaches bodies to nodes, registers listeners that log contacts and vote on the
 * response, then steps and compares positions and logs. Within a frame, a node moved by code first
 * moves its body, the world is simulated, and the result goes back to the node. Table-driven tests
 * reuse one scene and world for all their cases, so each case has to take away its nodes and
 * listeners before the next begins. The last test calls the moment and area functions directly,
 * without a scene.
 */
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

namespace {

// These tags end up in the contact log, where a mover touching a target reads "1-2".
constexpr int kMover = 1;
constexpr int kTarget = 2;

class PhysicsWorldTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::createWithPhysics());
        ASSERT_NE(scene, nullptr);
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
    }

    // The body is complete and the node placed before addChild, so both join the running scene at
    // their starting position.
    Node* addBody(Node* parent, PhysicsBody* body, Vec2 position, int tag) {
        Node* node = Node::create();
        node->setPosition(position);
        body->setTag(tag);
        node->setPhysicsBody(body);
        parent->addChild(node);
        return node;
    }

    // Records the tags of every pair it hears; the answer decides the response.
    EventListenerPhysicsContact* listen(Node* on, std::vector<std::string>* log, bool answer = true) {
        auto* listener = EventListenerPhysicsContact::create();
        // The log is captured as a bare pointer, so the vector must outlive the listener or the
        // listener must be removed first.
        listener->onContactBegin = [log, answer](PhysicsContact& c) {
            int a = c.getShapeA()->getBody()->getTag(), b = c.getShapeB()->getBody()->getTag();
            // Which body is shape A is not fixed, so the smaller tag is written first to give one
            // spelling for each pair.
            log->push_back(std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
            return answer;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, on);
        return listener;
    }

    // A ball moving right at 300 pt/s towards a static wall 100 points away.
    struct Approach {
        Node* ball;
        Node* wall;
    };
    // The wall's left face is at x = 180, so a ball of radius 10 touches it with its centre at
    // 170, about 14 frames in. A ball that passes is at x = 400 after 60 frames.
    Approach approach() {
        Node* ball = addBody(scene, PhysicsBody::createCircle(10), Vec2(100, 300), kMover);
        ball->getPhysicsBody()->setVelocity(Vec2(300, 0));
        PhysicsBody* wallBody = PhysicsBody::createBox(Size(40, 200));
        wallBody->setDynamic(false);
        Node* wall = addBody(scene, wallBody, Vec2(200, 300), kTarget);
        return {ball, wall};
    }
    // After a second the ball either bounced off the wall or went through it.
    static bool bounced(const Approach& a) { return a.ball->getPositionX() < 180; }
    // Between 180 and 350 neither helper holds, so a ball stuck inside the wall fails both
    // expectations instead of counting as one of the outcomes.
    static bool passed(const Approach& a) { return a.ball->getPositionX() > 350; }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsWorldTest, BitmasksAndGroupsDecideResponseAndNotification) {
    struct Side {
        uint32_t category, collision, test;
        int group;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool collide, notify;
    };
    const uint32_t ALL = 0xFFFFFFFF;
    // Masks need agreement from both sides: each body's collision mask must share a bit with the
    // other's category, and likewise for the test masks. In "one-sided collision", 1 & 2 is 0 one
    // way and 1 & 1 is 1 the other, so nothing collides. An equal non-zero group overrides the
    // collision masks, positive forcing a response and negative preventing it, while notification
    // still follows the test masks.
    const Case cases[] = {
        {"defaults", {ALL, ALL, 0, 0}, {ALL, ALL, 0, 0}, true, false},
        {"both test", {ALL, ALL, 1, 0}, {ALL, ALL, 1, 0}, true, true},
        {"one-sided test", {ALL, ALL, 1, 0}, {ALL, ALL, 0, 0}, true, false},
        {"collision 0 still notifies", {ALL, 0, 1, 0}, {ALL, ALL, 1, 0}, false, true},
        {"test needs the other's category", {2, ALL, 1, 0}, {2, ALL, 1, 0}, true, false},
        {"one-sided collision", {1, 1, 0, 0}, {2, 1, 0, 0}, false, false},
        {"mask pair like tile and cat", {ALL, 1, 1, 0}, {ALL, 2, 1, 0}, true, true},
        {"positive group beats masks", {ALL, 0, 1, 3}, {ALL, 0, 1, 3}, true, true},
        {"negative group never collides", {ALL, ALL, 1, -1}, {ALL, ALL, 1, -1}, false, true},
        {"different groups use masks", {ALL, 0, 0, 1}, {ALL, ALL, 0, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Approach a = approach();
        auto apply = [](PhysicsBody* body, const Side& s) {
            body->setCategoryBitmask(s.category);
            body->setCollisionBitmask(s.collision);
            body->setContactTestBitmask(s.test);
            body->setGroup(s.group);
        };
        apply(a.ball->getPhysicsBody(), c.a);
        apply(a.wall->getPhysicsBody(), c.b);
        std::vector<std::string> heard;
        listen(scene, &heard);
        step(60);
        EXPECT_EQ(bounced(a), c.collide);
        EXPECT_EQ(passed(a), !c.collide);
        // Once per touching pair, even while a passing ball overlaps for frames.
        EXPECT_EQ(heard, c.notify ? std::vector<std::string>{"1-2"} : std::vector<std::string>{});
        a.ball->removeFromParent();
        a.wall->removeFromParent();
        // The scene outlives the case, so a listener left on it would write into this case's
        // destroyed log and report the next case's contacts too.
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(scene);
        step(1);
    }
}

// Every listener hangs on a node of its own, so a single voter can be paused while the others and
// the scene keep running.
TEST_F(PhysicsWorldTest, ListenersAllVoteAndPausedOnesAreSkipped) {
    struct Voter {
        bool answer, paused;
    };
    struct Case {
        const char* name;
        std::vector<Voter> voters;
        bool collide;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {"accepting", {{true, false}}, true, {1}},
        {"refusing passes through", {{false, false}}, false, {1}},
        {"one refusal is enough", {{true, false}, {false, false}}, false, {1, 1}},
        {"a paused refuser has no say", {{true, false}, {false, true}}, true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Approach a = approach();
        a.ball->getPhysicsBody()->setContactTestBitmask(1);
        a.wall->getPhysicsBody()->setContactTestBitmask(1);
        std::vector<Node*> owners;
        // Sized up front because each listener keeps a pointer to its element; growing the vector
        // later could move the elements and leave those pointers dangling.
        std::vector<std::vector<std::string>> heard(c.voters.size());
        for (size_t i = 0; i < c.voters.size(); ++i) {
            Node* owner = Node::create();
            scene->addChild(owner);
            if (c.voters[i].paused) owner->pause();
            listen(owner, &heard[i], c.voters[i].answer);
            owners.push_back(owner);
        }
        step(60);
        EXPECT_EQ(bounced(a), c.collide);
        EXPECT_EQ(passed(a), !c.collide);
        // Resuming does not replay what a paused listener missed.
        for (Node* o : owners) o->resume();
        step(10);
        for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(static_cast<int>(heard[i].size()), c.calls[i]) << i;
        for (Node* o : owners) o->removeFromParent();
        a.ball->removeFromParent();
        a.wall->removeFromParent();
        step(1);
    }
}

// Six frames are a tenth of a second, so 60 pt/s covers 6 points at speed 1 and 72 at speed 12. At
// speed 0 even bodies that already overlap report no contact.
TEST_F(PhysicsWorldTest, SpeedScalesTimeAndZeroFreezesBodiesAndContacts) {
    struct Case {
        float speed;
        float dx;  // after 6 frames at 60 pt/s
        size_t contacts;
    };
    const Case cases[] = {{0, 0, 0}, {1, 6, 1}, {12, 72, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        world->setSpeed(c.speed);
        Node* ball = addBody(scene, PhysicsBody::createCircle(5), Vec2(100, 100), kMover);
        ball->getPhysicsBody()->setVelocity(Vec2(60, 0));
        ball->getPhysicsBody()->setContactTestBitmask(1);
        // Without a collision response the zone cannot push the ball, so the distance travelled
        // depends on velocity and speed alone. Contacts are still reported, since those depend on
        // the test masks.
        ball->getPhysicsBody()->setCollisionBitmask(0);
        // A sensor-like body overlapping the ball from the start.
        Node* zone = addBody(scene, PhysicsBody::createBox(Size(400, 50)), Vec2(100, 100), kTarget);
        // The zone spans x from -100 to 300, so the ball is still inside at x = 172 in the fastest
        // case and the pair begins just once.
        zone->getPhysicsBody()->setDynamic(false);
        zone->getPhysicsBody()->setContactTestBitmask(1);
        std::vector<std::string> heard;
        listen(scene, &heard);
        step(6);
        EXPECT_NEAR(ball->getPositionX() - 100, c.dx, 0.01f);
        EXPECT_EQ(heard.size(), c.contacts);
        ball->removeFromParent();
        zone->removeFromParent();
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(scene);
    }
}

// The checks build on each other: position and rotation carry over from one step to the next, and
// at 60 pt/s each step adds one point to x.
TEST_F(PhysicsWorldTest, BodyFollowsMovedNodeAndNodeFollowsBody) {
    Node* layer = Node::create();
    scene->addChild(layer);
    Node* ball = addBody(layer, PhysicsBody::createCircle(10), Vec2(100, 100), kMover);
    PhysicsBody* body = ball->getPhysicsBody();
    // Attaching on the stage puts the body at the node at once.
    EXPECT_EQ(body->getPosition(), Vec2(100, 100));
    body->setVelocity(Vec2(60, 0));

    step(1);
    EXPECT_NEAR(ball->getPositionX(), 101, 1e-3);

    // Moved by code: the body jumps there and keeps its velocity.
    ball->setPosition(300, 300);
    // The result is 301 because the node's new place is copied to the body before the simulation
    // adds its point. Copying only afterwards would lose the move.
    step(1);
    EXPECT_NEAR(body->getPosition().x, 301, 1e-3);
    EXPECT_NEAR(body->getPosition().y, 300, 1e-3);
    EXPECT_NEAR(body->getVelocity().x, 60, 1e-3);
    EXPECT_NEAR(ball->getPositionX(), 301, 1e-3);

    // A moving ancestor moves the body; the node stays in its parent's space.
    layer->setPosition(50, -20);
    // In world space x is 301 + 50 + 1 = 352 and y is 300 - 20 = 280. The node's own coordinates
    // leave out the layer's offset, hence 302 and 300.
    step(1);
    EXPECT_NEAR(body->getPosition().x, 352, 1e-3);
    EXPECT_NEAR(body->getPosition().y, 280, 1e-3);
    EXPECT_NEAR(ball->getPositionX(), 302, 1e-3);
    EXPECT_NEAR(ball->getPositionY(), 300, 1e-3);

    // Turning: node -> body, then the body's spin turns the node clockwise.
    ball->setRotation(30);
    // Bodies take radians per second, counter-clockwise positive, while node rotation is in
    // degrees, clockwise positive. Sixty degrees per second adds one degree in a frame, from 30 to
    // 31.
    body->setAngularVelocity(-degToRad(60));  // counter-clockwise negative = clockwise
    step(1);
    EXPECT_NEAR(ball->getRotation(), 31, 1e-2);
    EXPECT_NEAR(body->getRotation(), 31, 1e-2);

    // The world steps paused nodes too.
    ball->pause();
    step(1);
    EXPECT_NEAR(ball->getPositionX(), 304, 1e-3);
}

// The callback runs in the middle of a step, so the write-back that follows must not overwrite the
// position it has just set with the one from the landing.
TEST_F(PhysicsWorldTest, NodeMovedInsideTheCallbackKeepsItsPlace) {
    world->setGravity(Vec2(0, -600));
    Node* cat = addBody(scene, PhysicsBody::createBox(Size(20, 20)), Vec2(200, 200), kMover);
    cat->getPhysicsBody()->setContactTestBitmask(1);
    PhysicsBody* groundBody = PhysicsBody::createBox(Size(400, 20));
    groundBody->setDynamic(false);
    groundBody->setContactTestBitmask(1);
    addBody(scene, groundBody, Vec2(200, 100), kTarget);
    int landings = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact&) {
        ++landings;
        cat->setPositionY(500);
        cat->getPhysicsBody()->setVelocity(Vec2::ZERO);
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // The cat has 80 points to fall, which takes about 31 frames at this gravity; 120 is only a
    // bound. Stopping at the first landing keeps it from falling far again before the checks.
    for (int i = 0; i < 120 && landings == 0; ++i) step(1);
    ASSERT_EQ(landings, 1);
    // A cat left on the ground would be near y = 120. The margin of 15 allows for a little falling
    // after the move.
    EXPECT_NEAR(cat->getPositionY(), 500, 15);
    EXPECT_GT(cat->getPhysicsBody()->getPosition().y, 480);
}

TEST_F(PhysicsWorldTest, RemovedOrDisabledInsideTheCallbackRaisesNothingMore) {
    enum class How { RemoveNode, RemoveFromWorld, Disable };
    struct Case {
        const char* name;
        How how;
        bool stillListed;
    };
    const Case cases[] = {
        {"node removed", How::RemoveNode, false},
        {"body removed from world", How::RemoveFromWorld, false},
        {"body disabled", How::Disable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two balls overlap the target from the start: both pairs begin in
        // the same step, and the first callback takes the target away.
        PhysicsBody* targetBody = PhysicsBody::createBox(Size(100, 100));
        targetBody->setDynamic(false);
        targetBody->setContactTestBitmask(1);
        Node* target = addBody(scene, targetBody, Vec2(200, 200), kTarget);
        // Removing the node drops its parent's reference, yet the callback and the checks below
        // still use the node and its body.
        RefGuard keepTarget(target);
        std::vector<Node*> balls;
        for (float x : {170.0f, 230.0f}) {
            balls.push_back(addBody(scene, PhysicsBody::createCircle(10), Vec2(x, 200), kMover));
            balls.back()->getPhysicsBody()->setContactTestBitmask(1);
            // The overlapping balls are not pushed out, and at 60 points apart they do not touch
            // each other, so the target's two pairs are the only ones.
            balls.back()->getPhysicsBody()->setCollisionBitmask(0);
        }
        int calls = 0;
        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [&](PhysicsContact& contact) {
            ++calls;
            Node* a = contact.getShapeA()->getBody()->getNode();
            Node* b = contact.getShapeB()->getBody()->getNode();
            Node* t = a == target ? a : b;
            EXPECT_EQ(t, target);
            if (c.how == How::RemoveNode) t->removeFromParent();
            if (c.how == How::RemoveFromWorld) t->getPhysicsBody()->removeFromWorld();
            if (c.how == How::Disable) t->getPhysicsBody()->setEnabled(false);
            // Still usable within the callback.
            EXPECT_EQ(contact.getShapeB()->getBody()->getNode(), b);
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        step(5);
        // Two pairs begin together, so a count of 2 would mean the second was reported although
        // its target had already been taken away.
        EXPECT_EQ(calls, 1);
        // Disabling only suspends the body and leaves it listed in the world, while both kinds of
        // removal take it off the list.
        EXPECT_EQ(world->getAllBodies().contains(targetBody), c.stillListed);
        for (Node* b : balls) b->removeFromParent();
        target->removeFromParent();
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(scene);
        step(1);
    }
}

TEST_F(PhysicsWorldTest, DisabledBodyGetsNoContactsAndComesBackAtItsNode) {
    Approach a = approach();
    a.ball->getPhysicsBody()->setContactTestBitmask(1);
    PhysicsBody* wall = a.wall->getPhysicsBody();
    wall->setContactTestBitmask(1);
    wall->setEnabled(false);
    std::vector<std::string> heard;
    listen(scene, &heard);
    step(60);
    EXPECT_TRUE(passed(a));
    EXPECT_TRUE(heard.empty());

    a.wall->setPosition(600, 300);
    wall->setEnabled(true);
    // Checked before any step: enabling by itself brings the body to where its node was moved in
    // the meantime.
    EXPECT_EQ(wall->getPosition(), Vec2(600, 300));
    // The ball starts from x = 400 and meets the wall's new left face at 580 when its centre
    // reaches 570, after about 34 frames. Unhindered it would get to 700.
    step(60);
    EXPECT_EQ(heard, std::vector<std::string>{"1-2"});
    EXPECT_LT(a.ball->getPositionX(), 580);

    // Out of the world for good: the node keeps the body, the world forgets it.
    wall->removeFromWorld();
    EXPECT_EQ(a.wall->getPhysicsBody(), wall);
    EXPECT_FALSE(world->getAllBodies().contains(wall));
    // Taking the node out of the scene gives up the parent's reference, so the guard keeps it
    // alive until it is added again.
    RefGuard keepWall(a.wall);
    a.wall->removeFromParentAndCleanup(false);
    // Entering a scene normally registers a node's body, but an explicit removeFromWorld must
    // survive leaving and re-entering.
    scene->addChild(a.wall);
    EXPECT_FALSE(world->getAllBodies().contains(wall));
}

// At scale 1 the box ends at x = 205 and the ball begins at 215. At scale 5 the box reaches 225
// and overlaps it; -5 mirrors the box but gives the same extent.
TEST_F(PhysicsWorldTest, ShapesFollowTheNodesWorldScale) {
    struct Case {
        float scale;
        bool touches;
    };
    // A 10×10 box and a ball of radius 5 whose centre is 20 points away.
    for (const Case& c : {Case{1, false}, Case{5, true}, Case{-5, true}}) {
        SCOPED_TRACE(c.scale);
        PhysicsBody* boxBody = PhysicsBody::createBox(Size(10, 10));
        boxBody->setDynamic(false);
        boxBody->setContactTestBitmask(1);
        Node* box = addBody(scene, boxBody, Vec2(200, 200), kTarget);
        Node* ball = addBody(scene, PhysicsBody::createCircle(5), Vec2(220, 200), kMover);
        ball->getPhysicsBody()->setContactTestBitmask(1);
        ball->getPhysicsBody()->setCollisionBitmask(0);
        std::vector<std::string> heard;
        listen(scene, &heard);
        // One frame at the original size puts the shapes into the simulation first, so the later
        // change must rescale existing shapes.
        step(1);
        // Scaled after the body was made, as the catch wall is.
        box->setScale(c.scale);
        step(2);
        EXPECT_EQ(heard.size(), c.touches ? 1u : 0u);
        box->removeFromParent();
        ball->removeFromParent();
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(scene);
        step(1);
    }
}

TEST_F(PhysicsWorldTest, MassMomentImpulseGravityAndLimits) {
    // Mass from density × area; moment from Chipmunk.
    PhysicsBody* box = PhysicsBody::createBox(Size(10, 20));
    // The area is 200, so a mass of 20 means a default density of 0.1.
    EXPECT_FLOAT_EQ(box->getMass(), 20.0f);
    EXPECT_NEAR(box->getMoment(), cpMomentForBox(20, 10, 20), 1e-3);
    PhysicsBody* explicitMass = PhysicsBody::create(2, 5);
    // The shape has density 0 and so contributes no mass; the body keeps the mass and moment it
    // was created with.
    explicitMass->addShape(PhysicsShapeCircle::create(3, PhysicsMaterial(0, 0.5f, 0.5f)));
    EXPECT_FLOAT_EQ(explicitMass->getMass(), 2.0f);
    EXPECT_FLOAT_EQ(explicitMass->getMoment(), 5.0f);

    world->setGravity(Vec2(0, -100));
    Node* falling = addBody(scene, PhysicsBody::createCircle(5), Vec2(100, 500), 10);
    Node* floating = addBody(scene, PhysicsBody::createCircle(5), Vec2(200, 500), 11);
    floating->getPhysicsBody()->setGravityEnable(false);
    Node* fast = addBody(scene, PhysicsBody::createCircle(5), Vec2(300, 500), 12);
    fast->getPhysicsBody()->setGravityEnable(false);
    fast->getPhysicsBody()->setVelocity(Vec2(300, 400));
    // The velocity has length 500, so it must be cut to 100.
    fast->getPhysicsBody()->setVelocityLimit(100);
    Node* kicked = addBody(scene, PhysicsBody::createCircle(5), Vec2(400, 500), 13);
    PhysicsBody* kick = kicked->getPhysicsBody();
    kick->setGravityEnable(false);
    // The mass has to be set before the impulse, as the velocity change is impulse divided by
    // mass: (10, 4) / 2 = (5, 2), visible without a step.
    kick->setMass(2);
    kick->applyImpulse(Vec2(10, 4));
    EXPECT_EQ(kick->getVelocity(), Vec2(5, 2));
    Node* stiff = addBody(scene, PhysicsBody::createCircle(5), Vec2(500, 500), 14);
    stiff->getPhysicsBody()->setGravityEnable(false);
    stiff->getPhysicsBody()->setRotationEnable(false);
    // Applied 5 points off centre, this impulse would normally spin the body as well as lift it.
    // With rotation disabled only the upward motion may remain.
    stiff->getPhysicsBody()->applyImpulse(Vec2(0, 10), Vec2(5, 0));

    step(60);
    EXPECT_NEAR(falling->getPhysicsBody()->getVelocity().y, -100, 0.5);
    EXPECT_EQ(floating->getPhysicsBody()->getVelocity(), Vec2::ZERO);
    EXPECT_NEAR(fast->getPhysicsBody()->getVelocity().length(), 100, 1e-3);
    EXPECT_NEAR(kicked->getPositionX(), 405, 0.01);
    EXPECT_EQ(stiff->getRotation(), 0.0f);
    EXPECT_GT(stiff->getPositionY(), 500);
}

TEST(ChipmunkMoments, MatchTheValuesGamesRelyOn) {
    // With both radii 2 this is a thin ring: 0.5 * (4 + 4) = 4 about its own centre, plus 3 * 3 +
    // 4 * 4 = 25 for the offset, giving 29.
    EXPECT_DOUBLE_EQ(cpMomentForCircle(1, 2, 2, cpv(3, 4)), 29.0);
    // A unit square either way round: same area and moment.
    const cpVect ccw[4] = {cpv(0, 0), cpv(1, 0), cpv(1, 1), cpv(0, 1)};
    const cpVect cw[4] = {cpv(0, 0), cpv(0, 1), cpv(1, 1), cpv(1, 0)};
    EXPECT_NEAR(cpMomentForPoly(1, 4, ccw, cpvzero, 0), cpMomentForPoly(1, 4, cw, cpvzero, 0), 1e-12);
    // The offset moves the square's centre to the origin, where the moment is (1 + 1) / 12 = 1/6.
    EXPECT_NEAR(cpMomentForPoly(1, 4, ccw, cpv(-0.5, -0.5), 0), 1.0 / 6.0, 1e-12);
    // These points run clockwise, and the area must still come out as +1; a negative one would
    // turn into negative mass once multiplied by density.
    const Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(PhysicsShapePolygon::calculateArea(square, 4), 1.0f);
}

}  // namespace
