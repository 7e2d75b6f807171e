/*
 * Encodes a page as a 1-bit palette PNG into the path plus ".part", and renames that over the path
 * only after encoding, flush and close have all succeeded. A failed write removes the part file
 * and leaves an earlier picture untouched.
 */
#include "host/png.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "machine/palette.hpp"
#include "messages/messages.hpp"

namespace platform {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

struct PngWriter {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

bool encode(const Page& page, FILE* file) {
    PngWriter w;
    if (w.png == nullptr || w.info == nullptr) return false;
    // libpng reports an error by jumping back here, so `w` is built before this line and its
    // destructor frees both structs on this return.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    png_set_IHDR(w.png, w.info, kScreenWidth, kScreenHeight, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{kBackground.r, kBackground.g, kBackground.b}, {kInk.r, kInk.g, kInk.b}};
    png_set_PLTE(w.png, w.info, palette, 2);
    png_write_info(w.png, w.info);
    // The page's rows are already PNG's 1-bit rows: leftmost pixel in the high bit.
    for (int py = 0; py < kScreenHeight; ++py) {
        png_write_row(w.png, const_cast<png_bytep>(page.row(py)));
    }
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

bool write_png(const Page& page, const std::string& path, std::string& error) {
    const std::string temp = path + ".part";
    std::unique_ptr<FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = encode(page, file.get());
    // The flush stands left of `&& ok` so that it runs even after a failed encode.
    ok = std::fflush(file.get()) == 0 && ok;
    int close_errno = 0;
    // release() keeps the deleter from closing the file a second time.
    if (std::fclose(file.release()) != 0) {
        ok = false;
        close_errno = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    // errno from a failed rename is read before remove() can change it.
    error = close_errno ? std::strerror(close_errno) : ok ? std::strerror(errno) : tr("PNG encoding failed");
    std::remove(temp.c_str());
    return false;
}

}  // namespace platform
