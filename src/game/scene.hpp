// The game's scenes as coroutines run one frame at a time. A scene waits at
// each page flip (co_await flip_pages()) until its host runs the next frame;
// a scene that runs another (co_await game_title()) goes on when that one
// returns. The host resumes the innermost waiting scene itself, so no scene
// ever resumes another on its own stack.
#pragma once

#include <array>
#include <cstddef>
#include <exception>

#include "game/coroutine.hpp"

class FrameDriver;

// Room for the scenes' own frames: the challenge loop's for the whole run
// and one scene's at a time, taken and given back in turn, so that starting
// a scene takes nothing from the heap. A frame that would not fit (none of
// the game's does) comes from the heap instead.
class FrameArena {
public:
    void* allocate(std::size_t size);
    static void* allocate_on_heap(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
    // True while every frame taken has fitted: then a copy of the arena
    // holds the scenes' whole state, to be put back into this same arena.
    bool holds_all() const { return spilled_ == 0; }

private:
    struct alignas(std::max_align_t) Header {
        FrameArena* arena;  // null: the frame came from the heap
    };
    static constexpr std::size_t kBytes = 8192;

    alignas(std::max_align_t) std::array<std::byte, kBytes> bytes_;
    std::size_t used_ = 0;
    std::size_t spilled_ = 0;  // frames taken from the heap instead
};

class [[nodiscard]] Scene {
public:
    struct promise_type {
        Scene get_return_object() { return Scene(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct Finished {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        Finished final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // The game's scenes are members of a class that has a FrameArena
        // `frames`; any other coroutine (a test's scene) lives on the heap.
        // Either way the frame goes back through the one operator delete,
        // which knows where it came from. A coroutine frees its frame with
        // that usual form only, never with one matching this placement
        // form, so this one is always inlined: the frame is then seen to come
        // from the arena itself, not from an operator new that no operator
        // delete matches (which the compiler would warn of in a build that
        // does not inline).
        template <class Owner, class... Args>
        requires requires(Owner& owner) { owner.frames.allocate(std::size_t{}); }
        [[gnu::always_inline]] static void* operator new(std::size_t size, Owner& owner, Args&... /*args*/) {
            return owner.frames.allocate(size);
        }
        static void* operator new(std::size_t size) { return FrameArena::allocate_on_heap(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FrameArena::release(frame, size); }

        FrameDriver* driver = nullptr;
        coro::coroutine_handle<promise_type> awaiting;  // the scene that runs this one
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Scene(Scene&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Scene& operator=(Scene&&) = delete;
    ~Scene() {
        if (handle_) handle_.destroy();
    }

    // Another scene running this one: it goes on once this one returns.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class FrameDriver;
    explicit Scene(Handle handle) : handle_(handle) {}

    Handle handle_;
};

// What a scene awaits at each page flip: it waits there for the next frame,
// then the flip's own calls run (`owner.flip()`).
template <class Owner>
class PageFlip {
public:
    explicit PageFlip(Owner& owner) : owner_(owner) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Scene::Handle scene) noexcept;
    void await_resume() { owner_.flip(); }

private:
    Owner& owner_;
};

// Runs a scene (the challenge loop, or one scene alone) frame by frame.
class FrameDriver {
public:
    explicit FrameDriver(Scene& scene);

    // Runs up to the page flip that starts the next frame, through it, and
    // on to the flip after, where the scenes wait again. Nothing once the
    // scene has returned.
    void step();
    // True once the scene has returned.
    bool done() const { return !next_ && !at_flip_; }

private:
    friend struct Scene::promise_type::Finished;
    friend class Scene;
    template <class Owner>
    friend class PageFlip;

    // Resumes the innermost waiting scene until one waits at a page flip or
    // the outermost one has returned.
    void run_to_flip();

    coro::coroutine_handle<> next_;  // the scene to resume
    bool at_flip_ = false;           // next_ waits at a page flip
};

template <class Owner>
void PageFlip<Owner>::await_suspend(Scene::Handle scene) noexcept {
    FrameDriver& driver = *scene.promise().driver;
    driver.next_ = scene;
    driver.at_flip_ = true;
}
