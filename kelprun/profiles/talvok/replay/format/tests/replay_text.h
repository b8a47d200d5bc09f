#pragma once
#include <sstream>
#include <string>

#include "talvok/replay_format/replay_file.h"

// Small replay texts for the reader's cases: an identification line, header lines, "stream"
// and stream lines, each joined with LF.
namespace talvok::replay_test {

inline std::string replay_text(const std::string& header, const std::string& stream) {
  return "QRN7-REPLAY 1\n" + header + "stream\n" + stream;
}

// Twenty-four extra bytes in hex: 48 digits.
inline std::string extra_hex(char digit = '0') { return std::string(48, digit); }

struct ReadResult {
  bool ok = false;
  std::string error;
  ReplayData data;
};

inline ReadResult read_text(const std::string& text, bool header_only = false) {
  ReadResult result;
  std::istringstream in(text);
  result.ok = read_replay_file(in, result.data, result.error, header_only);
  return result;
}

}  // namespace talvok::replay_test
