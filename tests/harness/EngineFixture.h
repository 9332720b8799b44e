#pragma once
// A fresh engine for each test: director and its services, a temporary data
// folder, the fixed wall clock (TZ=UTC), a seeded random source, recording
// audio and platform stand-ins, an empty picture-size table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"

#include "engine/core/Scene.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a scene with one layer-sized root and runs it (one frame applied).
    eng::Scene* runScene(eng::Scene* scene);
    eng::Scene* runEmptyScene();
    // Steps n frames of exactly 1/60 s (the wall clock advances alike).
    void step(int frames = 1);
    // Touches at design points (origin bottom-left), each delivered in the next frame.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    // The system takes the touch away (an incoming call, a gesture).
    void touchCancel(float x, float y, int id = 0);
    // down, one frame, up, one frame.
    void tap(float x, float y, int id = 0);
    // down at a, moves in `steps` frames to b, up.
    void drag(eng::Vec2 a, eng::Vec2 b, int steps = 5, int id = 0);
    // tap at the centre of the node's box in the world, wherever it hangs.
    void tapOn(const eng::Node* node, int id = 0);

    // Recorded platform calls and audio calls since SetUp.
    std::vector<std::string> calls() const;
    std::vector<std::string> sounds() const;
    bool logged(const std::string& fragment) const;

    std::filesystem::path dataDir;
    std::string fixture(const std::string& relative) const;
};

// The centre of the node's content box in world (design) points.
eng::Vec2 worldCentre(const eng::Node* node);

// Searches the running scene (or the given root), depth first.
eng::Node* findByName(const std::string& name, eng::Node* root = nullptr);
eng::Node* findByTag(int tag, eng::Node* root = nullptr);
std::vector<eng::Node*> findAllByType(const std::string& typeName, eng::Node* root = nullptr);
template <class T>
T* findFirst(eng::Node* root = nullptr);

// A listener under everything in `parent` that claims each touch nothing
// above it took, counting them in `counter`.
void addTouchFloor(eng::Node* parent, int& counter);

// Recreates the fixture's engine state as a new process would find it,
// keeping the data folder: pending settings are dropped, flushed ones stay.
void simulateRestart(const std::filesystem::path& dataDir);

}  // namespace testing_support

#include "EngineFixture.inl"
