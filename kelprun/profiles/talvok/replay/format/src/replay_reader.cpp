/*
 * Reads replay text into a ReplayData. After the identification line, header lines set fields
 * until a line keyed stream; the lines after it list changes to the inputs and controller blocks.
 * One ReplayReader holds the latest tick and block and copies them into the lists for the numbers
 * in between, so a change applies from its own number onward and line order matters. The first bad
 * line ends the read with false and an error text, and what was read before it stays in the data.
 */
#include <cstring>
#include <fstream>
#include <istream>

#include "line_words.h"
#include "talvok/replay_format/hex_text.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// The trailing blank is part of the match, so a first line of QRN7-REPLAY alone is not a replay.
constexpr std::string_view kIdentification = "QRN7-REPLAY ";
constexpr const char* kDamagedInput = "has a damaged input line";
constexpr const char* kDamagedController = "has a damaged controller line";

// Takes LF and CR LF line ends alike; a CR left in place would end up in the texts taken with
// rest(), such as the names.
bool next_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The reader's running state: the tick and the block being built, copied forward to fill
// the numbers that unchanged ticks and blocks left out.
class ReplayReader {
 public:
  // Holds references to data and error, so both must outlive the reader.
  ReplayReader(ReplayData& data, std::string& error, u64 max_count)
      : data_(data), error_(error), max_count_(max_count) {}

  // False with the error set at a bad line.
  bool header_line(std::string_view key, LineWords& words);
  bool stream_line(std::string_view key, LineWords& words);
  bool finish();

 private:
  bool fail(const char* text) {
    error_ = text;
    return false;
  }
  // Appends copies of the current tick until the list holds count ticks. With 2 ticks stored, a
  // count of 4 adds ticks 2 and 3; a count of 2 or less adds nothing.
  void fill_ticks(u64 count) {
    while (data_.inputs.size() < count) data_.inputs.push_back(current_tick_);
  }
  void fill_blocks(u64 count) { pad_controller_blocks(data_, count, current_block_); }

  bool fighter_line(LineWords& words);
  bool input_line(LineWords& words);
  bool controller_line(LineWords& words);
  void check_line(LineWords& words);
  bool end_line(LineWords& words);

  ReplayData& data_;
  std::string& error_;
  u64 max_count_;
  ReplayTick current_tick_;
  // Starts as zeros, so a byte that no controller line has named yet reads as 0.
  ControllerBlock current_block_{};
};

