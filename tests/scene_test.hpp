// A fixture for tests that run one scene on its own.
#pragma once

#include <gtest/gtest.h>

#include "harness.hpp"

template <void (*Scene)()>
class SceneTest : public testing::Test {
protected:
    void SetUp() override { harness::reset_globals(); }

    // Runs the scene; frames_[n] is frame n (from 1), frames_[0] what came
    // before the first flip.
    harness::SceneRun run(std::string_view script, uint64_t max_frames = 10000) {
        harness::SceneRun r = harness::run_scene(Scene, script, max_frames);
        frames_ = harness::frames(r.calls);
        return r;
    }

    std::vector<harness::Frame> frames_;
};
