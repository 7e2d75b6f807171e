// The scenes' frame arena on its own: frames taken from it lie apart and
// aligned, go back in the order opposite to their taking so that the room is
// taken again, and a frame that would not fit comes from the heap.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/scene.hpp"

namespace {

struct Frame {
    std::byte* at;
    std::size_t size;
};

bool inside(const FrameArena& arena, const void* p) {
    const auto* begin = reinterpret_cast<const std::byte*>(&arena);
    const auto* at = static_cast<const std::byte*>(p);
    return at >= begin && at < begin + sizeof arena;
}

// Takes frames of `sizes` in turn; each is filled with its own byte.
std::vector<Frame> take(FrameArena& arena, const std::vector<std::size_t>& sizes) {
    std::vector<Frame> frames;
    for (const std::size_t size : sizes) {
        auto* at = static_cast<std::byte*>(arena.allocate(size));
        std::memset(at, static_cast<int>(frames.size() + 1), size);
        frames.push_back({at, size});
    }
    return frames;
}

void give_back(std::vector<Frame>& frames) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) FrameArena::release(it->at, it->size);
    frames.clear();
}

// Frames of sizes that are no whole number of the alignment: each lies
// apart from every other, aligned, and keeps what was written into it.
TEST(FrameArena, FramesLieApartAlignedAndKeepTheirBytes) {
    FrameArena arena;
    std::vector<Frame> frames = take(arena, {1, 15, 16, 17, 33, 100, 7, 250, 31});
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i) + " of " + std::to_string(f.size) + " bytes");
        EXPECT_TRUE(inside(arena, f.at));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f.at) % alignof(std::max_align_t), 0u);
        for (size_t j = 0; j < frames.size(); ++j) {
            if (j == i) continue;
            const Frame& g = frames[j];
            EXPECT_TRUE(f.at + f.size <= g.at || g.at + g.size <= f.at) << "it overlaps frame " << j;
        }
        for (size_t b = 0; b < f.size; ++b) {
            ASSERT_EQ(f.at[b], static_cast<std::byte>(i + 1)) << "byte " << b << " written over";
        }
    }
    give_back(frames);
}

// A whole run's scenes taken and given back in turn, many times over: each
// time in the same room of the arena, never from the heap.
TEST(FrameArena, FramesGivenBackAreTakenAgain) {
    FrameArena arena;
    std::vector<Frame> first = take(arena, {600, 200});
    const std::byte* loop = first[0].at;
    const std::byte* scene = first[1].at;
    FrameArena::release(first[1].at, first[1].size);
    for (int round = 0; round < 1000; ++round) {
        for (const std::size_t size : {200, 350, 120, 410, 90}) {
            void* frame = arena.allocate(size);
            ASSERT_EQ(frame, scene) << "round " << round << ": a scene of " << size << " bytes elsewhere";
            FrameArena::release(frame, size);
        }
    }
    FrameArena::release(first[0].at, first[0].size);
    void* again = arena.allocate(600);
    EXPECT_EQ(again, loop);
    FrameArena::release(again, 600);
}

// A frame that would not fit in what is left comes from the heap; given
// back, it leaves the arena as it was.
TEST(FrameArena, AFrameThatDoesNotFitComesFromTheHeap) {
    FrameArena arena;
    std::vector<Frame> frames = take(arena, {4000, 4000, 4000});
    EXPECT_TRUE(inside(arena, frames[0].at));
    EXPECT_TRUE(inside(arena, frames[1].at));
    EXPECT_FALSE(inside(arena, frames[2].at)) << "a third frame of 4000 bytes in an arena of 8192";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frames[2].at) % alignof(std::max_align_t), 0u);
    const std::byte* second = frames[1].at;
    FrameArena::release(frames[2].at, frames[2].size);
    FrameArena::release(frames[1].at, frames[1].size);
    frames.pop_back();
    frames.pop_back();
    void* again = arena.allocate(4000);
    EXPECT_EQ(again, second);
    FrameArena::release(again, 4000);
    give_back(frames);
}

}  // namespace
