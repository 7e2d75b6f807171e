// The core's options as the frontend is told of them: through the newest
// interface it has (options v2, with their category, in English and in the
// frontend's language when that is Japanese), else the older ones, as
// libretro asks a core to fall back. The keys and values are the same in
// each, so a frontend's saved settings hold whichever it is.
#pragma once

#include <libretro.h>

#include <array>
#include <string>

namespace platform {

inline constexpr const char* kAspectKey = "renda98_aspect";
inline constexpr const char* kAspectSquare = "1:1";  // the default
inline constexpr const char* kAspectTall = "4:3";

// The tables the frontend is handed, in one language; the frontend may keep
// pointers into them, so they live as long as the core.
struct OptionTables {
    std::array<retro_core_option_v2_category, 2> categories{};
    std::array<retro_core_option_v2_definition, 2> definitions{};
    retro_core_options_v2 v2{};
    std::array<retro_core_option_definition, 2> v1{};
    std::string variable;  // the older interface's description and values
};

struct CoreOptionTables {
    OptionTables english;
    OptionTables japanese;
    std::array<retro_variable, 2> variables{};
};

// Tells the frontend of the options, with `tables` to hold what it is given.
void announce_options(retro_environment_t environment, CoreOptionTables& tables);

}  // namespace platform
