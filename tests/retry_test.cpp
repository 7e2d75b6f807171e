// The retry prompt: the falling, bouncing question and the two keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.hpp"
#include "harness.hpp"
#include "scene_test.hpp"

namespace {

// Runs Game::owaru against scripted keys and checks the calls it makes, frame by frame. run_scene
// hands back the recorded calls, harness::frames cuts them at the flips, and joined makes one
// string of a frame to compare with what frame_of predicts. Element 0 holds what came before the
// first flip, so frame n is element n. sjis_hex puts the question in the form the recorded
// outtextxy calls have.
const std::string kQuestion = harness::sjis_hex("もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ");

class RetryPrompt : public GameTest {
protected:
};

// The parts stand in call order, so a frame that makes the same calls in another order does not
// match. The page shown is the one not drawn on: page 0 gives "setactivepage 0|setvisualpage 1".
std::string frame_of(int y, const std::string& key_calls, int page) {
    return "setactivepage " + std::to_string(page) + "|setvisualpage " + std::to_string(1 - page) +
           "|clearviewport|outtextxy 5 " + std::to_string(y) + " " + kQuestion + "|" + key_calls;
}
std::string joined(const std::vector<std::string>& frame) {
    std::string s;
    for (const auto& c : frame) s += (s.empty() ? "" : "|") + c;
    return s;
}

TEST_F(RetryPrompt, FallsBouncesThreeTimesAndRestsBelowTheFloor) {
    struct Height {
        int frame;
        int y;
    };
    // Each hop is about half as high as the one before: from 201 up to 119, from 202 to 162, from
    // 201 to 180. The row for frame 400 shows that the text stays at 205 once it rests.
    const Height heights[] = {
        {1, 0},     {2, 0},     {3, 0},     {4, 1},     {5, 3}, {35, 190}, {36, 201},  // first contact
        {37, 195},  {68, 119},  {99, 197},  {100, 202},                                // second contact
        {101, 195}, {114, 162}, {128, 196}, {129, 201},                                // third contact
        {130, 195}, {136, 180}, {143, 198}, {144, 203},                                // fourth: no kick
        {145, 205}, {146, 205}, {400, 205},
    };
    // With an empty script no key ever comes, so the scene is cut off by the limit of 400 flips
    // and has not returned.
    auto r = run_scene(&Game::owaru, "", 400);
    EXPECT_FALSE(r.returned);
    auto fr = harness::frames(r.calls);
    ASSERT_EQ(fr.size(), 401u);
    for (const Height& h : heights) {
        // Frame 1 draws on page 0 and the pages alternate from there, hence the frame number less
        // one, modulo 2.
        EXPECT_EQ(joined(fr[h.frame]), frame_of(h.y, "kbhit 0", (h.frame - 1) % 2)) << "frame " << h.frame;
    }
}

TEST_F(RetryPrompt, KeysEndingTheScene) {
    struct Case {
        const char* name;
        const char* script;
        uint64_t frames;
        std::vector<int> heights;  // drawn y, frame by frame
        int16_t quit;
    };
    // The first number in a script line is the flip at which the key is there to read. A key
    // stamped 70 ends the scene in frame 70, and one stamped 0 in frame 1. With four keys waiting,
    // one is read per frame, so the Space comes in frame 4, where the fall has reached 1.
    const Case cases[] = {
        {"SpaceWaitingAtTheStart", "0 char 32", 1, {0}, 0},
        {"EscWaitingAtTheStart", "0 char 27", 1, {0}, 1},
        {"OtherKeysAreDroppedOnePerFrame", "0 char 13\n0 char 97\n0 char 10\n0 char 32", 4, {0, 0, 0, 1}, 0},
        {"EscWhileBouncing", "70 char 27", 70, {}, 1},
        {"SpaceAtRest", "300 char 32", 300, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_globals();
        auto r = run_scene(&Game::owaru, c.script, 1000);
        ASSERT_TRUE(r.returned);
        ASSERT_EQ(r.flips, c.frames);
        EXPECT_EQ(m, c.quit);
        auto fr = harness::frames(r.calls);
        // An empty list of heights skips this loop. Index 3 is the outtextxy call, after the two
        // page calls and clearviewport.
        for (size_t i = 0; i < c.heights.size(); ++i) {
            ASSERT_GT(fr[i + 1].size(), 3u);
            EXPECT_EQ(fr[i + 1][3], "outtextxy 5 " + std::to_string(c.heights[i]) + " " + kQuestion);
        }
        // No clear on the way out: the last frame drawn stays on show.
        EXPECT_EQ(r.calls.back(), c.quit ? "getch 27" : "getch 32");
    }
}

// Runs the prompt twice in one scene, so a key the first leaves unread is still waiting for the
// second.
Scene two_prompts(Game& game) {
    co_await game.owaru();
    co_await game.owaru();
}

TEST_F(RetryPrompt, OfSpaceAndEscWaitingTheFirstDecidesAndTheOtherStays) {
    struct Case {
        const char* script;
        const char* first_read;
        const char* second_read;
    };
    const Case cases[] = {
        {"0 char 32\n0 char 27", "getch 32", "getch 27"},
        {"0 char 27\n0 char 32", "getch 27", "getch 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fresh_globals();
        auto r = run_scene(two_prompts, c.script, 10);
        ASSERT_TRUE(r.returned);
        auto fr = harness::frames(r.calls);
        // One element before the first flip and one frame for each prompt.
        ASSERT_EQ(fr.size(), 3u);
        EXPECT_EQ(joined(fr[1]), frame_of(0, std::string("kbhit -1|") + c.first_read, 0));
        // The next prompt starts again from the top and reads the other key.
        EXPECT_EQ(joined(fr[2]), frame_of(0, std::string("kbhit -1|") + c.second_read, 1));
        // Both orders end with 1: in the second row the Space read last does not put it back to 0.
        EXPECT_EQ(m, 1);
    }
}

}  // namespace
