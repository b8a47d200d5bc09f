// Motion bank conversion: a writer-made bank converted in place against the converted image
// worked out here, a second call answering 1, and banks whose offsets or counts lie outside
// the file (or off the layout) refused untouched.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "motion_guest.h"
#include "motion_cases.h"

namespace motion_test {
namespace {

using talvok::asset_writer::float_half;
using talvok::asset_writer::MotBankSpec;
using talvok::asset_writer::MotMotionSpec;
using talvok::asset_writer::MotTrackSpec;
using talvok::asset_writer::write_mot;

// The be readers and writers work on the file as written, the le readers on the converted image.
u32 be32(const std::vector<u8>& f, std::size_t at) {
  return u32{f[at]} << 24 | u32{f[at + 1]} << 16 | u32{f[at + 2]} << 8 | f[at + 3];
}
u32 be16(const std::vector<u8>& f, std::size_t at) { return u32{f[at]} << 8 | f[at + 1]; }
void put_be32(std::vector<u8>& f, std::size_t at, u32 v) {
  for (u32 i = 0; i < 4; ++i) f[at + i] = static_cast<u8>(v >> (24 - 8 * i));
}
void put_be16(std::vector<u8>& f, std::size_t at, u32 v) {
  f[at] = static_cast<u8>(v >> 8);
  f[at + 1] = static_cast<u8>(v);
}
u32 le32(const std::vector<u8>& f, std::size_t at) {
  return u32{f[at]} | u32{f[at + 1]} << 8 | u32{f[at + 2]} << 16 | u32{f[at + 3]} << 24;
}
u32 le16(const std::vector<u8>& f, std::size_t at) { return u32{f[at]} | u32{f[at + 1]} << 8; }

// A half here is the upper 16 bits of a 32-bit float, not the IEEE 16-bit format: 0x3F80 widens to
// 0x3F800000, which is 1.0.
float half_to_float(u32 half) { return std::bit_cast<float>(half << 16); }

// The first motion's header offset in a written bank.
std::size_t header_of(const std::vector<u8>& file, u32 motion) { return be32(file, be32(file, 8) + 4 * motion); }
// Header offsets count from the start of the file, but the track array's offset counts from its
// motion's header. Track records are 32 bytes each.
std::size_t track_of(const std::vector<u8>& file, u32 motion, u32 track) {
  const std::size_t header = header_of(file, motion);
  return header + be32(file, header + 4) + 32 * track;
}

// Expected addresses come from the offsets in the untouched file plus the load address, and
// expected values from the spec, so the converter's own output is never its own yardstick.
TEST(MotionConvert, TheBankBecomesNativeWithPointersAndScaledTranslations) {
  const MotBankSpec spec = sample_bank();
  const std::vector<u8> file = write_mot(spec);
  MotionGuest guest;
  const u32 base = guest.place(file);
  ASSERT_EQ(guest.convert(base, static_cast<u32>(file.size())), 0);
  const std::vector<u8> out = guest.read(base, static_cast<u32>(file.size()));

  // The halfword at 2 is the converted mark, which makes a later call answer 1. The motion count
  // at 6 includes the absent motion.
  EXPECT_EQ(le16(out, 2), 1u);
  EXPECT_EQ(static_cast<kelprun::i16>(le16(out, 4)), 5);
  EXPECT_EQ(le16(out, 6), 3u);
  const u32 table = le32(out, 8);
  // Asserted rather than expected, because the checks below follow this pointer through guest
  // memory.
  ASSERT_EQ(table, base + be32(file, 8));
  // The absent motion's entry must stay null and not turn into the file's base address.
  EXPECT_EQ(guest.word(table + 4), 0u);
  for (u32 m : {0u, 2u}) {
    const MotMotionSpec& motion = spec.motions[m];
    const u32 header = guest.word(table + 4 * m);
    ASSERT_EQ(header, base + header_of(file, m));
    EXPECT_EQ(le16(out, header - base + 2), motion.tracks.size());
    EXPECT_EQ(guest.real(header + 8), motion.blend_in);
    EXPECT_EQ(guest.real(header + 12), motion.end_time);
    const u32 tracks = guest.word(header + 4);
    ASSERT_EQ(tracks, base + track_of(file, m, 0));
    for (u32 t = 0; t < motion.tracks.size(); ++t) {
      SCOPED_TRACE(testing::Message() << "motion " << m << " track " << t);
      const MotTrackSpec& track = motion.tracks[t];
      const u32 record = tracks + 32 * t;
      const std::size_t in = record - base;
      EXPECT_EQ(guest.word(record), track.flags);
      EXPECT_EQ(static_cast<kelprun::i16>(le16(out, in + 4)), track.node);
      EXPECT_EQ(le16(out, in + 6), track.times.size());
      const u32 times = guest.word(record + 16);
      const u32 values = guest.word(record + 20);
      // Key times and values are offsets from the motion's header, not from the track record that
      // holds them.
      EXPECT_EQ(times, header + be32(file, in + 16));
      EXPECT_EQ(values, header + be32(file, in + 20));
      // Both strides begin with the four 2-byte components compared here. The other 32 bytes of a
      // wide value are not checked.
      const u32 stride = (track.flags & 0x4000000) != 0 ? 40 : 8;
      for (u32 k = 0; k < track.times.size(); ++k) {
        EXPECT_EQ(guest.real(times + 4 * k), track.times[k]);
        for (u32 c = 0; c < 4; ++c) {
          const std::size_t at = values - base + stride * k + 2 * c;
          const u32 written = float_half(track.values[k][c]);
          // This has to be tested before the translation flag, since the sample's unbound track
          // carries flag 0x1 too and must be neither swapped nor scaled.
          if (track.node < 0) {
            EXPECT_EQ(be16(out, at), written) << "a negative node's values stay as written";
          } else if ((track.flags & 0x1) != 0) {
            // Translations shrink to a tenth: the sample's -20, stored as 0xC1A0, becomes -2,
            // stored as 0xC000.
            EXPECT_EQ(le16(out, at), float_half(half_to_float(written) * 0.1f));
          } else {
            EXPECT_EQ(le16(out, at), written);
          }
        }
      }
    }
  }
  // Converting twice would add the base to the pointers again and scale -2 down to -0.2, so the
  // answer 1 must come with unchanged bytes.
  EXPECT_EQ(guest.convert(base, static_cast<u32>(file.size())), 1);
  EXPECT_EQ(guest.read(base, static_cast<u32>(file.size())), out) << "a second call changes nothing";
}

TEST(MotionConvert, ATrackWithNoKeysIsLeftUnboundWhereverItsArraysPoint) {
  MotBankSpec spec = sample_bank();
  std::vector<u8> file = write_mot(spec);
  // Track 2 is the sample's 40-byte scale track. With its key count at 0, the two array offsets
  // far outside the file must not cause a refusal.
  const std::size_t record = track_of(file, 0, 2);
  put_be16(file, record + 6, 0);
  put_be32(file, record + 16, 0x7FFFFFF0);
  put_be32(file, record + 20, 0x7FFFFFF0);
  MotionGuest guest;
  EXPECT_EQ(guest.convert(guest.place(file), static_cast<u32>(file.size())), 0);
}

// One way to spoil a sound bank, with the answer convert must give. The default is a refusal, -1;
// the bank already marked as converted expects 1 instead.
struct Refusal {
  const char* name;
  std::function<void(std::vector<u8>&)> damage;
  kelprun::i32 answer = -1;
};

TEST(MotionConvert, BanksOutsideTheirBytesAreRefusedUntouched) {
  const std::vector<u8> sound = write_mot(sample_bank());
  const u32 size = static_cast<u32>(sound.size());
  const Refusal cases[] = {
      {"table past the end", [&](auto& f) { put_be32(f, 8, size - 4); }},
      {"table over the file header", [](auto& f) { put_be32(f, 8, 8); }},
      {"a huge table offset", [](auto& f) { put_be32(f, 8, 0xFFFFFFF0u); }},
      {"negative motion count", [](auto& f) { put_be16(f, 6, 0xFFFF); }},
      {"motion count past the end", [](auto& f) { put_be16(f, 6, 0x7FFF); }},
      {"header past the end", [&](auto& f) { put_be32(f, be32(f, 8), size - 8); }},
      {"header off alignment", [&](auto& f) { put_be32(f, be32(f, 8), be32(f, be32(f, 8)) + 2); }},
      {"a later header past the end, tracks up to it",
       [&](auto& f) {
         // The third motion's header moves 0x100 past the end, and the first motion gets one track
         // record more than fits in the file. That array overshoots by at most 32 bytes, so a
         // limit taken from the next header alone would accept it.
         put_be32(f, be32(f, 8) + 8, size + 0x100);
         const std::size_t tracks = header_of(f, 0) + be32(f, header_of(f, 0) + 4);
         put_be16(f, header_of(f, 0) + 2, static_cast<u32>((size - tracks) / 32 + 1));
       }},
      {"headers out of order", [](auto& f) { put_be32(f, be32(f, 8) + 8, be32(f, be32(f, 8))); }},
      {"header inside the table", [](auto& f) { put_be32(f, be32(f, 8), be32(f, 8)); }},
      {"track array past the end", [&](auto& f) { put_be32(f, header_of(f, 0) + 4, size); }},
      {"track array over its header", [](auto& f) { put_be32(f, header_of(f, 0) + 4, 8); }},
      {"track count past the next motion", [](auto& f) { put_be16(f, header_of(f, 0) + 2, 0x7FFF); }},
      {"negative track count", [](auto& f) { put_be16(f, header_of(f, 0) + 2, 0x8000); }},
      {"key times past the end", [](auto& f) { put_be32(f, track_of(f, 0, 0) + 16, 0x7FFFFFFC); }},
      {"key times inside the tracks", [](auto& f) { put_be32(f, track_of(f, 0, 0) + 16, 16); }},
      {"key times off alignment", [](auto& f) { put_be32(f, track_of(f, 0, 0) + 16, be32(f, track_of(f, 0, 0) + 16) + 2); }},
      {"key count past the times", [](auto& f) { put_be16(f, track_of(f, 0, 0) + 6, 0x4000); }},
      {"40-byte values past the end", [](auto& f) { put_be32(f, track_of(f, 2, 0), 0x4000002); }},
      {"values past the end", [](auto& f) { put_be32(f, track_of(f, 2, 0) + 20, 0x10000); }},
      {"a file marked converted", [](auto& f) { put_be16(f, 2, 1); }, 1},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy and a fresh guest, so exactly one kind of damage is
    // judged at a time.
    std::vector<u8> file = sound;
    c.damage(file);
    MotionGuest guest;
    // Ending at RAM's last byte: a check that reads past the file stops the run.
    const u32 base = guest.place(file, true);
    // place rounds the address down to a multiple of 4, so this holds only while the bank's size
    // is itself a multiple of 4.
    ASSERT_EQ(base + size, MotionGuest::kRamEnd);
    EXPECT_EQ(guest.convert(base, size), c.answer);
    EXPECT_FALSE(guest.stopped());
    // Comparing the whole file shows that a refusal comes before the first write, even when the
    // damage sits in the last motion.
    EXPECT_EQ(guest.read(base, size), file);
  }
  MotionGuest guest;
  // The bank itself is sound and complete here; only the size passed in is too small.
  EXPECT_EQ(guest.convert(guest.place(sound), 15), -1) << "shorter than the file header";
}

}  // namespace
}  // namespace motion_test
