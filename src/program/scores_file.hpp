// The player's kept scores, when they ask for them (--scores): every
// finished challenge appended as one line to
// $XDG_STATE_HOME/renda98/scores.tsv (~/.local/state/renda98/scores.tsv
// when that is not set), tab-separated:
//
//   DATE  MODE  POWER  HITS  HITS_A_SECOND  SCORE  SESSION  CHALLENGER
//
// DATE the local date and time (2026-12-20T15:30:05+0900), MODE space or
// alternating, HITS_A_SECOND at the PC-98's 56.42 frames a second, SESSION
// the recording of the whole session beside it (sessions/DATE-TIME-PID.keys,
// which --keys and --summary replay), CHALLENGER the challenge's number in
// it. Lines are only ever appended, each with one write on a file opened
// for appending, so two games can keep scores at once; `#` begins a
// comment line.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/challenge_log.hpp"
#include "program/recorder.hpp"

namespace platform {

struct KeptScore {
    std::string date;
    int16_t mode = 0;
    double score = 0.0;
    std::string session;
};

// Today's best and the best ever, for each mode (0 Space, 1 alternating).
struct Bests {
    std::array<std::optional<KeptScore>, 2> today, ever;
    void weigh(const KeptScore& kept, std::string_view today_date);
};

// The folder the scores are kept in; empty when neither XDG_STATE_HOME (an
// absolute path) nor HOME says where.
std::string scores_folder();

// The local date and time as the scores file writes it; its first ten
// characters are the date.
std::string local_date_time();

// Told of each damaged line of the scores file, as a warning naming the
// file and the line.
using ScoreWarning = std::function<void(const std::string&)>;

// Reads the kept scores of `path` as a stream, each handed to `each` in the
// file's order; a damaged line is skipped and `warn` told of it. A missing
// file keeps none. False when the file is there but cannot be read (a
// directory, a named pipe, a read that fails), and then `error` is the one
// line that says so, naming the file.
bool read_scores(const std::string& path, const std::function<void(const KeptScore&)>& each, const ScoreWarning& warn,
                 std::string& error);

// Today's best and the best ever kept in `folder`, into `bests`; damaged
// lines and failures as read_scores reports them.
bool kept_bests(const std::string& folder, Bests& bests, const ScoreWarning& warn, std::string& error);

// What --bests prints.
std::string bests_text(const Bests& bests);

class ScoreKeeper {
public:
    ScoreKeeper() = default;
    ~ScoreKeeper();
    ScoreKeeper(const ScoreKeeper&) = delete;
    ScoreKeeper& operator=(const ScoreKeeper&) = delete;

    // Reads what `folder` keeps and starts the session's recording there
    // (sessions/DATE-TIME-PID.keys, begun at the first frame), with `header`
    // as its comment lines. False when the folder cannot be made, its scores
    // cannot be read, or the scores file or the sessions folder cannot be
    // written, and then `error` is the one line that says so, naming it.
    bool open(const std::string& folder, const std::vector<std::string>& header, const ScoreWarning& warn,
              std::string& error);
    // The session's recording, told of every key event and frame.
    Recorder& session() { return session_; }
    // Appends the challenge, once the recording holds all it needs to prove
    // it. After a failed write nothing more is kept, and the session's
    // recording is kept whatever it holds.
    void keep(const ChallengeResult& result);
    // Writes out the rest of the session; false when anything kept could
    // not be written, and then error() is the one line that says so,
    // naming the scores file and the session's recording.
    bool commit();
    const Bests& bests() const { return bests_; }
    std::string error() const;

private:
    std::string folder_;
    std::string scores_path_;   // the scores file, or where a link in its place leads
    std::string session_name_;  // relative to the folder
    Recorder session_;
    Bests bests_;
    int kept_ = 0;
    std::string failure_;  // why a score could not be kept
};

}  // namespace platform
