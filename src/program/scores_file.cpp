#include "program/scores_file.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "formats/summary.hpp"
#include "machine/staged_file.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"
#include "program/writable.hpp"

namespace platform {

namespace {

constexpr char kScoresFile[] = "scores.tsv";
constexpr char kSessions[] = "sessions";
// Longer than any line a game writes: the date, the mode, four numbers, the
// session's name and the challenger come to some 120 bytes.
constexpr size_t kLongestLine = 1024;
constexpr char kScoresHeader[] =
    "# renda98 kept scores: date, mode, power, hits, hits a second at 56.42, score, session, challenger\n";

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool parse_score(std::string_view text, double& out) {
    const std::string s(text);
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// One line of the file, or nothing when it is damaged.
std::optional<KeptScore> parse_line(std::string_view line) {
    const std::vector<std::string_view> fields = split_tabs(line);
    if (fields.size() != 8 || fields[0].size() < 10) return std::nullopt;
    KeptScore kept;
    kept.date = fields[0];
    if (fields[1] == mode_name(0))
        kept.mode = 0;
    else if (fields[1] == mode_name(1))
        kept.mode = 1;
    else
        return std::nullopt;
    if (!parse_score(fields[5], kept.score)) return std::nullopt;
    kept.session = fields[6];
    if (kept.session.empty()) return std::nullopt;
    return kept;
}

std::string score_text(const std::optional<KeptScore>& kept) {
    if (!kept) return tr("none");
    char number[64];
    std::snprintf(number, sizeof number, "%10f", kept->score);
    return formatted(tr("%s (%s)"), number, kept->session.c_str());
}

// The session's recording, relative to the folder: its start's date and
// time, and the process, so that two games started in one second never
// share one.
std::string session_name() {
    return std::string(kSessions) + "/" + os::local_time("%Y-%m-%d-%H%M%S") + "-" + std::to_string(os::process_id()) +
           ".keys";
}

// Makes the scores file at `path` with its header in it. It appears whole,
// made under a name of its own and linked into place: another game that
// appends at once never writes before the header, nor has its line written
// over by it. One that made the file first has made it for both.
bool create_scores_file(const std::string& path, std::string& failure) {
    const std::string own = path + "." + std::to_string(os::process_id()) + ".new";
    os::remove(own);
    std::FILE* file = os::create_new(own, 0644);
    if (file == nullptr) {
        failure = std::strerror(errno);
        return false;
    }
    const size_t n = std::fwrite(kScoresHeader, 1, sizeof kScoresHeader - 1, file);
    const int write_errno = errno;
    const bool whole = std::fclose(file) == 0 && n == sizeof kScoresHeader - 1;
    const bool linked = whole && os::link_unless_there(own, path);
    const int link_errno = errno;
    os::remove(own);
    if (!whole) failure = n == 0 ? std::strerror(write_errno) : tr("the line was cut short");
    if (whole && !linked) failure = std::strerror(link_errno);
    return linked;
}

}  // namespace

void Bests::weigh(const KeptScore& kept, std::string_view today_date) {
    const size_t mode = kept.mode == 0 ? 0 : 1;
    if (!ever[mode] || kept.score > ever[mode]->score) ever[mode] = kept;
    if (kept.date.compare(0, 10, today_date) == 0 && (!today[mode] || kept.score > today[mode]->score)) {
        today[mode] = kept;
    }
}

std::string scores_folder() {
    const std::string home = os::state_home();
    return home.empty() ? home : os::in_folder(home, "renda98");
}

std::string local_date_time() { return os::local_time("%Y-%m-%dT%H:%M:%S%z"); }

bool read_scores(const std::string& path, const std::function<void(const KeptScore&)>& each, const ScoreWarning& warn,
                 std::string& error) {
    const auto failed = [&](const char* reason) {
        error = formatted(tr("cannot read scores '%s': %s"), path.c_str(), reason);
        return false;
    };
    // Opened without waiting: a named pipe opened for reading waits for a
    // writer, maybe forever.
    const os::Reading reading = os::open_to_read(path);
    if (reading.not_regular) return failed(tr("it is not a regular file"));
    if (reading.file == nullptr) return reading.error == ENOENT || failed(std::strerror(reading.error));
    const std::unique_ptr<FILE, int (*)(FILE*)> in(reading.file, std::fclose);

    // A piece at a time, and of each line no more than a good line can
    // hold: the file only ever grows, and a damaged line may be of any size.
    std::string line;
    line.reserve(kLongestLine);
    bool overlong = false;
    int number = 0;
    const auto take = [&](bool whole) {
        ++number;
        if (!line.empty() && line.front() == '#') return;
        // A line cut short (a write that never finished) has no newline.
        const std::optional<KeptScore> kept = whole && !overlong ? parse_line(line) : std::nullopt;
        if (kept)
            each(*kept);
        else
            warn(formatted(tr("%s:%d: a damaged line, skipped"), path.c_str(), number));
    };
    char piece[1 << 16];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, in.get())) > 0) {
        std::string_view rest(piece, got);
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end);
            const size_t room = kLongestLine - line.size();
            overlong = overlong || part.size() > room;
            line.append(part.substr(0, room));
            if (end == std::string_view::npos) break;
            take(true);
            line.clear();
            overlong = false;
            rest.remove_prefix(end + 1);
        }
    }
    if (std::ferror(in.get())) return failed(std::strerror(errno));
    if (!line.empty() || overlong) take(false);
    return true;
}

