/*
 * Holds stereo frames in a ring of interleaved samples that grows when an append does not fit.
 */
#include "talvok/host/sound_queue.h"

#include <algorithm>

namespace talvok {

void SoundQueue::append(const kelprun::i16* samples, std::size_t frames) {
  if (count_ + frames > capacity_) grow(count_ + frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t at = index(count_ + i);
    ring_[at] = samples[2 * i];
    ring_[at + 1] = samples[2 * i + 1];
  }
  count_ += frames;
}

void SoundQueue::drop_front(std::size_t frames) {
  frames = std::min(frames, count_);
  // The mask works as a modulo because grow doubles up from 2048: head 2000 plus 100 frames wraps
  // to 52.
  head_ = (head_ + frames) & (capacity_ - 1);
  count_ -= frames;
}

void SoundQueue::clear() {
  head_ = 0;
  count_ = 0;
}

void SoundQueue::grow(std::size_t needed) {
  std::size_t capacity = std::max<std::size_t>(capacity_, 2048);
  while (capacity < needed) capacity *= 2;
  std::vector<kelprun::i16> ring(2 * capacity);
  // Copying in play order puts the oldest frame at 0, hence the head_ reset below.
  for (std::size_t i = 0; i < count_; ++i) {
    ring[2 * i] = left(i);
    ring[2 * i + 1] = right(i);
  }
  ring_ = std::move(ring);
  capacity_ = capacity;
  head_ = 0;
}

}  // namespace talvok
