/*
 * Builds the aspect option's tables once in English and once in Japanese, then hands the frontend
 * the form its options version understands. Both languages are filled whatever the frontend
 * speaks, and the three forms share one set of keys, values and texts. The structures hold
 * pointers into the caller's tables, so those must stay in place after the call.
 */
#include "backends/libretro/retro_options.hpp"

#include "messages/japanese_catalogue.hpp"
#include "messages/messages.hpp"
#include "messages/mo_catalogue.hpp"

namespace platform {

namespace {

inline constexpr const char* kPictureCategory = "picture";

// The tables in one language, `text` giving a message in it.
template <class Text>
void fill(OptionTables& t, const Text& text) {
    t.categories[0] = {kPictureCategory, text(N_("Picture")), text(N_("How the PC-98's screen is shown"))};
    // An all-null entry ends the array; the frontend counts on it, having no length to go by.
    t.categories[1] = {};
    retro_core_option_v2_definition& aspect = t.definitions[0];
    aspect = {};
    aspect.key = kAspectKey;
    aspect.desc = text(N_("Aspect (4:3: pixels 1.2 times as tall, as on a PC-98 monitor)"));
    aspect.desc_categorized = text(N_("Aspect"));
    aspect.info = text(N_("4:3 shows pixels 1.2 times as tall as wide, as a PC-98 monitor did; 1:1 shows them square"));
    aspect.category_key = kPictureCategory;
    aspect.values[0] = {kAspectSquare, text(N_("1:1 (square pixels)"))};
    aspect.values[1] = {kAspectTall, text(N_("4:3 (as on a PC-98 monitor)"))};
    aspect.default_value = kAspectSquare;
    t.definitions[1] = {};
    // These point into t itself, so a copied or moved OptionTables would still refer to the old
    // one's arrays.
    t.v2 = {t.categories.data(), t.definitions.data()};
    // Version 1 has no categories: the same option uncategorised.
    retro_core_option_definition& v1 = t.v1[0];
    v1 = {};
    v1.key = aspect.key;
    v1.desc = aspect.desc;
    v1.info = aspect.info;
    // The two choices only: the clearing above leaves the next entry null, which ends the list.
    for (size_t i = 0; i < 2; ++i) v1.values[i] = aspect.values[i];
    v1.default_value = aspect.default_value;
    t.v1[1] = {};
    // The oldest: the description, then the values, the first the default.
    t.variable = std::string(aspect.desc) + "; " + kAspectSquare + "|" + kAspectTall;
}

}  // namespace

void announce_options(retro_environment_t environment, CoreOptionTables& tables) {
    fill(tables.english, [](const char* message) { return message; });
    const MoCatalogue catalogue(japanese_catalogue());
    fill(tables.japanese, [&catalogue](const char* message) { return catalogue.translate(message); });
    unsigned language = RETRO_LANGUAGE_ENGLISH;
    const bool in_japanese =
        environment(RETRO_ENVIRONMENT_GET_LANGUAGE, &language) && language == RETRO_LANGUAGE_JAPANESE;
    OptionTables* local = in_japanese ? &tables.japanese : nullptr;
    // A frontend that does not answer has version 0.
    unsigned version = 0;
    // A refused call may have left anything in version, so it is set back to 0.
    if (!environment(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version)) version = 0;
    if (version >= 2) {
        // The English table is always given; a null local one leaves the frontend with English
        // alone.
        retro_core_options_v2_intl intl{&tables.english.v2, local ? &local->v2 : nullptr};
        // Its answer tells whether the frontend shows categories, which
        // the option's two descriptions already provide for.
        environment(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL, &intl);
    } else if (version == 1) {
        retro_core_options_intl intl{tables.english.v1.data(), local ? local->v1.data() : nullptr};
        environment(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_INTL, &intl);
    } else {
        // This form carries one language, so the choice is made here. Its values part reads
        // "1:1|4:3", which makes 1:1 the default.
        const OptionTables& shown = local ? *local : tables.english;
        tables.variables = {{{kAspectKey, shown.variable.c_str()}, {nullptr, nullptr}}};
        environment(RETRO_ENVIRONMENT_SET_VARIABLES, tables.variables.data());
    }
}

}  // namespace platform
