// The guest pack expander, recompiled and run on the booted kernel over tables of cases:
// golden streams and their edge cases, then a differential against the host's unpack_lz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game_files_expander_program.h"
#include "support/booted_run.h"
#include "talvok/disc/pack_lz.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using Bytes = std::vector<u8>;
namespace symbols = recompiled_game_files_expander::symbols;

// One expansion: the stored bytes and the size they should unpack to. When the two sizes are equal
// the bytes are a plain copy, not a stream.
struct Case {
  Bytes stored;
  u32 unpacked_size;
};

// The result is the unpacked size on success and 0 on failure; an empty stream of size 0 gives 0
// as well. The bytes have the requested length either way, and are compared only when the result
// is not 0.
struct Outcome {
  u32 result;
  Bytes bytes;
};

// Rounds up to whole 32-bit words: 9 bytes take 3 words.
u32 padded_words(std::size_t bytes) { return static_cast<u32>((bytes + 3) / 4); }

// Runs the cases through FpackDecompress in one guest run (they must fit its buffers).
std::vector<Outcome> expand_run(const std::vector<Case>& cases) {
  // The guest reads a count, then for each case its stored size, its unpacked size and its stored
  // bytes, zero-padded to a word. The worked example below gives 9, 12 and three words of data.
  std::vector<u32> table = {static_cast<u32>(cases.size())};
  for (const Case& c : cases) {
    table.push_back(static_cast<u32>(c.stored.size()));
    table.push_back(c.unpacked_size);
    const std::size_t at = table.size();
    table.resize(at + padded_words(c.stored.size()));
    std::memcpy(&table[at], c.stored.data(), c.stored.size());
  }
  std::vector<Outcome> outcomes;
  const test_support::RecompiledRun run = test_support::run_booted(
      game_files_expander_program(),
      [&](kelprun::Runtime& runtime) {
        runtime.memory.copy_in(symbols::sym_expander_cases,
                               {reinterpret_cast<const u8*>(table.data()), table.size() * 4});
      },
      400000000,
      [&](kelprun::Runtime& runtime) {
        // Outcomes lie back to back, each a result word and then the output padded to words, so a
        // 257-byte case moves on by 4 + 260 bytes. The step follows the requested size even when
        // the expansion failed.
        u32 at = symbols::sym_expander_out;
        for (const Case& c : cases) {
          Outcome o{runtime.memory.load32(at), Bytes(c.unpacked_size)};
          runtime.memory.copy_out(at + 4, o.bytes);
          outcomes.push_back(std::move(o));
          at += 4 + 4 * padded_words(c.unpacked_size);
        }
      });
  // An ASSERT cannot stand in a function that returns a value, so a bad run only records a failure
  // here; the tests check the number of outcomes before they index them.
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  return outcomes;
}

// Every case, in runs of at most 1000.
std::vector<Outcome> expand(const std::vector<Case>& cases) {
  std::vector<Outcome> outcomes;
  // Order is kept across the runs, so outcome i belongs to case i; 10000 cases make ten runs.
  for (std::size_t at = 0; at < cases.size(); at += 1000) {
    const std::vector<Case> part(cases.begin() + at,
                                 cases.begin() + std::min(at + 1000, cases.size()));
    const std::vector<Outcome> done = expand_run(part);
    outcomes.insert(outcomes.end(), done.begin(), done.end());
  }
  return outcomes;
}

Bytes repeat(u8 value, std::size_t n) { return Bytes(n, value); }
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