bool ReplayReader::header_line(std::string_view key, LineWords& words) {
  ReplayData& d = data_;
  if (key == "build") {
    d.build = words.rest();
  } else if (key == "sim") {
    d.sim = clamped(signed_decimal(words.word()), INT32_MIN, INT32_MAX);
  } else if (key == "recorded") {
    d.recorded = words.word();
  } else if (key == "rate") {
    d.rate = as_u32(unsigned_decimal(words.word()));
  } else if (key == "mode") {
    d.mode = as_u32(unsigned_decimal(words.word()));
  } else if (key == "stage") {
    d.stage = as_u32(unsigned_decimal(words.word()));
  } else if (key == "seed") {
    d.seed = hex_word(words.word());
  } else if (key == "first_random") {
    d.first_random = hex_word(words.word());
    d.has_first_random = true;
  } else if (key == "phase") {
    d.phase = clamped(signed_decimal(words.word()), INT32_MIN, INT32_MAX);
  } else if (key == "start") {
    d.start = words.word() == "rematch" ? 1 : 0;
  } else if (key == "rounds") {
    d.rounds = clamped(signed_decimal(words.word()), 0, 5);
  } else if (key == "cpu_level") {
    // -1 means no level, and the writer then leaves the line out; 300 reads as 255.
    d.cpu_level = clamped(signed_decimal(words.word()), -1, 255);
  } else if (key == "origin") {
    d.origin = words.word();
  } else if (key == "p1_name") {
    d.side_names[0] = words.rest();
  } else if (key == "p1_rank") {
    d.side_ranks[0] = words.rest();
  } else if (key == "p2_name") {
    d.side_names[1] = words.rest();
  } else if (key == "p2_rank") {
    d.side_ranks[1] = words.rest();
  } else if (key == "cpu_tier") {
    d.cpu_tier = words.rest();
  } else if (key == "art") {
    d.alternate_art = words.word() == "alternate";
  } else if (key == "needs") {
    NeededFile need;
    need.name = words.word();
    need.size = unsigned_decimal(words.word());
    d.needs.push_back(std::move(need));
  } else if (key == "fighter") {
    return fighter_line(words);
  } else if (key == "ticks") {
    const u64 ticks = unsigned_decimal(words.word());
    // Compared at 64 bits before the cast: under a limit below 2^32, a count of 4294967297 is
    // refused instead of being cut to 1.
    if (ticks > max_count_) return fail(kDamagedInput);
    d.ticks = static_cast<u32>(ticks);
  } else if (key == "decided") {
    d.decided = as_u32(unsigned_decimal(words.word()));
  } else if (key == "winner") {
    const std::string_view side = words.word();
    const auto number = signed_decimal(words.word());
    // The number counts only after the word "side": "side 1" gives 1, while "none" and "team 1"
    // both give -1.
    d.winner = side == "side" ? clamped(number, INT32_MIN, INT32_MAX) : -1;
  } else if (key == "memory") {
    MemoryLine line;
    line.address = hex_word(words.word());
    if (!hex_to_bytes(words.word(), line.bytes)) return fail("has a damaged memory line");
    d.memory.push_back(std::move(line));
  } else if (key == "fighter_memory") {
    FighterMemoryLine line;
    const u64 slot = unsigned_decimal(words.word());
    line.offset = hex_word(words.word());
    // The slot is still 64 bits wide here, so a huge one cannot wrap to a valid slot in the cast
    // below.
    if (slot >= kReplaySlots || !hex_to_bytes(words.word(), line.bytes)) {
      return fail("has a damaged fighter_memory line");
    }
    line.slot = static_cast<u32>(slot);
    d.fighter_memory.push_back(std::move(line));
  }
  // Unknown keys end up here too and are skipped without an error.
  return true;
}

// "fighter <slot> side <s> character <n> <name> control <human|cpu>", read by position.
bool ReplayReader::fighter_line(LineWords& words) {
  const u64 slot = unsigned_decimal(words.word());
  // Drops "side", the side number and "character". Each call moves on by one word, so these calls
  // must keep the order of the line.
  words.word();
  words.word();
  words.word();
  const u32 character = as_u32(unsigned_decimal(words.word()));
  const std::string_view name = words.word();
  words.word();
  const bool human = words.word() == "human";
  // A slot out of range skips the line and the read goes on, unlike in fighter_memory, where it is
  // an error.
  if (slot >= kReplaySlots) return true;
  data_.present[slot] = true;
  data_.characters[slot] = character;
  data_.fighter_names[slot] = name;
  data_.human[slot] = human;
  return true;
}

bool ReplayReader::stream_line(std::string_view key, LineWords& words) {
  if (key == "i") return input_line(words);
  if (key == "c") return controller_line(words);
  if (key == "h") check_line(words);
  if (key == "end") return end_line(words);
  return true;
}

bool ReplayReader::input_line(LineWords& words) {
  const u64 tick = unsigned_decimal(words.word());
  const u64 slot = unsigned_decimal(words.word());
  const u32 buttons = hex_word(words.word());
  std::string extra;
  if (tick > max_count_ || slot >= kReplaySlots || !hex_to_bytes(words.word(), extra) ||
      extra.size() != kSlotExtraBytes) {
    return fail(kDamagedInput);
  }
  // Must come before the change below: it stores the ticks before this one with the old input. The
  // changed tick itself is stored by a later fill.
  fill_ticks(tick);
  SlotInput& input = current_tick_.inputs[slot];
  input.buttons = buttons;
  std::memcpy(input.extra.data(), extra.data(), kSlotExtraBytes);
  // Nothing sets this back to 0, so a slot stays present from its first input line onward.
  current_tick_.present[slot] = 1;
  return true;
}

