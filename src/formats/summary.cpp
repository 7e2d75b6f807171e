/*
 * Turns finished challenges into a summary, as sentences in the player's language or as a
 * tab-separated table. The results are first added up, then written one a line, with the totals
 * last. Both forms draw their figures from the same number and rate helpers, so they show the same
 * digits. Each hit rate appears twice, at the PC-98's pace and at the caller's.
 */
#include "formats/summary.hpp"

#include <cstdio>

#include "messages/messages.hpp"

namespace platform {

namespace {

// A number as printf's `format` gives it.
std::string number(const char* format, double value) {
    // A longer result is cut to 63 characters rather than overrunning the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Hits a second, to two decimals.
std::string rate(uint32_t hits, uint64_t frames, double frames_per_second) {
    return number("%.2f", hits_per_second(hits, frames, frames_per_second));
}

struct Totals {
    uint32_t hits = 0;
    uint64_t frames = 0;
    double best = 0.0;
};

Totals totals_of(const std::vector<ChallengeResult>& results) {
    Totals totals;
    for (const ChallengeResult& r : results) {
        totals.hits += r.hits;
        totals.frames += r.hit_frames;
        // Overwritten, not compared: bests of 3, 5 and 5 total 5 because the last is 5, so the
        // order of the results matters. An empty list leaves 0.
        totals.best = r.best;
    }
    return totals;
}

// "N hits in M frames", as the player's language counts hits.
std::string hits_in_frames(uint32_t hits, uint64_t frames) {
    // The hit count alone picks singular or plural. The casts make the arguments match %u and %llu
    // whatever types lie behind the fixed-width names.
    return formatted(trn("%u hit in %llu frames", "%u hits in %llu frames", hits), static_cast<unsigned>(hits),
                     static_cast<unsigned long long>(frames));
}

std::string text_line(const ChallengeResult& r, double fps) {
    // The score and the best as the flight screen shows them.
    return formatted(tr("challenger %d, %s: power %s, %s: %s a second at the PC-98's 56.42 frames a second, %s at "
                        "%s (--fps); launch speed %s, score %s, best %s"),
                     r.challenger, mode_text(r.mode), number("%f", double(r.power)).c_str(),
                     hits_in_frames(r.hits, r.hit_frames).c_str(),
                     rate(r.hits, r.hit_frames, kPc98FramesPerSecond).c_str(), rate(r.hits, r.hit_frames, fps).c_str(),
                     number("%g", fps).c_str(), number("%f", double(r.launch_speed)).c_str(),
                     number("%10f", r.point).c_str(), number("%10f", r.best).c_str());
}

}  // namespace

// Not translated, so the table reads the same in every language; any mode but 0 counts as
// alternating.
const char* mode_name(int16_t mode) { return mode == 0 ? "space" : "alternating"; }

const char* mode_text(int16_t mode) { return mode == 0 ? tr("space mode") : tr("alternating mode"); }

std::string summary_row(const ChallengeResult& r, double fps) {
    // The ten cells must keep the order of the header in summary(). The %10f cells are padded with
    // spaces: 12.5 becomes " 12.500000".
    return std::to_string(r.challenger) + '\t' + mode_name(r.mode) + '\t' + number("%f", double(r.power)) + '\t' +
           std::to_string(r.hits) + '\t' + std::to_string(r.hit_frames) + '\t' +
           rate(r.hits, r.hit_frames, kPc98FramesPerSecond) + '\t' + rate(r.hits, r.hit_frames, fps) + '\t' +
           number("%f", double(r.launch_speed)) + '\t' + number("%10f", r.point) + '\t' + number("%10f", r.best);
}

std::string summary(const std::vector<ChallengeResult>& results, SummaryFormat format, double fps) {
    const Totals totals = totals_of(results);
    std::string out;
    if (format == SummaryFormat::tsv) {
        out = "challenger\tmode\tpower\thits\thit_frames\thits_per_second_at_56.42\thits_per_second_at_" +
              number("%g", fps) + "\tlaunch_speed\tscore\tbest\n";
        for (const ChallengeResult& r : results) out += summary_row(r, fps) + '\n';
        // The empty cells stand under mode, power, launch speed and score, which have no total.
        // The rates come from the summed hits and frames, not from averaging the rows, so longer
        // challenges weigh more.
        out += "total\t\t\t" + std::to_string(totals.hits) + '\t' + std::to_string(totals.frames) + '\t' +
               rate(totals.hits, totals.frames, kPc98FramesPerSecond) + '\t' + rate(totals.hits, totals.frames, fps) +
               "\t\t\t" + number("%10f", totals.best) + '\n';
        return out;
    }
    for (const ChallengeResult& r : results) out += text_line(r, fps) + '\n';
    // The size is passed twice: to trn to choose the plural, then to fill %zu.
    out += formatted(trn("total: %zu challenge, %s: %s a second at 56.42, %s at %s; best %s",
                         "total: %zu challenges, %s: %s a second at 56.42, %s at %s; best %s", results.size()),
                     results.size(), hits_in_frames(totals.hits, totals.frames).c_str(),
                     rate(totals.hits, totals.frames, kPc98FramesPerSecond).c_str(),
                     rate(totals.hits, totals.frames, fps).c_str(), number("%g", fps).c_str(),
                     number("%10f", totals.best).c_str());
    out += '\n';
    return out;
}

}  // namespace platform
