// Whether two PNG pictures show the same pixels, whatever their encoding (a
// frontend's RGB screenshot, the headless program's two-colour snap).
//
//   png_same A.png B.png
//
// Exit status 0 when every pixel agrees, 1 when they differ, 2 on bad input.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool read(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: png_same A.png B.png\n", stderr);
        return 2;
    }
    Picture a, b;
    for (int i : {1, 2}) {
        if (!read(argv[i], i == 1 ? a : b)) {
            std::fprintf(stderr, "png_same: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "png_same: %ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        if (a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2]) continue;
        if (differ++ == 0) first = i / 3;
    }
    if (differ == 0) return 0;
    std::fprintf(stderr, "png_same: %zu pixels differ, the first at %zu,%zu\n", differ, first % a.width,
                 first / a.width);
    return 1;
}
