// Preloaded into the game by bench/figures.sh to time its startup: when the
// first frame has gone to the screen (the first SDL_RenderPresent returns),
// prints the wall-clock time in nanoseconds on stderr.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    present(renderer);
    if (first) {
        first = false;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first frame shown at %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
}
