// The plainest SDL program that answers a key, for key_to_screen to measure
// beside the game: a 640 x 400 window drawn on the CPU at 60 frames a second,
// each frame its events polled, its pixels filled on the CPU, sent, and a sleep to the
// next deadline; Space switches the colour. Ends on a close or after FRAMES.
//
//   plain_redraw FRAMES
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long kPeriodNs = 1'000'000'000L / 60;

void add_ns(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec -= 1'000'000'000L;
        ++t.tv_sec;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 3600;
    // The window's own pixels, as the game draws them without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plain_redraw: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("plain_redraw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400, 0);
    SDL_Surface* pixels = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (pixels == nullptr) {
        std::fprintf(stderr, "plain_redraw: %s\n", SDL_GetError());
        return 1;
    }
    bool lit = false;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) frame = frames;
            if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_SPACE) lit = !lit;
        }
        SDL_FillRect(pixels, nullptr,
                     lit ? SDL_MapRGB(pixels->format, 255, 255, 255) : SDL_MapRGB(pixels->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
        add_ns(deadline, kPeriodNs);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
