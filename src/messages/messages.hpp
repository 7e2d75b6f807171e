// The program's messages in the player's language, through GNU gettext: the
// help, the version line and every message on stderr. The game's own screen
// texts and the trace are never translated.
#pragma once

#include <string>

#include "os/attributes.hpp"

namespace platform {

// Marks a message for the catalogue where it cannot be translated at once
// (a table built at compile time); tr() translates it where it is shown.
#define N_(english) english
// The same for a --help text of the option table, which only --help shows:
// the page, which never prints one, leaves them out of its catalogue.
#define H_(english) english

// Takes the player's language from the locale (LC_MESSAGES) and its
// character set (LC_CTYPE); numbers and dates keep the C locale's forms.
// The catalogue is looked for beside the program, where an install puts it.
void start_messages();

// The message in the player's language, or `english` itself when the
// catalogue has no translation of it; a format's arguments are checked
// against `english`.
const char* tr(const char* english) __attribute__((format_arg(1)));

// The same for a message about `n` things: `singular` or `plural` as the
// player's language counts them.
const char* trn(const char* singular, const char* plural, unsigned long n) __attribute__((format_arg(1)))
__attribute__((format_arg(2)));

// printf into a string: `format` a translated message whose arguments may
// come in another order (%1$s, %2$s).
std::string formatted(const char* format, ...) RENDA98_PRINTF(1, 2);

}  // namespace platform
