// The plainest SDL program that answers a key, for key_to_screen to measure
// beside the game: a 640 x 400 window drawn on the CPU at 60 frames a second,
// each frame its events polled, its pixels filled on the CPU, sent, and a sleep to the
// next deadline; Space switches the colour. Ends on a close or after FRAMES.
// Given BANDS (a file of one frame's bands a line, x,y,w,h each, - for none,
// as bench/record_bands writes them), it fills and sends only the next
// frame's bands each frame, as the game would, and prints its CPU a frame at
// the end, for figures.sh to weigh the game's window against.
//
//   plain_redraw FRAMES [BANDS]
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kPeriodNs = 1'000'000'000L / 60;

void add_ns(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec -= 1'000'000'000L;
        ++t.tv_sec;
    }
}

double cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Each frame's bands; false when the file cannot be read or holds none.
bool read_bands(const char* path, std::vector<std::vector<SDL_Rect>>& frames) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<SDL_Rect>& bands = frames.emplace_back();
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            SDL_Rect r{};
            if (std::sscanf(word.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4) bands.push_back(r);
        }
    }
    return !frames.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 3600;
    std::vector<std::vector<SDL_Rect>> bands;
    if (argc > 2 && !read_bands(argv[2], bands)) {
        std::fprintf(stderr, "plain_redraw: no bands in %s\n", argv[2]);
        return 1;
    }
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
    double cpu_at_first = 0;
    long frame = 0;
    for (; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) frame = frames;
            if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_SPACE) lit = !lit;
        }
        if (bands.empty()) {
            SDL_FillRect(pixels, nullptr,
                         lit ? SDL_MapRGB(pixels->format, 255, 255, 255) : SDL_MapRGB(pixels->format, 0, 0, 0));
            SDL_UpdateWindowSurface(window);
        } else {
            const std::vector<SDL_Rect>& now = bands[static_cast<size_t>(frame) % bands.size()];
            const bool white = (frame % 2 != 0) != lit;
            for (const SDL_Rect& r : now)
                SDL_FillRect(pixels, &r, white ? SDL_MapRGB(pixels->format, 255, 255, 255) : 0);
            if (!now.empty()) SDL_UpdateWindowSurfaceRects(window, now.data(), static_cast<int>(now.size()));
        }
        if (frame == 0) cpu_at_first = cpu_ms();
        add_ns(deadline, kPeriodNs);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
    if (!bands.empty() && frame > 1)
        std::printf("plain_redraw: CPU %.3f ms a frame over %ld frames\n",
                    (cpu_ms() - cpu_at_first) / static_cast<double>(frame - 1), frame - 1);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
