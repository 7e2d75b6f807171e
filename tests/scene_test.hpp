// Fixtures for tests that run one scene on its own.
#pragma once

#include <gtest/gtest.h>

#include "harness.hpp"

// The fixture's own nine globals, plain names in the tests as in the game:
// each scene run starts from them and leaves its own in them.
class GameTest : public testing::Test, protected Globals {
protected:
    template <class SceneToRun>
    harness::SceneRun run_scene(SceneToRun scene, std::string_view script, uint64_t max_frames = 10000) {
        harness::SceneRun r = harness::run_scene(scene, script, max_frames, *this);
        static_cast<Globals&>(*this) = r.globals;
        return r;
    }
    // The globals as the program starts them.
    void fresh_globals() { static_cast<Globals&>(*this) = Globals{}; }
};

template <harness::GameScene SceneUnderTest>
class SceneTest : public GameTest {
protected:
    // Runs the scene; frames_[n] is frame n (from 1), frames_[0] what came
    // before the first flip.
    harness::SceneRun run(std::string_view script, uint64_t max_frames = 10000) {
        harness::SceneRun r = run_scene(SceneUnderTest, script, max_frames);
        frames_ = harness::frames(r.calls);
        return r;
    }

    std::vector<harness::Frame> frames_;
};
