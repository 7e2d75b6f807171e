/*
 * Keeps finished challenges as tab-separated lines in scores.tsv, each naming the session
 * recording it belongs to. ScoreKeeper::open has to come first: it makes the folders, weighs the
 * old lines into the bests and opens the session. Each keep then flushes the session, appends one
 * line and weighs the new score. A failure to write the scores file is remembered in error_, which
 * stops further keeping and makes commit return false.
 */
#include "host/scores_file.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/summary.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

constexpr char kScoresFile[] = "scores.tsv";
constexpr char kSessions[] = "sessions";
constexpr char kScoresHeader[] =
    "# renda98 kept scores: date, mode, power, hits, hits a second at 56.42, score, session, challenger\n";

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b", and an empty
// line gives one empty field. The views point into `line`, which must outlive them.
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

// The character test refuses what strtod alone would take: signs, exponents, hex, "inf" and
// leading blanks. "1.2.3" passes it, but strtod stops at the second dot, so the end test refuses
// it. A number too large for a double comes back infinite and is refused as well.
bool parse_score(std::string_view text, double& out) {
    // strtod needs a terminated string, which a view into the line is not.
    const std::string s(text);
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// One line of the file, or nothing when it is damaged.
std::optional<KeptScore> parse_line(std::string_view line) {
    const std::vector<std::string_view> fields = split_tabs(line);
    // The eight fields are those keep writes: date, mode, power, hits, rate, score, session and
    // challenger. Only date, mode, score and session are looked at. The date needs ten characters
    // because weigh compares that many.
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
    // At least ten characters wide with six decimals: 12.5 becomes " 12.500000", with one blank in
    // front.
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

}  // namespace

void Bests::weigh(const KeptScore& kept, std::string_view today_date) {
    // Any mode but 0 counts as 1, which keeps the index within the two modes.
    const size_t mode = kept.mode == 0 ? 0 : 1;
    // Strictly greater, so on a tie the score weighed first stays the best.
    if (!ever[mode] || kept.score > ever[mode]->score) ever[mode] = kept;
    // Only the first ten characters of the date, its day, are compared. `today_date` must be just
    // those ten, or nothing matches.
    if (kept.date.compare(0, 10, today_date) == 0 && (!today[mode] || kept.score > today[mode]->score)) {
        today[mode] = kept;
    }
}

std::string scores_folder() {
    const std::string home = os::state_home();
    // An empty home is passed on as an empty folder, not turned into a relative path.
    return home.empty() ? home : os::in_folder(home, "renda98");
}

std::string local_date_time() { return os::local_time("%Y-%m-%dT%H:%M:%S%z"); }

std::vector<KeptScore> read_scores(const std::string& path, std::vector<std::string>& warnings) {
    std::vector<KeptScore> scores;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as no scores yet, without a warning.
    if (!in) return scores;
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    size_t start = 0;
    // Comment and damaged lines are counted too, so the number in a warning is the line's place in
    // the file. A final newline starts no further line: "a\nb\n" gives two.
    for (int number = 1; start < all.size(); ++number) {
        const size_t end = all.find('\n', start);
        // A line cut short (a write that never finished) has no newline.
        const std::optional<KeptScore> kept =
            end == std::string::npos ? std::nullopt : parse_line(std::string_view(all).substr(start, end - start));
        // Comment lines fail to parse as well, but are passed over silently. An empty line is not
        // a comment and is warned of as damaged.
        if (all[start] != '#') {
            if (kept)
                scores.push_back(*kept);
            else
                warnings.push_back(formatted(tr("%s:%d: a damaged line, skipped"), path.c_str(), number));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return scores;
}

Bests kept_bests(const std::string& folder, std::vector<std::string>& warnings) {
    Bests bests;
    // Taken once, so that all the lines are weighed against the same day even if midnight passes
    // meanwhile.
    const std::string today = os::local_time("%Y-%m-%d");
    for (const KeptScore& kept : read_scores(folder + "/" + kScoresFile, warnings)) bests.weigh(kept, today);
    return bests;
}

std::string bests_text(const Bests& bests) {
    std::string out;
    for (size_t mode = 0; mode < 2; ++mode) {
        out += formatted(tr("%s mode: today's best %s, best ever %s"), mode_name(static_cast<int16_t>(mode)),
                         score_text(bests.today[mode]).c_str(), score_text(bests.ever[mode]).c_str());
        out += '\n';
    }
    return out;
}

bool ScoreKeeper::commit() {
    // The session is committed even after a score could not be kept; the earlier failure still
    // makes the result false.
    const bool committed = session_.commit();
    return committed && error_.empty();
}

const std::string& ScoreKeeper::error() const { return error_.empty() ? session_.error() : error_; }

// An empty session_name_ means that open never got as far as naming a session, so there is nothing
// to remove.
ScoreKeeper::~ScoreKeeper() {
    // A session without a kept score proves nothing: it is not kept.
    if (!session_name_.empty() && kept_ == 0) os::remove(folder_ + "/" + session_name_);
}

bool ScoreKeeper::open(const std::string& folder, const std::vector<std::string>& header,
                       std::vector<std::string>& warnings, std::string& error) {
    std::error_code failed;
    // Creates the scores folder as well, being the parent of this one; folders that already exist
    // are no error.
    std::filesystem::create_directories(os::path_of(folder + "/" + kSessions), failed);
    if (failed) {
        error = failed.message();
        return false;
    }
    // Set only once the folders exist. After a failure above, session_name_ is still empty and the
    // destructor removes nothing.
    folder_ = folder;
    bests_ = kept_bests(folder, warnings);
    session_name_ = session_name();
    session_.open(folder + "/" + session_name_, header);
    return true;
}

void ScoreKeeper::keep(const ChallengeResult& result) {
    // After one failure no more lines are added. If the flush below fails instead, error_ stays
    // empty and error() gives the session's own reason.
    if (!error_.empty()) return;
    // The recording first: every kept score can be replayed.
    if (!session_.flush()) return;
    const std::string path = folder_ + "/" + kScoresFile;
    if (!os::start_file(path, kScoresHeader, 0644)) {
        error_ = std::strerror(errno);
        return;
    }
    KeptScore kept{local_date_time(), result.mode, result.point, session_name_};
    char numbers[160];
    // Fills four of the eight fields: power, hits, rate and score. The casts are needed because
    // snprintf converts nothing itself. The score is written with six decimals, so 1/3 is read
    // back as 0.333333 by the next session, while bests_ holds the full value in this one.
    std::snprintf(numbers, sizeof numbers, "%f\t%u\t%.2f\t%f", double(result.power), static_cast<unsigned>(result.hits),
                  hits_per_second(result.hits, result.hit_frames, kPc98FramesPerSecond), result.point);
    std::string line = kept.date + '\t' + mode_name(result.mode) + '\t' + numbers + '\t' + session_name_ + '\t' +
                       std::to_string(result.challenger) + '\n';
    // One write a line: two games appending at once never mix their lines.
    // After a line cut short (a game that died mid-write) this one starts
    // a line of its own; the cut one stays as it is, and is skipped.
    const os::Appended appended = os::append(path, line);
    if (appended != os::Appended::whole) {
        error_ = appended == os::Appended::failed ? std::strerror(errno) : tr("the line was cut short");
        return;
    }
    // Counted only after a whole line was written; with a count of 0 the destructor removes the
    // session's recording.
    ++kept_;
    // The score's own day is passed as today, so it is always weighed for today's best too.
    bests_.weigh(kept, kept.date.substr(0, 10));
}

}  // namespace platform
