#pragma once
#include <bit>
#include <initializer_list>

#include "col_model.h"
#include "game_fighters_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The fighters' code loaded once for single calls, with volumes written from the model's
// records (as floats) into a fixed guest area.
namespace fighters_test {

using kelprun::u32;
namespace symbols = recompiled_game_fighters_calls::symbols;

inline u32 bits(float f) { return std::bit_cast<u32>(f); }

class FightersGuest {
 public:
  static constexpr u32 kVolumeA = GuestCall::kInput, kVolumeB = kVolumeA + 0x40, kContact = kVolumeA + 0x80,
                       kMatrices = kVolumeA + 0x100;

  FightersGuest();
  u32 call(u32 function, std::initializer_list<u32> args);
  u32 load(u32 address) { return guest_.runtime().memory.load32(address); }
  float real(u32 address) { return std::bit_cast<float>(load(address)); }
  void store(u32 address, u32 word) { guest_.runtime().memory.store32(address, word); }
  col_model::V vec(u32 address) { return {real(address), real(address + 4), real(address + 8)}; }

  // Writes the two volumes (a at kVolumeA, b at kVolumeB); ColTest's answer.
  u32 test(const col_model::Volume& a, const col_model::Volume& b);
  // ColTestContact's answer; the contact record (cleared first) at kContact.
  u32 test_contact(const col_model::Volume& a, const col_model::Volume& b);
  GuestCall& guest() { return guest_; }

 private:
  void write(u32 at, u32 matrices, const col_model::Volume& v);
  void write_matrix(u32 at, const col_model::Mat& m);
  GuestCall guest_;
};

}  // namespace fighters_test
