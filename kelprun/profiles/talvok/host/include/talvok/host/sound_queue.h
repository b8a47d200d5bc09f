#pragma once
#include <cstddef>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// Stereo 16-bit frames waiting for the resampler, in a ring that grows only when a block
// does not fit (the resampler takes about as much as the mixer brings, so it stays small).
class SoundQueue {
 public:
  void append(const kelprun::i16* samples, std::size_t frames);
  std::size_t size() const { return count_; }
  kelprun::i16 left(std::size_t frame) const { return ring_[index(frame)]; }
  kelprun::i16 right(std::size_t frame) const { return ring_[index(frame) + 1]; }
  // Removes up to `frames` frames from the front.
  void drop_front(std::size_t frames);
  void clear();

 private:
  std::size_t index(std::size_t frame) const { return 2 * ((head_ + frame) & (capacity_ - 1)); }
  void grow(std::size_t needed);

  std::vector<kelprun::i16> ring_;
  std::size_t capacity_ = 0;  // frames, a power of two
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace talvok