bool kept_bests(const std::string& folder, Bests& bests, const ScoreWarning& warn, std::string& error) {
    const std::string today = os::local_time("%Y-%m-%d");
    return read_scores(
        folder + "/" + kScoresFile, [&](const KeptScore& kept) { bests.weigh(kept, today); }, warn, error);
}

std::string bests_text(const Bests& bests) {
    std::string out;
    for (size_t mode = 0; mode < 2; ++mode) {
        out += formatted(tr("%s: today's best %s, best ever %s"), mode_text(static_cast<int16_t>(mode)),
                         score_text(bests.today[mode]).c_str(), score_text(bests.ever[mode]).c_str());
        out += '\n';
    }
    return out;
}

bool ScoreKeeper::commit() {
    const bool committed = session_.commit();
    return committed && failure_.empty();
}

std::string ScoreKeeper::error() const {
    const std::string session = folder_ + "/" + session_name_;
    if (failure_.empty())
        return formatted(tr("writing recording '%s' failed: %s"), session.c_str(), session_.error().c_str());
    const std::string scores = folder_ + "/" + kScoresFile;
    return formatted(tr("keeping scores in '%s' failed: %s; the session's recording is kept in '%s'"), scores.c_str(),
                     failure_.c_str(), session.c_str());
}

ScoreKeeper::~ScoreKeeper() {
    // A session without a kept score proves nothing: it is not kept, unless
    // a score it played could not be kept.
    if (!session_name_.empty() && kept_ == 0 && failure_.empty()) {
        os::remove(folder_ + "/" + session_name_);
    }
}

bool ScoreKeeper::open(const std::string& folder, const std::vector<std::string>& header, const ScoreWarning& warn,
                       std::string& error) {
    const auto refused = [&error](const std::string& path, const std::string& reason) {
        error = formatted(tr("cannot keep scores in '%s': %s"), path.c_str(), reason.c_str());
        return false;
    };
    std::error_code failed;
    std::filesystem::create_directories(os::path_of(folder), failed);
    if (failed) return refused(folder, failed.message());
    folder_ = folder;
    if (!kept_bests(folder, bests_, warn, error)) return false;
    // Both places are checked now, before anything is made: a game is never
    // played for scores that cannot be kept. The scores go where a link in
    // their place leads.
    const std::string scores = folder + "/" + kScoresFile;
    std::string reason;
    if (!follow_links(scores, scores_path_, reason) || !check_appendable(scores_path_, reason)) {
        return refused(scores, reason);
    }
    const std::string sessions = folder + "/" + kSessions;
    std::filesystem::create_directories(os::path_of(sessions), failed);
    if (failed) return refused(sessions, failed.message());
    const std::string name = session_name();
    if (!check_writable(folder + "/" + name, InPlace::refused, reason)) return refused(sessions, reason);
    session_name_ = name;
    session_.open(folder + "/" + session_name_, header);
    return true;
}

void ScoreKeeper::keep(const ChallengeResult& result) {
    if (!failure_.empty()) return;
    // The recording first: every kept score can be replayed.
    if (!session_.flush()) return;
    const std::string& path = scores_path_;
    if (os::status_of(path).kind == os::Kind::missing && !create_scores_file(path, failure_)) return;
    KeptScore kept{local_date_time(), result.mode, result.point, session_name_};
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%f\t%u\t%.2f\t%f", double(result.power), static_cast<unsigned>(result.hits),
                  hits_per_second(result.hits, result.hit_frames, kPc98FramesPerSecond), result.point);
    std::string line = kept.date + '\t' + mode_name(result.mode) + '\t' + numbers + '\t' + session_name_ + '\t' +
                       std::to_string(result.challenger) + '\n';
    // After a line cut short (a game that died mid-write) this one starts
    // a line of its own; the cut one stays as it is, and is skipped. One
    // write a line: two games appending at once never mix their lines.
    const os::Appended appended = os::append(path, line);
    if (appended != os::Appended::whole) {
        failure_ = appended == os::Appended::failed ? std::strerror(errno) : tr("the line was cut short");
        return;
    }
    ++kept_;
    bests_.weigh(kept, kept.date.substr(0, 10));
}

}  // namespace platform
