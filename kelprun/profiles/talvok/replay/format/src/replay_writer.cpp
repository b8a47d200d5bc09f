/*
 * Writes a ReplayData as the line text that the replay reader takes back. The header comes first
 * and closes with the stream line, then come the input changes with their check words, the
 * controller block changes and an end line with both counts. Unchanged ticks and blocks get no
 * line, so the reader relies on those counts to restore the repeats at the end. All output goes
 * through one LineWriter on the caller's stream.
 */
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "talvok/replay_format/hex_text.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

using kelprun::u64;

// Display texts are one line each: every control byte becomes a blank.
std::string without_controls(std::string text) {
  for (char& c : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative where char
    // is signed.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

// Texts written unchanged still keep to their line: a line feed or carriage return (which the
// reader would take as the line's end) becomes a blank, so the text reads back as written.
std::string on_one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// The returned view points into buffer and holds until the buffer is next changed.
std::string_view as_bytes(const SlotInput& input, std::string& buffer) {
  buffer.assign(reinterpret_cast<const char*>(input.extra.data()), input.extra.size());
  return buffer;
}

class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}

  // One call must produce fewer than 160 characters, because n is the full length even when
  // snprintf cuts the text. Names and byte strings of free length therefore go through text().
  template <typename... Args>
  void format(const char* pattern, Args... args) {
    char line[160];
    const int n = std::snprintf(line, sizeof line, pattern, args...);
    out_.write(line, n);
  }
  void text(std::string_view s) { out_.write(s.data(), static_cast<std::streamsize>(s.size())); }
  void keyed(const char* key, std::string_view value) {
    text(key);
    text(" ");
    text(on_one_line(std::string(value)));
    text("\n");
  }
  void keyed_if_set(const char* key, const std::string& value) {
    if (!value.empty()) keyed(key, without_controls(value));
  }

 private:
  std::ostream& out_;
};

void write_header(const ReplayData& d, LineWriter& w) {
  // Has to be the very first line: the reader checks it before it starts skipping # lines.
  w.text("QRN7-REPLAY 1\n");
  w.text("# Talvok: Quorrin 7 replay: the match's setup and every fighter's input, tick by tick.\n");
  w.text("# The format is described in kelprun/profiles/talvok/notes/replay_format.md.\n");
  w.keyed("build", d.build);
  w.format("sim %d\n", d.sim);
  w.keyed("recorded", d.recorded);
  w.format("rate %u\n", d.rate);
  // The word is there for people; the reader takes the number and ignores the rest.
  w.format("mode %u %s\n", d.mode, replay_mode_word(d.mode));
  w.format("stage %u\n", d.stage);
  w.format("seed %08x\n", d.seed);
  if (d.has_first_random) w.format("first_random %08x\n", d.first_random);
  w.format("phase %d\n", d.phase);
  w.text(d.start == 1 ? "start rematch\n" : "start battle\n");
  if (d.rounds != 0) w.format("rounds %d\n", d.rounds);
  // Level 0 is written, unlike 0 rounds above, because here -1 is the value for none.
  if (d.cpu_level >= 0) w.format("cpu_level %d\n", d.cpu_level);
  w.keyed_if_set("origin", d.origin);
  w.keyed_if_set("p1_name", d.side_names[0]);
  w.keyed_if_set("p1_rank", d.side_ranks[0]);
  w.keyed_if_set("p2_name", d.side_names[1]);
  w.keyed_if_set("p2_rank", d.side_ranks[1]);
  w.keyed_if_set("cpu_tier", d.cpu_tier);
  w.text(d.alternate_art ? "art alternate\n" : "art original\n");
  for (const NeededFile& need : d.needs) {
    // The name has to be a single word, since the reader takes the next word as the size.
    w.text("needs " + need.name);
    w.format(" %" PRIu64 "\n", need.size);
  }
  for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
    if (!d.present[slot]) continue;
    // The side follows from the slot: 0 and 2 are side 0, 1 and 3 are side 1. The reader goes by
    // position, so the name that follows must be exactly one word.
    w.format("fighter %zu side %zu character %u ", slot, slot & 1, d.characters[slot]);
    w.text(d.fighter_names[slot]);
    w.text(d.human[slot] ? " control human\n" : " control cpu\n");
  }
  w.format("ticks %u\n", d.ticks);
  w.format("decided %u\n", d.decided);
  if (d.winner < 0) {
    w.text("winner none\n");
  } else {
    w.format("winner side %d\n", d.winner);
  }
  for (const MemoryLine& line : d.memory) {
    w.format("memory %08x ", line.address);
    w.text(bytes_to_hex(line.bytes));
    w.text("\n");
  }
  for (const FighterMemoryLine& line : d.fighter_memory) {
    // The slot is decimal but the offset is hex, matching how the reader parses each.
    w.format("fighter_memory %u %x ", line.slot, line.offset);
    w.text(bytes_to_hex(line.bytes));
    w.text("\n");
  }
  w.text("stream\n");
}

