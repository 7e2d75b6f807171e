// The local time in the page, from the browser's Date, written as the C
// library's strftime writes it for the conversions the page's recording
// uses: %Y %m %d %H %M %S %z (+hhmm: India's is +0530) and %%.
#include <emscripten.h>

#include "os/os.hpp"

namespace platform::os {

namespace {

// clang-format off
EM_JS(void, web_local_time, (const char* format, char* out, int size), {
  const date = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const offset = -date.getTimezoneOffset();
  const minutes = Math.abs(offset);
  const fields = {
    Y: date.getFullYear(), m: two(date.getMonth() + 1), d: two(date.getDate()), H: two(date.getHours()),
    M: two(date.getMinutes()), S: two(date.getSeconds()),
    z: (offset >= 0 ? "+" : "-") + two(Math.floor(minutes / 60)) + two(minutes % 60), "%": "%"
  };
  const text = UTF8ToString(format).replace(/%([YmdHMSz%])/g, (all, c) => fields[c]);
  if (lengthBytesUTF8(text) < size) stringToUTF8(text, out, size);
});
// clang-format on

}  // namespace

std::string local_time(const char* format) {
    char text[64] = "";
    web_local_time(format, text, sizeof text);
    return text;
}

}  // namespace platform::os
