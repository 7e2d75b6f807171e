// Preloaded into the game by bench/figures.sh to record the bands of its
// window that each frame sends to the X server (SDL_UpdateWindowSurfaceRects,
// or the whole window), one frame a line on stderr after "bands: ", in the
// form bench/plain_redraw reads.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    std::fputs("bands:", stderr);
    for (int i = 0; i < numrects; ++i)
        std::fprintf(stderr, " %d,%d,%d,%d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    std::fputs("\n", stderr);
    return update(window, rects, numrects);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    std::fprintf(stderr, "bands: 0,0,%d,%d\n", w, h);
    return update(window);
}
