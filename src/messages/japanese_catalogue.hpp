// The Japanese catalogue (po/ja.po as msgfmt compiles it) built into the
// program where the system has no gettext (Windows), and into the libretro
// core, which names its options in the frontend's language: the bytes of
// the .mo file, made at build time (cmake/EmbedFile.cmake), read in place.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

std::span<const uint8_t> japanese_catalogue();

}  // namespace platform