TEST(FpackDecompress, GoldenStreamsAndTheirEdges) {
  // Flag bits are read from the top: 0xEA is 1, 1, 1 for the literals a, b, c, then 01 for a long
  // copy, then 01 for the end. 0xFFEF holds 8192 - 3 in its upper 13 bits and 7 in its lower 3, so
  // 9 bytes are copied from distance 3, making 12. The end token is a zero word and a zero length
  // byte.
  const Bytes example = {0xEA, 0x61, 0x62, 0x63, 0xFF, 0xEF, 0, 0, 0};
  struct Golden {
    const char* what;
    Case c;
    u32 result;
    Bytes bytes;  // checked when the result is not 0
  };
  // In the short copy case 0x9E reads as 1, 00, 11, 1, 1, 0: the literal x, a copy of 3 + 2 bytes
  // at distance 256 - 0xFF = 1, then y and z. The last 0 is the first half of the end token, whose
  // second half comes from the next flag byte, 0x80.
  const std::vector<Golden> goldens = {
      {"worked example", {example, 12}, 12, text("abcabcabcabc")},
      {"stored size = unpacked size is a plain copy", {example, 9}, 9, example},
      {"end token alone with a size above 0", {{0x40, 0, 0, 0}, 1}, 0, {}},
      {"end token alone with size 0", {{0x40, 0, 0, 0}, 0}, 0, {}},
      {"long copy with length byte 255 gives 256",
       {{0xA8, 'a', 0xFF, 0xF8, 0xFF, 0, 0, 0}, 257}, 257, repeat('a', 257)},
      {"short copy with h = l = 1 gives 5",
       {{0x9E, 'x', 0xFF, 'y', 'z', 0x80, 0, 0, 0}, 8}, 8, text("xxxxxxyz")},
      {"distance 1 repeats the last byte", {{0xA8, 'z', 0xFF, 0xFF, 0, 0, 0}, 10}, 10,
       repeat('z', 10)},
      {"a flag byte read in the middle of a token, before its data",
       {{0xFE, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x28, 0xFD, 0, 0, 0}, 10}, 10,
       text("abcdefgefg")},
      {"the end before the unpacked size", {example, 13}, 0, {}},
      {"a copy past the unpacked size", {example, 10}, 0, {}},
      {"the stream runs out", {Bytes(example.begin(), example.end() - 1), 12}, 0, {}},
      {"a copy from before the output's start", {{0x2A, 0xFF, 0, 0, 0}, 2}, 0, {}},
      {"a literal past the unpacked size", {{0xC4, 'a', 'b', 0, 0, 0}, 1}, 0, {}},
  };
  std::vector<Case> cases;
  for (const Golden& g : goldens) cases.push_back(g.c);
  const std::vector<Outcome> outcomes = expand(cases);
  ASSERT_EQ(outcomes.size(), goldens.size());
  for (std::size_t i = 0; i < goldens.size(); ++i) {
    EXPECT_EQ(outcomes[i].result, goldens[i].result) << goldens[i].what;
    if (goldens[i].result != 0) {
      EXPECT_EQ(outcomes[i].bytes, goldens[i].bytes) << goldens[i].what;
    }
  }
}

// Script-like bytes: words from a small vocabulary, numbers and runs.
Bytes script_like(std::mt19937& random, std::size_t size) {
  // Seven picks in ten take a word, two a random byte and one a run of up to 299 equal bytes, so
  // the packer meets both repeats and literals.
  static const char* const words[] = {"push ", "call ", "r19 ", "r21 ", "jump ", "0x100 ", "\n"};
  Bytes out;
  while (out.size() < size) {
    const unsigned pick = random() % 10;
    if (pick < 7) {
      const Bytes w = text(words[pick]);
      out.insert(out.end(), w.begin(), w.end());
    } else if (pick < 9) {
      out.push_back(static_cast<u8>(random()));
    } else {
      out.insert(out.end(), random() % 300, static_cast<u8>(random()));
    }
  }
  // The last piece may overshoot, so the tail is cut to the exact size.
  out.resize(size);
  return out;
}

