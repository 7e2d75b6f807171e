#include "program/run_files.hpp"

#include <filesystem>
#include <system_error>

#include "machine/staged_file.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"
#include "program/writable.hpp"

namespace platform {

namespace {

struct FileUse {
    std::string path;    // as the command line gave it
    std::string target;  // with its links followed
    const char* role;    // translated: "trace"
};

// What makes two paths one file: the system's identity of a file that is
// there, the whole path with every link followed of one that is not yet.
// Empty for a device, which takes any number of roles (/dev/null).
std::string identity(const std::string& target) {
    const os::Kind kind = os::status_of(target).kind;
    if (kind == os::Kind::device) return {};
    if (kind != os::Kind::missing) return os::identity(target);
    std::error_code ec;
    const std::filesystem::path whole =
        std::filesystem::weakly_canonical(std::filesystem::absolute(os::path_of(target), ec), ec);
    return os::text_of(whole.lexically_normal());
}

// The output at `path`, checked: "" when it can be written at `target`. A
// named pipe there is held in `pipes`.
std::string checked_output(const std::string& path, const char* message, InPlace in_place, HeldPipes& pipes,
                           std::string& target) {
    std::string error;
    if (!follow_links(path, target, error) || !check_writable(target, in_place, error)) {
        return formatted(message, path.c_str(), error.c_str());
    }
    if (os::status_of(target).kind == os::Kind::pipe && !pipes.hold(target, error)) {
        return formatted(message, path.c_str(), error.c_str());
    }
    return {};
}

}  // namespace

std::string check_run_files(const Options& options, const std::string& settings_path, HeldPipes& pipes) {
    std::vector<FileUse> uses;
    if (!options.trace_path.empty() && options.trace_path != "-") {
        std::string target;
        std::string error =
            checked_output(options.trace_path, tr("cannot write trace '%s': %s"), InPlace::written, pipes, target);
        if (!error.empty()) return error;
        uses.push_back({options.trace_path, target, tr("trace")});
    }
    if (!options.record_path.empty()) {
        std::string target;
        std::string error =
            checked_output(options.record_path, tr("cannot write recording '%s': %s"), InPlace::written, pipes, target);
        if (!error.empty()) return error;
        if (!options.overwrite && os::status_of(target).kind == os::Kind::regular) {
            return formatted(tr("recording '%s' is there already: name a new file, or add --overwrite to replace it"),
                             options.record_path.c_str());
        }
        uses.push_back({options.record_path, target, tr("recording")});
    }
    for (const SnapRequest& snap : options.snaps) {
        std::string target;
        std::string error =
            checked_output(snap.path, tr("cannot write snap '%s': %s"), InPlace::refused, pipes, target);
        if (!error.empty()) return error;
        uses.push_back({snap.path, target, tr("snap")});
    }
    if (!options.keys_path.empty() && options.keys_path != "-") {
        uses.push_back({options.keys_path, options.keys_path, tr("key script")});
    }
    if (!settings_path.empty() && settings_path != "-") {
        uses.push_back({settings_path, settings_path, tr("settings file")});
    }
    std::vector<std::string> ids;
    for (const FileUse& use : uses) ids.push_back(identity(use.target));
    for (size_t i = 0; i < uses.size(); ++i) {
        for (size_t j = i + 1; j < uses.size(); ++j) {
            // Two snaps of one name: the later picture replaces the earlier.
            if (ids[i].empty() || ids[i] != ids[j] || std::string_view(uses[i].role) == uses[j].role) continue;
            return formatted(tr("'%s' is both the %s and the %s: give each its own file"), uses[j].path.c_str(),
                             uses[i].role, uses[j].role);
        }
    }
    return {};
}

}  // namespace platform
