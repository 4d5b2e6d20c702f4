#pragma once
#include <gtest/gtest.h>

#include "core/types/Random.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"

// A fresh world, an in-memory settings store and a seeded random source for every test;
// frames are stepped by hand with a fixed step.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;
    void SetUp() override {
        Engine::Reset();
        Settings::UseMemory();
        Random::InitState(12345);
    }
    void TearDown() override {
        Engine::Reset();
        Settings::UseMemory();
    }
    void Frames(int n, float dt = kStep) { Engine::StepFrames(n, dt); }
    void Frame(float dt = kStep) { Engine::Step(dt); }
};
