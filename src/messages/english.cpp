// The messages in English, as gettext gives them without a catalogue: the
// browser's program, which has none.
#include "messages/messages.hpp"

namespace platform {

const char* tr(const char* english) { return english; }

const char* trn(const char* singular, const char* plural, unsigned long n) { return n == 1 ? singular : plural; }

}  // namespace platform
