#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"

// The .qrnr replay file: a line-oriented text of the match's set-up, then the tick stream,
// the controller blocks and the end line. Works on streams and paths only.
namespace talvok {

// Tick and block numbers a file may ask for: a day of play at 60 Hz. A line naming more fails
// as damaged, so a short file cannot make the reader fill gigabytes.
inline constexpr kelprun::u64 kMaxReplayCount = 5'184'000;

// Writes the whole file, identification line to end line; the caller checks the stream.
void write_replay_file(const ReplayData& data, std::ostream& out);
std::string replay_file_text(const ReplayData& data);

// Fills `data` from the stream; false with `error` set to a text that reads after "it"
// ("is not a replay", "has a damaged input line" ...). With `header_only` the reading stops
// at the "stream" line. `max_count` lowers the tick and block limit (the fuzzer's memory).
bool read_replay_file(std::istream& in, ReplayData& data, std::string& error, bool header_only,
                      kelprun::u64 max_count = kMaxReplayCount);
// The same on a file; "cannot be opened" when it cannot be read.
bool read_replay_path(const std::filesystem::path& path, ReplayData& data, std::string& error,
                      bool header_only);

// Writes the file through a flushed hidden temporary renamed over `path` (parent folders are
// made first); true when the whole file stands under its name. On failure an older file of
// that name is untouched and no temporary is left.
bool save_replay_file(const ReplayData& data, const std::filesystem::path& path);

// The word of a game-mode number in files, file names and logs ("versus", "training" ...;
// "mode" for numbers without one).
const char* replay_mode_word(kelprun::u32 mode);

// The kind of match a replay holds by its mode ("STORY", "CPU_VERSUS", "LOCAL_2P" ...);
// empty for modes without one.
std::string match_origin_name(const ReplayData& data);

}  // namespace talvok
