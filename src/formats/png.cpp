/*
 * Encodes a page with libpng into a staged file, which is committed to the target path only after
 * the whole encoding has succeeded. write_png opens the staged file and calls encode, which drives
 * libpng; libpng hands its bytes back through write_bytes, which puts them in the stdio stream. A
 * failed write leaves its errno in the Sink before libpng jumps back into encode, and write_png
 * makes the message from it.
 */
#include "formats/png.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/palette.hpp"
#include "machine/staged_file.hpp"
#include "messages/messages.hpp"

namespace platform {

namespace {

// Ties libpng's two structs to a scope, so that each return from encode frees them. info is made
// from png, so png must stay declared first.
struct PngWriter {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// Where the encoder's bytes go, and why the first write of them failed.
struct Sink {
    FILE* file;
    int write_errno = 0;
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) {
        // Kept before png_error, which does not return: it jumps to the setjmp in encode.
        sink->write_errno = errno;
        png_error(png, "write failed");
    }
}

void flush_bytes(png_structp png) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) {
        sink->write_errno = errno;
        png_error(png, "write failed");
    }
}

bool encode(const Page& page, Sink& sink) {
    PngWriter w;
    if (w.png == nullptr || w.info == nullptr) return false;
    // An error inside any later libpng call comes back here as a nonzero value. w is built before
    // this point, so returning still destroys it.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &sink, write_bytes, flush_bytes);
    png_set_IHDR(w.png, w.info, kScreenWidth, kScreenHeight, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The order matters: a 0 bit in a row picks the background, a 1 bit the ink.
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
    StagedFile file;
    if (!file.open(path, Growing::beside, error)) return false;
    Sink sink{file.file()};
    if (!encode(page, sink)) {
        // A write the disk refused is the disk's to explain.
        error = sink.write_errno != 0 ? std::strerror(sink.write_errno) : tr("PNG encoding failed");
        return false;
    }
    return file.commit(error);
}

}  // namespace platform
