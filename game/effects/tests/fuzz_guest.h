#pragma once
// What the effect fuzz runs share: the reader of an input's bytes, and the guest that every
// input starts afresh from the state its set-up left.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kelprun/ram_snapshot.h"
#include "support/guest_call.h"

namespace effect_test {

// The input's bytes in order; zeros past their end.
struct FuzzBytes {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool done() const { return at >= bytes.size(); }
  std::uint8_t byte() { return at < bytes.size() ? bytes[at++] : 0; }
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return w;
  }
};

// A fuzz run's loaded program, the game's printed lines, the set-up's state and the frames
// the runs' effects lived.
class FuzzGuest {
 public:
  // Frames with the run's effect alive, over the runs so far.
  std::uint32_t frames_alive() const { return alive_; }
  // The game's printed lines.
  const std::string& printed() const { return printed_; }
  // Why the guest stopped, when a run returned false.
  std::string stop_text() { return guest_.runtime().error_text(); }
  // The guest's memory as the last run left it.
  const kelprun::GuestMemory& memory() { return guest_.runtime().memory; }

 protected:
  explicit FuzzGuest(const test_support::RecompiledProgram& program) : guest_(program) {}
  // The state after the set-up, which every run starts from.
  void keep_start() { start_ = std::make_unique<kelprun::RamSnapshot>(guest_.runtime().memory); }
  void restart() { start_->restore(); }
  // Adds the guest's count of frames alive at that word.
  void count_alive(std::uint32_t word) { alive_ += guest_.runtime().memory.load32(word); }

  GuestCall guest_;
  std::string printed_;

 private:
  std::unique_ptr<kelprun::RamSnapshot> start_;
  std::uint32_t alive_ = 0;
};

}  // namespace effect_test
