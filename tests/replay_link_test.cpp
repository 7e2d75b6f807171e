// The replay links --share prints: the page's address without its own
// fragment, #replay=, and the script's bytes as raw DEFLATE in base64url
// without padding, which inflate back to the script whatever its length.
#include <zlib.h>

#include <gtest/gtest.h>

#include <string>

#include "program/replay_link.hpp"

namespace platform {
namespace {

// The bytes of a link's fragment, decoded and inflated.
std::string script_of(const std::string& link) {
    const std::string written = link.substr(link.find("#replay=") + 8);
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string compressed;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : written) {
        const size_t digit = kDigits.find(c);
        EXPECT_NE(digit, std::string::npos) << c;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            compressed += static_cast<char>((bits >> count) & 0xff);
        }
    }
    z_stream stream{};
    inflateInit2(&stream, -15);
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

TEST(ReplayLink, IsThePageWithTheScriptCompressed) {
    for (const std::string& script : {std::string("0 char 13\n"), std::string("0 char 13\n1 char 32\n"),
                                      std::string("0 char 13\n1 char 32\n2 char 32\n"), std::string(10000, '#')}) {
        const std::string link = replay_link("https://example.org/renda98/#old", script);
        EXPECT_EQ(link.rfind("https://example.org/renda98/#replay=", 0), 0U) << link;
        EXPECT_EQ(link.find('='), link.find("#replay=") + 7) << "no padding";
        EXPECT_EQ(script_of(link), script);
    }
}

}  // namespace
}  // namespace platform
