#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "game_save_calls_program.h"
#include "kelprun/types.h"
#include "save_model.h"
#include "support/guest_entries.h"

// The save entries of the game module recompiled, called one at a time over a main heap of
// its own; the clock's tick is the test's, and the lines the game prints are kept.
namespace save_test {

using kelprun::u32;
using kelprun::u8;
namespace symbols = recompiled_game_save_calls::symbols;

constexpr u32 kMathSeed = 16;  // GameMath's random seed
constexpr u32 kOptionsBytes = 7012;  // GameOptions

// A little-endian word into a byte image.
inline void put32(std::vector<u8>& bytes, u32 at, u32 value) {
  for (u32 i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(value >> (8 * i));
}

// A platform dialog as the tests drive it: a start copies the request and initialises the
// dialog (status 1, shown as 2 after one read); an update finishes it (3) with the answer words written into the request; a
// shutdown closes it (0).
struct FakeDialog {
  FakeDialog(u32 bytes, u32 answer_at) : request_bytes(bytes), answer_offset(answer_at) {}
  u32 request_bytes;         // 1,536 or 708
  u32 start_answer = 0;      // what the start returns
  int status = 0;
  u32 result = 0;            // written at +28 when it finishes
  u32 answer_offset;         // the button (message) or abort status (savedata) word
  u32 answer = 0;
  u32 starts = 0, updates = 0, shutdowns = 0;
  u32 request_address = 0;
  std::vector<u8> request;   // as the last start saw it
};

class SaveGuest : public test_support::GuestEntries {
 public:
  static constexpr u32 kArea = GuestCall::kInput;

  SaveGuest();
  std::vector<u8> bytes(u32 address, u32 count);
  // The bytes at the address; the address.
  u32 put_bytes(u32 address, const std::vector<u8>& bytes);
  void set_tick(kelprun::u64 tick) { tick_ = tick; }
  void set_seed(u32 seed) { set_word(symbols::sym_GameMath + kMathSeed, seed); }
  u32 seed() { return word(symbols::sym_GameMath + kMathSeed); }
  std::vector<u8> record() { return bytes(symbols::sym_GameSave, kRecordBytes); }
  std::vector<u8> image() { return bytes(symbols::sym_GameSaveImage, kRecordBytes); }
  // The save dialog's data buffer (SaveAllocBuffers first).
  u32 data_buffer();
  u32 stamp_buffer();
  const std::vector<std::string>& lines() const { return lines_; }
  // The calling thread's priority the dialogs' priorities are taken from.
  static constexpr u32 kPriority = 40;
  FakeDialog savedata{1536, 1484};
  FakeDialog message{708, 576};

 private:
  kelprun::u64 tick_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace save_test
