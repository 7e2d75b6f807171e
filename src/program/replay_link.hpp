// A link to the game's web page that replays a key script there: the page's
// address, then #replay= and the script's bytes compressed with raw DEFLATE
// (RFC 1951) and written in base64url without padding, as the page itself
// makes and reads them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string replay_link(std::string_view page_url, std::string_view script);

}  // namespace platform
