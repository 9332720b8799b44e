// Its own executable: Chipmunk greets only the first space of a process.
#include <gtest/gtest.h>

#include <cstdio>

#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

namespace {

class PhysicsQuietStart : public testing_support::EngineFixture {};

TEST_F(PhysicsQuietStart, FirstWorldLeavesStandardOutputClean) {
    testing::internal::CaptureStdout();
    std::printf("before\n");
    Scene* scene = Scene::createWithPhysics();
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    std::printf("after\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before\nafter\n");
}

}  // namespace
