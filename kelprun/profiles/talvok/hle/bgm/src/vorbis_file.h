#pragma once
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The reference Vorbis decoder over bytes in memory (which must outlive it).
class VorbisFile {
 public:
  VorbisFile();
  ~VorbisFile();
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  // 0, or the library's (negative) error code.
  int open(std::span<const kelprun::u8> bytes);
  bool is_open() const;
  kelprun::i64 rate() const;
  int channels() const;
  // Samples per channel of the whole file, negative when the library cannot tell.
  kelprun::i64 length();
  // Each comment as the bytes before and after its first "=" (comments without one skipped).
  std::vector<std::pair<std::string, std::string>> comments() const;
  bool seek(kelprun::u64 sample);
  // Up to `frames` stereo frames into `out` (the first two channels; one channel on both
  // sides): the frames decoded, 0 at the end, negative on an error.
  long read_stereo(kelprun::i16* out, long frames);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace talvok