// A stream of random tokens (literals, short and long copies, some reaching before the
// start), its end token, now and then one byte spoilt; `produced` is what it yields.
Bytes random_tokens(std::mt19937& random, u32& produced) {
  Bytes out;
  std::size_t flag_at = 0;
  int bits_left = 0;
  // A flag byte is reserved only when a bit is needed and none is left, which may be in the middle
  // of a token; it then lies before that token's data, where the expander looks for it. Bits fill
  // from 0x80 downwards.
  auto bit = [&](bool value) {
    if (bits_left == 0) {
      flag_at = out.size();
      out.push_back(0);
      bits_left = 8;
    }
    --bits_left;
    if (value) out[flag_at] |= static_cast<u8>(1u << bits_left);
  };
  produced = 0;
  const int tokens = static_cast<int>(random() % 40);
  for (int t = 0; t < tokens; ++t) {
    const unsigned kind = random() % 3;
    // With no output yet there is nothing to copy, so the first token is a literal.
    if (kind == 0 || produced == 0) {
      bit(true);
      out.push_back(static_cast<u8>(random()));
      ++produced;
    } else if (kind == 1) {
      const unsigned length = random() % 4;
      // The distance may pass the start of the output by up to two bytes, to exercise the refusal:
      // with 1 byte out it is 1 to 3. The cap of 256 is what one byte can hold, stored as 0.
      const unsigned distance = random() % std::min<u32>(produced + 2, 256) + 1;
      bit(false);
      bit(false);
      bit((length & 2) != 0);
      bit((length & 1) != 0);
      out.push_back(static_cast<u8>(256 - distance));
      produced += length + 2;
    } else {
      const unsigned length = random() % 255 + 2;
      const unsigned distance = random() % std::min<u32>(produced + 2, 8192) + 1;
      // The distance takes 13 bits and a short length the low 3: distance 3 and length 9 give
      // 0xFFEF, as in the worked example. Lengths above 9 leave the low bits 0 and follow in a
      // byte of their own, less one, so 256 is stored as 255.
      const unsigned word = (8192 - distance) << 3 | (length <= 9 ? length - 2 : 0);
      bit(false);
      bit(true);
      out.push_back(static_cast<u8>(word >> 8));
      out.push_back(static_cast<u8>(word));
      if (length > 9) out.push_back(static_cast<u8>(length - 1));
      produced += length;
    }
  }
  bit(false);
  bit(true);
  out.insert(out.end(), {0, 0, 0});
  if (random() % 8 == 0) out[random() % out.size()] ^= static_cast<u8>(1u << (random() % 8));
  return out;
}

TEST(FpackDecompress, AgreesWithTheHostExpanderOnPackedAndRandomStreams) {
  // The fixed seed makes a failing index name the same case on the next run of the same build. An
  // added or moved draw changes the cases after it.
  std::mt19937 random(26);
  std::vector<Case> cases;
  std::vector<Bytes> sources;
  for (int i = 0; i < 5000; ++i) {
    Bytes source = script_like(random, random() % 3000 + 1);
    Bytes packed = talvok::pack_lz(source);
    // Equal sizes would make the expander copy the packed bytes as they are; one byte after the
    // end token avoids that.
    if (packed.size() == source.size()) packed.push_back(0);  // keep it a stream
    cases.push_back({std::move(packed), static_cast<u32>(source.size())});
    sources.push_back(std::move(source));
  }
  for (int i = 0; i < 5000; ++i) {
    Bytes stored;
    u32 size = 0;
    if (i % 2 == 0) {
      stored.resize(random() % 48 + 1);
      for (u8& b : stored) b = static_cast<u8>(random());
      size = random() % 400;
    } else {
      stored = random_tokens(random, size);
      const unsigned shift = random() % 6;
      // One stream in six is asked for a byte less than it yields and one in six for a byte more,
      // to reach the checks at the end of the output.
      if (shift == 0 && size > 0) --size;
      if (shift == 1) ++size;
    }
    if (size == stored.size()) ++size;
    cases.push_back({std::move(stored), size});
  }
  const std::vector<Outcome> outcomes = expand(cases);
  ASSERT_EQ(outcomes.size(), cases.size());
  int random_successes = 0;
  int same_verdict = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Bytes host;
    const bool host_ok = talvok::unpack_lz(cases[i].stored, cases[i].unpacked_size, host);
    // The packed streams come first and were added together with their sources, so the index
    // serves both. These must expand on both sides.
    if (i < sources.size()) {
      ASSERT_TRUE(host_ok) << i;
      ASSERT_EQ(outcomes[i].result, cases[i].unpacked_size) << i;
      ASSERT_EQ(outcomes[i].bytes, sources[i]) << i;
      continue;
    }
    // The host expander stops once the size is out; the game also needs the end token
    // there. So a guest success is a host success with the same bytes, and a host failure a
    // guest failure.
    if (outcomes[i].result != 0) {
      ++random_successes;
      ASSERT_EQ(outcomes[i].result, cases[i].unpacked_size) << i;
      ASSERT_TRUE(host_ok) << i;
      ASSERT_EQ(outcomes[i].bytes, host) << i;
    }
    if (!host_ok) {
      ASSERT_EQ(outcomes[i].result, 0u) << i;
    }
    if (host_ok == (outcomes[i].result != 0)) ++same_verdict;
  }
  // These floors keep the comparison from passing on failures alone: of the 5000 random cases,
  // more than 300 must expand in the guest and more than 4000 must get the same verdict from both.
  EXPECT_GT(random_successes, 300);
  EXPECT_GT(same_verdict, 4000);
}

}  // namespace
