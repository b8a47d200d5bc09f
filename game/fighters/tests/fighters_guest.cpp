/*
 * Lays two collision volumes out word by word in guest memory and runs the guest's ColTest or
 * ColTestContact on them. Both tests reuse the same fixed addresses, so a contact record has to be
 * read before the next contact test clears it. A guest that stops surfaces as an exception, not as
 * an answer.
 */
#include "fighters_guest.h"

#include <stdexcept>
#include <string>

namespace fighters_test {

FightersGuest::FightersGuest() : guest_(game_fighters_calls_program()) {}

u32 FightersGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  return result;
}

void FightersGuest::write_matrix(u32 at, const col_model::Mat& m) {
  // Row r, column c lands at byte 16r + 4c, so [1][2] goes to at + 24.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) store(at + 16 * r + 4 * c, bits(static_cast<float>(m.m[r][c])));
}

void FightersGuest::write(u32 at, u32 matrices, const col_model::Volume& v) {
  const auto vec = [&](u32 where, const col_model::V& p) {
    store(where, bits(static_cast<float>(p.x)));
    store(where + 4, bits(static_cast<float>(p.y)));
    store(where + 8, bits(static_cast<float>(p.z)));
  };
  store(at, v.kind);
  store(at + 4, v.flags);
  write_matrix(matrices, v.a);
  write_matrix(matrices + 64, v.b);
  if (v.kind == 2) {
    // Kind 2 may lack either matrix: the pointer is then null, though the matrix's own area is
    // still written.
    store(at + 8, v.has_a ? matrices : 0);
    store(at + 12, v.has_b ? matrices + 64 : 0);
    vec(at + 16, v.offset_a);
    vec(at + 28, v.offset_b);
    store(at + 40, bits(static_cast<float>(v.radius)));
    return;
  }
  store(at + 8, matrices);
  vec(at + 12, v.offset_a);
  if (v.kind == 3) {
    vec(at + 24, v.offset_b);
  } else {
    store(at + 24, bits(static_cast<float>(v.radius)));
  }
}

u32 FightersGuest::test(const col_model::Volume& a, const col_model::Volume& b) {
  write(kVolumeA, kMatrices, a);
  // Each volume takes two 64-byte matrices, so b's begin 128 bytes after a's.
  write(kVolumeB, kMatrices + 128, b);
  return call(symbols::sym_ColTest, {kVolumeA, kVolumeB});
}

u32 FightersGuest::test_contact(const col_model::Volume& a, const col_model::Volume& b) {
  write(kVolumeA, kMatrices, a);
  write(kVolumeB, kMatrices + 128, b);
  for (u32 i = 0; i < 8; ++i) store(kContact + 4 * i, 0);
  return call(symbols::sym_ColTestContact, {kContact, kVolumeA, kVolumeB});
}

}  // namespace fighters_test
