// The language of the page's messages: the one the page shows now (its
// texts' language, chosen by the browser's languages or by the player).
#include <emscripten.h>

#include "os/os.hpp"

namespace platform::os {

namespace {

// clang-format off
EM_JS(int, web_language, (char* out, int size), {
  const language = Module.texts ? Module.texts.lang : "en";
  if (lengthBytesUTF8(language) >= size) return 0;
  stringToUTF8(language, out, size);
  return 1;
});
// clang-format on

}  // namespace

std::string message_language() {
    char language[16];
    return web_language(language, sizeof language) != 0 ? std::string(language) : std::string("C");
}

}  // namespace platform::os