bool ReplayReader::controller_line(LineWords& words) {
  const u64 block = unsigned_decimal(words.word());
  if (block > max_count_) return fail(kDamagedController);
  // As with inputs, the blocks before this number are stored before any piece alters the current
  // one.
  fill_blocks(block);
  for (std::string_view piece = words.word(); !piece.empty(); piece = words.word()) {
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos) return fail(kDamagedController);
    const u64 offset = hex_number(piece.substr(0, equals));
    std::string bytes;
    // The offset is checked first so that the subtraction cannot wrap below zero. A piece may end
    // exactly at the block's end, but not one byte past it.
    if (!hex_to_bytes(piece.substr(equals + 1), bytes) || offset > kControllerBlockBytes ||
        bytes.size() > kControllerBlockBytes - offset) {
      return fail(kDamagedController);
    }
    std::memcpy(current_block_.data() + offset, bytes.data(), bytes.size());
  }
  return true;
}

void ReplayReader::check_line(LineWords& words) {
  const u64 tick = unsigned_decimal(words.word());
  // A second line for the same tick overwrites the first, and words missing from the line read as
  // 0.
  CheckWords& check = data_.check_words[tick];
  for (u32& word : check) word = hex_word(words.word());
}

bool ReplayReader::end_line(LineWords& words) {
  const u64 ticks = unsigned_decimal(words.word());
  const u64 blocks = unsigned_decimal(words.word());
  // Both counts are checked before either list grows.
  if (ticks > max_count_ || blocks > max_count_) return fail(kDamagedInput);
  fill_ticks(ticks);
  // Stores the last changed block and its repeats; the header has no block count that could do
  // this in finish.
  fill_blocks(blocks);
  return true;
}

// Covers a stream that stops early: the header's tick count is reached by repeating the last
// input. A list that is already longer is kept.
bool ReplayReader::finish() {
  fill_ticks(data_.ticks);
  return true;
}

bool read_identification(std::istream& in, std::string& error) {
  std::string line;
  if (!next_line(in, line) || line.size() < kIdentification.size() ||
      line.compare(0, kIdentification.size(), kIdentification) != 0) {
    error = "is not a replay";
    return false;
  }
  // The version as atoi reads it: a text without digits is 0, so not 1 either.
  if (std::atoi(line.c_str() + kIdentification.size()) != 1) {
    error = "is a replay of a newer format";
    return false;
  }
  return true;
}

}  // namespace

bool read_replay_file(std::istream& in, ReplayData& data, std::string& error, bool header_only,
                      kelprun::u64 max_count) {
  if (!read_identification(in, error)) return false;
  // Reset only after the identification matched, so a file that is not a replay leaves the
  // caller's data as it was.
  data = ReplayData{};
  ReplayReader reader(data, error, max_count);
  bool in_stream = false;
  std::string line;
  while (next_line(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The words and the key are views into line and hold only until the next line is read.
    LineWords words(line);
    const std::string_view key = words.key();
    if (!in_stream && key == "stream") {
      // Returns before finish, so the inputs stay empty although ticks has the header's count.
      if (header_only) return true;
      in_stream = true;
      continue;
    }
    if (!(in_stream ? reader.stream_line(key, words) : reader.header_line(key, words))) return false;
  }
  if (!in_stream) {
    error = "has no inputs";
    return false;
  }
  return reader.finish();
}

bool read_replay_path(const std::filesystem::path& path, ReplayData& data, std::string& error,
                      bool header_only) {
  // Binary mode leaves the line ends as they are in the file; next_line deals with them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  return read_replay_file(in, data, error, header_only);
}

}  // namespace talvok
