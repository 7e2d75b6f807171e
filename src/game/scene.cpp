#include "game/scene.hpp"

#include <new>

namespace {

// A frame's share of the arena: its header and itself, in whole headers.
std::size_t block_size(std::size_t frame, std::size_t header) {
    return header + (frame + header - 1) / header * header;
}

}  // namespace

void* FrameArena::allocate(std::size_t size) {
    const std::size_t total = block_size(size, sizeof(Header));
    if (kBytes - used_ < total) {
        ++spilled_;
        return allocate_on_heap(size);
    }
    std::byte* block = bytes_.data() + used_;
    used_ += total;
    new (block) Header{this};
    return block + sizeof(Header);
}

void* FrameArena::allocate_on_heap(std::size_t size) {
    std::byte* block = static_cast<std::byte*>(::operator new(sizeof(Header) + size));
    new (block) Header{nullptr};
    return block + sizeof(Header);
}

void FrameArena::release(void* frame, std::size_t size) noexcept {
    std::byte* block = static_cast<std::byte*>(frame) - sizeof(Header);
    FrameArena* owner = reinterpret_cast<Header*>(block)->arena;
    if (owner == nullptr) {
        ::operator delete(block);
        return;
    }
    // Frames go back in the order opposite to their taking.
    owner->used_ -= block_size(size, sizeof(Header));
}

void Scene::promise_type::Finished::await_suspend(coro::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    promise.driver->next_ = promise.awaiting;  // null for the outermost scene: the run is over
    promise.driver->at_flip_ = false;
}

void Scene::await_suspend(Handle awaiting) noexcept {
    handle_.promise().awaiting = awaiting;
    handle_.promise().driver = awaiting.promise().driver;
    handle_.promise().driver->next_ = handle_;
}

FrameDriver::FrameDriver(Scene& scene) : next_(scene.handle_) { scene.handle_.promise().driver = this; }

void FrameDriver::run_to_flip() {
    while (next_ && !at_flip_) {
        coro::coroutine_handle<> scene = next_;
        next_ = nullptr;
        scene.resume();
    }
}

void FrameDriver::step() {
    run_to_flip();  // the first frame: the game's start, up to its first flip
    if (!at_flip_) return;
    coro::coroutine_handle<> scene = next_;
    next_ = nullptr;
    at_flip_ = false;
    scene.resume();
    run_to_flip();
}
