/*
 * Turns sample ticks into bytes with encode_tick and reads them back with decode_tick, over the
 * slot masks, with and without checks, with stray bits set and with the end cut off. The last two
 * tests pin down split_fields and hex16 on fixed texts and numbers.
 */
#include <gtest/gtest.h>

#include "talvok/live_view/live_view_wire.h"

namespace talvok {
namespace {

// Fills the slots named in the mask and leaves the others at their defaults, so whole input arrays
// can be compared after decoding. Bytes differ by slot and place: slot 3 gets buttons 0x04080C10
// and extra bytes from 93 up.
SpectateTick sample_tick(kelprun::u32 slots, bool checks) {
  SpectateTick tick;
  tick.slots = slots;
  for (std::size_t s = 0; s < kReplaySlots; ++s) {
    if (!(slots & (1u << s))) continue;
    tick.inputs[s].buttons = 0x01020304u * static_cast<kelprun::u32>(s + 1);
    for (std::size_t b = 0; b < kSlotExtraBytes; ++b) tick.inputs[s].extra[b] = static_cast<kelprun::u8>(s * 31 + b);
  }
  tick.has_checks = checks;
  if (checks) tick.checks = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5F60718};
  return tick;
}

const kelprun::u8* bytes_of(const std::string& s) { return reinterpret_cast<const kelprun::u8*>(s.data()); }

TEST(TickCodec, RoundTripsEverySlotMask) {
  for (kelprun::u32 slots = 0; slots < 16; ++slots) {
    for (const bool checks : {false, true}) {
      const SpectateTick tick = sample_tick(slots, checks);
      std::string bytes;
      encode_tick(bytes, tick);
      // The first byte alone must tell the tick's length.
      ASSERT_EQ(bytes.size(), encoded_tick_length(static_cast<kelprun::u8>(bytes[0])));
      SpectateTick back;
      ASSERT_EQ(decode_tick(bytes_of(bytes), bytes.size(), back), bytes.size());
      EXPECT_EQ(back.slots, slots);
      EXPECT_EQ(back.has_checks, checks);
      EXPECT_EQ(back.inputs, tick.inputs);
      EXPECT_EQ(back.checks, tick.checks);
    }
  }
}

TEST(TickCodec, BitsFourToSixAreIgnoredOnReading) {
  std::string bytes;
  encode_tick(bytes, sample_tick(0x1, true));
  // 0xF1 is slot 0 (bit 0) and the checks (bit 7) with bits 4 to 6 set as well; the length must
  // not change.
  bytes[0] = static_cast<char>(0xF1);
  SpectateTick back;
  ASSERT_EQ(decode_tick(bytes_of(bytes), bytes.size(), back), 49u);
  EXPECT_EQ(back.slots, 1u);
  EXPECT_TRUE(back.has_checks);
  EXPECT_EQ(back.inputs[0], sample_tick(0x1, true).inputs[0]);
}

TEST(TickCodec, ATickCutOffDecodesToNothing) {
  std::string bytes;
  encode_tick(bytes, sample_tick(0x3, true));
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, bytes.size() - 1}) {
    SpectateTick back = sample_tick(0xF, true);
    EXPECT_EQ(decode_tick(bytes_of(bytes), cut, back), 0u) << cut;
  }
}

TEST(FieldTexts, SplitFieldsKeepsEmptyPieces) {
  struct Case {
    std::string_view text;
    std::vector<std::string> pieces;
  };
  // Empty text gives no pieces at all, while a lone separator gives two empty ones.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a|b", {"a", "b"}},
      {"a|", {"a", ""}},
      {"|", {"", ""}},
      {"a||b", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_fields(c.text, '|'), c.pieces) << c.text;
}

TEST(FieldTexts, Hex16) {
  EXPECT_EQ(hex16(0), "0000000000000000");
  EXPECT_EQ(hex16(0xABCDEF0123ull), "000000abcdef0123");
  EXPECT_EQ(hex16(~0ull), "ffffffffffffffff");
}

}  // namespace
}  // namespace talvok
