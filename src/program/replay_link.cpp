/*
 * Packs a key script into a page address's fragment: the bytes are compressed, spelled in URL-safe
 * digits and put after the address.
 */
#include "program/replay_link.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Raw DEFLATE: no zlib header or checksum, the window at its largest, at
// the level and memory browsers compress with.
std::vector<uint8_t> deflate_raw(std::string_view bytes) {
    z_stream stream{};
    // zlib takes a negative value as raw output; 15 means a 32 KiB window.
    constexpr int kRawWindowBits = -15;
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings deflateInit2 made, so it is asked for after that call.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);  // the bound leaves room for all of it
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64url(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        // n bytes give n + 1 digits and no '=' padding: the lone byte 0xff makes the group
        // 0xff0000, whose first two digits are 63 and 48, "_w".
        for (size_t d = 0; d <= n; ++d) out += kDigits[(group >> (18 - 6 * d)) & 0x3f];
    }
    return out;
}

}  // namespace

std::string replay_link(std::string_view page_url, std::string_view script) {
    // A fragment already there is dropped; without '#', find gives npos and substr keeps the whole
    // address.
    std::string link(page_url.substr(0, page_url.find('#')));
    return link + "#replay=" + base64url(deflate_raw(script));
}

}  // namespace platform
