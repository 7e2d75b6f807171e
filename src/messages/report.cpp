/*
 * Sends a message to stderr in a single fwrite, line feeds inside it escaped by printable().
 */
#include "messages/report.hpp"

#include <cstdio>

#include "messages/printable.hpp"

namespace platform {

void report(std::string_view message) {
    const std::string line = "renda98: " + printable(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