// Each slot's input is written when it first appears and whenever it changes.
void write_ticks(const ReplayData& d, LineWriter& w) {
  // Points at the input last written for each slot, null before the first one. The pointers stay
  // valid because d does not change here.
  std::array<const SlotInput*, kReplaySlots> last{};
  std::string extra;
  // Moves through the check words in step with the ticks, so entries at or past the end of the
  // inputs are not written.
  auto check = d.check_words.begin();
  for (std::size_t t = 0; t < d.inputs.size(); ++t) {
    for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
      const SlotInput& input = d.inputs.inputs[t][slot];
      if (d.inputs.presence[t][slot] == 0) continue;
      // Buttons 10, 10, 30 with equal extra bytes give lines for ticks 0 and 2 only.
      if (last[slot] != nullptr && *last[slot] == input) continue;
      w.format("i %zu %zu %08x ", t, slot, input.buttons);
      w.text(bytes_to_hex(as_bytes(input, extra)));
      w.text("\n");
      last[slot] = &input;
    }
    while (check != d.check_words.end() && check->first < t) ++check;
    if (check != d.check_words.end() && check->first == t) {
      const CheckWords& c = check->second;
      w.format("h %zu %08x %08x %08x %08x %08x\n", t, c[0], c[1], c[2], c[3], c[4]);
    }
  }
}

// Where the changed run that starts at `start` ends: each differing byte extends it, and five
// unchanged bytes in a row close it (a shorter gap is carried inside the run).
std::size_t run_end(const ControllerBlock& block, const ControllerBlock& previous, std::size_t start,
                    bool all_differ) {
  std::size_t end = start + 1;
  for (std::size_t i = end; i < block.size() && i < end + 5; ++i) {
    // Moving end also moves the loop's limit. With changes at 0x10 and 0x15 the run ends at 0x16;
    // with changes at 0x10 and 0x16 it ends at 0x11 and a second run follows.
    if (all_differ || block[i] != previous[i]) end = i + 1;
  }
  return end;
}

void write_blocks(const ReplayData& d, LineWriter& w) {
  ControllerBlock previous{};
  for (std::size_t j = 0; j < d.controller_blocks.size(); ++j) {
    const ControllerBlock& block = d.controller_blocks[j];
    // Block 0 is written even when it is all zeros, and in full: all_differ makes it a single
    // piece from offset 000.
    if (j > 0 && block == previous) continue;
    w.format("c %zu", j);
    std::size_t k = 0;
    while (k < block.size()) {
      if (j > 0 && block[k] == previous[k]) {
        ++k;
        continue;
      }
      const std::size_t end = run_end(block, previous, k, j == 0);
      w.format(" %03zx=", k);
      w.text(bytes_to_hex(std::string_view(reinterpret_cast<const char*>(block.data()) + k, end - k)));
      k = end;
    }
    w.text("\n");
    // Needed only after a written block; a skipped one equals previous already.
    previous = block;
  }
}

}  // namespace

void write_replay_file(const ReplayData& data, std::ostream& out) {
  LineWriter w(out);
  write_header(data, w);
  write_ticks(data, w);
  write_blocks(data, w);
  // The block count appears nowhere else in the file, and without it the reader would not store
  // the last block.
  w.format("end %u %zu\n", data.ticks, data.controller_blocks.size());
}

std::string replay_file_text(const ReplayData& data) {
  std::ostringstream out;
  write_replay_file(data, out);
  return std::move(out).str();
}

}  // namespace talvok
