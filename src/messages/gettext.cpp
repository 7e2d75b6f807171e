// The messages in the player's language, from the catalogue start_messages
// bound.
#include <libintl.h>

#include "messages/messages.hpp"

namespace platform {

const char* tr(const char* english) { return gettext(english); }

const char* trn(const char* singular, const char* plural, unsigned long n) { return ngettext(singular, plural, n); }

}  // namespace platform
