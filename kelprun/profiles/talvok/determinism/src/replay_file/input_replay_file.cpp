/*
 * Converts between a replay file's text and its controller reads, with the buttons in hexadecimal
 * and the other numbers in decimal. The parser keeps what it recognises and drops the rest without
 * an error, so an empty stream gives an empty result.
 */
#include "replay_file/input_replay_file.h"

#include <cinttypes>
#include <cstdio>

namespace talvok {
namespace {

// "# key=value": the key from the third character to the first "=", the value after it
// without trailing carriage returns and spaces.
void read_header_line(const std::string& line, std::map<std::string, std::string>& header) {
  if (line.size() < 2 || line.compare(0, 2, "# ") != 0) return;
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  std::string value = line.substr(equals + 1);
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
  // In "# fast_boot=1" the "=" is at 11, so the key is the 9 characters from 2. The prefix test
  // puts any "=" at 2 or later, so the subtraction cannot wrap.
  header[line.substr(2, equals - 2)] = value;
}

void read_sample_line(const std::string& line, InputReplayContents& out) {
  unsigned long long frame = 0;
  unsigned read = 0, buttons = 0, x = 0, y = 0;
  // "12,0,4008,128,128" gives frame 12, read 0 and buttons 0x4008. Text after the fifth number,
  // such as a carriage return, is ignored.
  if (std::sscanf(line.c_str(), "%llu,%u,%x,%u,%u", &frame, &read, &buttons, &x, &y) != 5) return;
  out.reads[{frame, read}] = {buttons, static_cast<kelprun::u8>(x), static_cast<kelprun::u8>(y)};
  // Keeps the highest frame, so the order of the lines does not matter.
  if (frame > out.last_frame) out.last_frame = frame;
}

}  // namespace

InputReplayContents parse_input_replay(std::istream& in) {
  InputReplayContents out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      read_header_line(line, out.header);
      continue;
    }
    read_sample_line(line, out);
  }
  return out;
}

std::string input_replay_header(bool fast_boot) {
  return std::string("# talvok input replay 1: frame being made, read in that frame, buttons, analog x, analog y\n") +
         "# fast_boot=" + (fast_boot ? "1" : "0") + "\n";
}

std::string input_replay_line(kelprun::u64 frame, kelprun::u32 read, const ReplayRead& sample) {
  char text[80];
  std::snprintf(text, sizeof text, "%llu,%u,%04X,%u,%u\n", static_cast<unsigned long long>(frame), read,
                sample.buttons, sample.x, sample.y);
  return text;
}

}  // namespace talvok
