// The replay reader on any bytes, full and header-only: it must never crash, never fill past
// its tick and block limit, and what it reads must write out as a file it reads again.
#include <cstdlib>
#include <sstream>
#include <string>

#include "talvok/replay_format/replay_file.h"

namespace {

// Low enough that the largest fill (blocks of 924 bytes) stays well inside the fuzzer's memory.
constexpr kelprun::u64 kFuzzCount = 100'000;

bool read_text(const std::string& text, talvok::ReplayData& data, bool header_only) {
  std::istringstream in(text);
  std::string error;
  const bool ok = talvok::read_replay_file(in, data, error, header_only, kFuzzCount);
  if (!ok && error.empty()) std::abort();
  return ok;
}

// The stream survives a round trip when the header's tick count is the stream's length and
// no check word lies past it (the end line carries the header's count).
bool stream_keeps(const talvok::ReplayData& data) {
  if (data.inputs.size() != data.ticks) return false;
  return data.check_words.empty() || data.check_words.rbegin()->first < data.inputs.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  talvok::ReplayData header;
  const bool header_ok = read_text(text, header, true);
  talvok::ReplayData full;
  if (!read_text(text, full, false)) return 0;
  if (!header_ok) std::abort();
  if (full.inputs.size() > kFuzzCount || full.controller_blocks.size() > kFuzzCount) std::abort();

  talvok::ReplayData again;
  if (!read_text(talvok::replay_file_text(full), again, false)) std::abort();
  if (!stream_keeps(full)) return 0;
  // One writing makes texts single-line and numbers canonical; from then on nothing changes.
  talvok::ReplayData third;
  if (!read_text(talvok::replay_file_text(again), third, false)) std::abort();
  if (!(third == again)) std::abort();
  return 0;
}
