// Preloaded into the game by bench/figures.sh to time its startup: when the
// first frame has gone to the screen (the first SDL_RenderPresent or, in a
// window without a GPU, SDL_UpdateWindowSurface returns), prints the
// wall-clock time in nanoseconds on stderr.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <ctime>

namespace {

void first_frame_shown() {
    static bool first = true;
    if (!first) return;
    first = false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame shown at %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    present(renderer);
    first_frame_shown();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = update(window);
    first_frame_shown();
    return result;
}
