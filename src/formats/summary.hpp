// A run's summary: one line for each finished challenge and a total, as a
// player reads it or as a table a program reads (tab-separated).
#pragma once

#include <string>
#include <vector>

#include "formats/challenge_log.hpp"

namespace platform {

enum class SummaryFormat { text, tsv };

// `frames_per_second`: the run's own pace, beside the PC-98's.
std::string summary(const std::vector<ChallengeResult>& results, SummaryFormat format, double frames_per_second);

// One challenge as a row of the table, without the newline.
std::string summary_row(const ChallengeResult& result, double frames_per_second);

// The mode's name as the summary's table and the scores file write it.
const char* mode_name(int16_t mode);

// The mode as a line to read names it, in the player's language.
const char* mode_text(int16_t mode);

}  // namespace platform
