/*
 * Loads a whole text into memory, from a named file or from standard input. read_text picks the
 * source, and both kinds end in the same loop in read_all. The description of the text is passed
 * down with it, so that a failure at any step leaves one finished message in `error`.
 */
#include "program/script_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

constexpr size_t kMaxTextBytes = 64u << 20;

// Reads `in` to its end into `text`; false when `error` says why not.
// `subject` names what is read in the messages: "key script 'play.keys'".
bool read_all(std::FILE* in, const std::string& subject, std::string& text, std::string& error) {
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        text.append(chunk, n);
        // Tested after the append, so `text` may pass the limit by up to one 64 KiB chunk before
        // reading stops; exactly 64 MiB is accepted.
        if (text.size() > kMaxTextBytes) {
            error = formatted(tr("%s is over 64 MiB"), subject.c_str());
            return false;
        }
    }
    // fread returns 0 both at the end and on a failure; only ferror tells them apart.
    if (std::ferror(in)) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool read_text(const std::string& path, std::string_view what_text, std::string& text, std::string& error) {
    const std::string what(what_text);
    if (path == "-") return read_all(stdin, what + " " + tr("from standard input"), text, error);
    const std::string subject = what + " '" + path + "'";
    const os::Reading reading = os::open_to_read(path);
    if (reading.not_regular) {
        error = formatted(tr("cannot read %s: it is not a regular file"), subject.c_str());
        return false;
    }
    if (reading.file == nullptr) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(reading.error));
        return false;
    }
    // Closes the opened file on every return; standard input, read above, stays open.
    std::unique_ptr<FILE, int (*)(FILE*)> in(reading.file, std::fclose);
    return read_all(in.get(), subject, text, error);
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
    return read_text(path, tr("key script"), text, error);
}

}  // namespace platform
