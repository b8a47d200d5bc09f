#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "talvok/sound_writer/zqvd_writer.h"
#include "zqv_guest.h"

namespace zqv_test {

namespace sw = talvok::sound_writer;

// The library started with its message flags on; images are written to 64 KiB places of the
// scratch area (16-byte aligned) and opened with their size.
class ZqvResTest : public ::testing::Test {
 protected:
  static constexpr u32 kImages = ZqvGuest::kScratch + 0x10000;
  static constexpr u32 kOut = ZqvGuest::kScratch;  // words the operations write

  void SetUp() override {
    g.call(symbols::sym_zqvSetDebugFlag, {3});
    ASSERT_EQ(g.icall(symbols::sym_zqvSysInit, {0}), 1);
    g.clear_print();
  }
  void TearDown() override { g.call(symbols::sym_zqvSysTerm, {}); }

  u32 place(const std::vector<kelprun::u8>& bytes, int n = 0) {
    const u32 at = kImages + 0x10000 * static_cast<u32>(n);
    g.runtime().memory.copy_in(at, bytes);
    return at;
  }
  i32 open(const std::vector<kelprun::u8>& bytes, int n = 0) {
    return g.icall(symbols::sym_zqvResOpen, {place(bytes, n), static_cast<u32>(bytes.size())});
  }
  i32 open(const sw::ZqvdImage& image, int n = 0) { return open(sw::write_zqvd(image), n); }
  i32 op(u32 symbol, std::initializer_list<u32> args) { return g.icall(symbol, args); }
  std::string text_at(u32 address) {
    std::string out;
    if (address == 0) return out;
    for (char c; (c = static_cast<char>(g.runtime().memory.load8(address))) != 0; ++address) out += c;
    return out;
  }
  i32 out(int n) const { return static_cast<i32>(g.word(kOut + 4 * static_cast<u32>(n))); }

  struct Voice {
    i32 id, priority, group;
    float pitch;
    float volumes[4];  // dry left and right, effect left and right
  };
  // The voices in use that play for the owner (a sound id).
  std::vector<Voice> voices_of(i32 owner) {
    std::vector<Voice> out;
    for (i32 v = 0;; ++v) {
      const u32 record = g.call(symbols::sym_zqv_port_voice, {u32(v)});
      if (record == 0) break;
      if ((g.runtime().memory.load8(record + 4) & 1) == 0) continue;
      if (static_cast<kelprun::i16>(g.runtime().memory.load16(record + 32)) != owner) continue;
      const u32 pitch_bits = g.call(symbols::sym_zqv_voice_pitch_bits, {u32(v)});
      float pitch;
      std::memcpy(&pitch, &pitch_bits, 4);
      Voice voice{v, static_cast<kelprun::i16>(g.runtime().memory.load16(record + 6)),
                  static_cast<i32>(g.word(record + 8)), pitch, {}};
      for (u32 n = 0; n < 4; ++n) {
        const u32 volume = g.call(symbols::sym_zqv_voice_volume_bits, {u32(v), n});
        std::memcpy(&voice.volumes[n], &volume, 4);
      }
      out.push_back(voice);
    }
    return out;
  }

  ZqvGuest g;
};

}  // namespace zqv_test
