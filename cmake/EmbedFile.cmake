# Writes the bytes of IN into OUT as a C++ array NAME in namespace platform,
# for a program that carries a file inside itself:
#   cmake -DIN=file -DOUT=file.cpp -DNAME=bytes -P EmbedFile.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name ${IN} NAME)
file(WRITE ${OUT}.new "// The bytes of ${name}, made by the build (cmake/EmbedFile.cmake).
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

namespace {
const uint8_t kBytes[${size}] = {
    ${bytes}
};
}  // namespace

std::span<const uint8_t> ${NAME}() { return kBytes; }

}  // namespace platform
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
