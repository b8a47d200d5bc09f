// The game's font start-up and glyph drawing run recompiled on the booted kernel, against fonts
// from the font folder or the disc, with the game's allocator called back through the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "font_guest_program.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/font/font_service.h"
#include "talvok/io/disc_state.h"
#include "talvok/kernel/interrupts.h"

namespace talvok {
namespace {

namespace symbols = recompiled_font_guest::symbols;
using kelprun::u32;
using kelprun::u8;

// The value is stored in the guest's scenario word, so the order must agree with the guest
// program.
enum Scenario : u32 { kInit, kAllocFails, kSleepingAlloc, kInterrupt };
// The top byte tells the kinds of record apart. A call record also carries its step number in the
// low byte, so 0xC0000008 is step 8.
constexpr u32 kTagAlloc = 0xA1000000;
constexpr u32 kTagFree = 0xF1000000;
constexpr u32 kTagCall = 0xC0000000;
constexpr u32 kAtlasBytes = 512 * 256;

// One tagged record of the program's result words.
struct Record {
  // An allocation holds the size and the block, a free holds the block, and a call holds the
  // returned value, the error word and the microseconds it took.
  u32 tag;
  std::vector<u32> values;
};

// Splits the result words into records and stops at the first zero word. An allocation takes its
// tag and two values, so the next record starts three words on. An unknown tag counts as a record
// without values, which then shows up as a mismatch in the tests.
std::vector<Record> records(const std::vector<u8>& bytes) {
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  std::vector<Record> out;
  for (std::size_t i = 0; i < words.size() && words[i] != 0;) {
    const u32 tag = words[i];
    const std::size_t count = tag == kTagAlloc ? 2 : tag == kTagFree ? 1 : (tag & 0xFF000000) == kTagCall ? 3 : 0;
    out.push_back({tag, std::vector<u32>(words.begin() + i + 1, words.begin() + i + 1 + count)});
    i += 1 + count;
  }
  return out;
}

// Adds U+22A0 to the sample glyphs, because the program sets that code as the alternate and the
// atlas check needs its bitmap.
test_support::PgfSpec fixture_font(const std::string& name) {
  test_support::PgfSpec spec = test_support::sample_pgf_spec();
  spec.font_name = name;
  spec.glyphs.push_back(test_support::pgf_glyph(0x22A0, {"9..9", ".99.", "9..9"}, 0, 3));
  return spec;
}

struct FontRun {
  test_support::RecompiledRun run;
  std::vector<Record> records;
  std::string out;
  std::vector<u8> atlas;
  std::string stats;
  u32 record_alternate = 0;  // the library record's word at +72 after the run
};

// Boots the guest program with one scenario and gathers what the tests compare: the tagged
// records, the printed log, the atlas, the stats text and the alternate code in the library
// record. The atlas and the record are copied out in the second callback, while the runtime is
// still there to read from.
FontRun run_fonts(u32 scenario, const std::filesystem::path& folder,
                  const std::filesystem::path& disc = {}) {
  FontRun result;
  // The service logs with printf, so standard output is captured to let the tests search it.
  testing::internal::CaptureStdout();
  result.run = test_support::run_booted(
      font_guest_program(),
      [&](kelprun::Runtime& rt) {
        rt.memory.store32(symbols::sym_font_scenario, scenario);
        rt.set_disc_image_path(disc);
        close_disc_image();
        set_font_dir(folder);
        start_font_service(rt);
        // The guest's import for raising an interrupt: the handler's address arrives in a0 and is
        // queued.
        kelprun::register_hle(rt, "FontTestHost", 1, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
          queue_interrupt(r, ctx, true, InterruptRequest{ctx.a0(), {}, {}});
        });
      },
      20000000,
      [&](kelprun::Runtime& rt) {
        result.atlas.resize(kAtlasBytes);
        rt.memory.copy_out(symbols::sym_font_atlas, result.atlas);
        result.stats = font_stats_text();
        const u32 library = rt.memory.load32(symbols::sym_font_library);
        // The library word need not be a usable address, for instance when the allocator returned
        // 0, so the range is checked before the load.
        if (rt.memory.in_range(library + 72, 2)) result.record_alternate = rt.memory.load16(library + 72);
      });
  result.out = testing::internal::GetCapturedStdout();
  result.records = records(result.run.result);
  return result;
}

// The bytes FontRasterise leaves in the atlas: each glyph's values times 17 at its place.
std::vector<u8> expected_atlas(const test_support::PgfSpec& latin, const test_support::PgfSpec& japanese) {
  std::vector<u8> atlas(kAtlasBytes);
  const auto put = [&](const test_support::PgfSpec& spec, u32 code, u32 x, u32 y) {
    for (const auto& g : spec.glyphs) {
      if (g.code != code) continue;
      for (u32 r = 0; r < g.height; ++r) {
        // The atlas has 512 one-byte pixels per row: the top left pixel of a glyph placed at 257,
        // 20 is byte 20 * 512 + 257 = 10497.
        for (u32 c = 0; c < g.width; ++c) atlas[(y + r) * 512 + x + c] = static_cast<u8>(g.pixels[r * g.width + c] * 17);
      }
    }
  };
  put(latin, 'A', 0, 0);
  put(latin, 'H', 10, 3);
  put(japanese, 0x795D, 257, 20);
  put(japanese, 0x22A0, 300, 40);  // U+2000 is not in the font: the alternate's glyph
  return atlas;
}

// Puts just two of the system fonts in the folder, so the other rows of the font table are missing
// and two internal fonts are expected.
class FontGuestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_file("jpn0.pgf", test_support::build_pgf(japanese));
    dir.write_file("ltn0.pgf", test_support::build_pgf(latin));
  }
  test_support::TempDir dir;
  test_support::PgfSpec japanese = fixture_font("Builder Sans");
  test_support::PgfSpec latin = fixture_font("Builder Latin");
};

// Walks through the 28 records in the exact order the program made them. A callback's record comes
// before that of the call that caused it, because the allocator runs before the call returns. Any
// added, lost or reordered callback therefore fails the test at that record.
void expect_font_init(const FontRun& r, const std::vector<u8>& atlas) {
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.out;
  const std::vector<Record>& rec = r.records;
  ASSERT_EQ(rec.size(), 28u) << r.out;
  std::size_t i = 0;
  const auto next = [&](u32 tag) -> const Record& {
    EXPECT_EQ(rec[i].tag, tag) << "record " << i << "\n" << r.out;
    // The index is held at the last record, so a sequence that has gone wrong reports a mismatch
    // instead of reading past the end.
    return rec[std::min(i++, rec.size() - 1)];
  };
  // 76 + 636 x 4 fonts + 168 x 2 internal fonts.
  const u32 library = next(kTagAlloc).values[1];
  // The sum is 2956, the size that also appears in the failed allocation's message.
  EXPECT_EQ(rec[0].values[0], 76u + 636 * 4 + 168 * 2);
  // The time has to lie in min_us to max_us, the upper bound left out. These bounds check the
  // delay a call ends with: about 30 ms for the new library and 10 ms for each open.
  const auto call = [&](u32 step, u32 v0, u32 error, u32 min_us, u32 max_us) {
    const Record& c = next(kTagCall | step);
    EXPECT_EQ(c.values[0], v0) << "step " << step;
    EXPECT_EQ(c.values[1], error) << "step " << step;
    EXPECT_GE(c.values[2], min_us) << "step " << step;
    EXPECT_LT(c.values[2], max_us) << "step " << step;
  };
  call(1, library, 0, 30000, 31000);  // the handle, not the allocator's result
  call(2, 2, 0, 0, 1000);
  call(3, 0, 0, 100, 1000);
  EXPECT_EQ(next(kTagAlloc).values[0], 145844u);  // jpn0.pgf, mode 0
  // Font handles lie inside the library's block: the first follows its 76-byte record and the
  // second is another 76 bytes on.
  call(4, library + 76, 0, 10000, 11000);
  EXPECT_EQ(next(kTagAlloc).values[0], 16680u);  // ltn0.pgf, mode 0
  call(5, library + 152, 0, 10000, 11000);
  call(6, 0, 0, 0, 1000);
  call(7, 0, 0, 0, 1000);
  const Record& buffer = next(kTagAlloc);  // U+795D's 6 x 6 glyph buffer
  EXPECT_EQ(buffer.values[0], 36u);
  call(8, 0, 0, 0, 1000);
  EXPECT_EQ(next(kTagFree).values[0], buffer.values[1]);
  const Record& second = next(kTagAlloc);
  EXPECT_EQ(second.values[0], 36u);
  call(9, 0, 0, 0, 1000);
  call(10, 0, 0, 0, 1000);
  for (u32 step = 11; step <= 14; ++step) call(step, 0, 0, 0, 1000);
  // Records 0 to 3 are the library's allocation and steps 1 to 3, so the blocks of the two opens
  // are in records 4 and 6, with step 4 between them.
  const u32 font0_memory = rec[4].values[1];
  const u32 font1_memory = rec[6].values[1];
  // Step 20 frees two blocks, the first font's memory and then the glyph buffer still held from
  // step 9.
  EXPECT_EQ(next(kTagFree).values[0], font0_memory);
  EXPECT_EQ(next(kTagFree).values[0], second.values[1]);
  call(20, 0, 0, 0, 1000);
  EXPECT_EQ(next(kTagFree).values[0], font1_memory);
  call(21, 0, 0, 0, 1000);
  EXPECT_EQ(next(kTagFree).values[0], library);
  call(22, 0, 0, 0, 1000);
  call(23, 0, 0, 0, 1000);
  EXPECT_EQ(i, rec.size());
  EXPECT_EQ(r.record_alternate, 0x22A0u);  // the freed record was not written again
  EXPECT_TRUE(r.atlas == atlas) << "the atlas differs from the fixture bitmaps x 17";
  // The 10 allocator calls are the 5 allocations and 5 frees among the records above.
  EXPECT_EQ(r.stats,
            "Font: 2 internal fonts, 1 libraries, 2 opens, 2 closes, 0 open, 2 char infos, 4 glyphs "
            "drawn, 10 calls to the game's allocator\n");
}

TEST_F(FontGuestTest, TheGamesFontStartUpAndGlyphsFromTheFontFolder) {
  const FontRun r = run_fonts(kInit, dir.path());
  expect_font_init(r, expected_atlas(latin, japanese));
  EXPECT_NE(r.out.find("[font] internal font 0: jpn0.pgf from the font directory, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[font] font file not found: kr0.pgf\n"), std::string::npos);
  EXPECT_EQ(r.out.find("zh_gb.pgf"), std::string::npos);  // the optional font is not reported
}

TEST_F(FontGuestTest, TheDiscsFontWinsOverTheFolder) {
  // This font has the same glyphs as the folder's and differs in name, so the atlas comes out the
  // same and the log lines are what prove where the font came from.
  test_support::PgfSpec disc_font = fixture_font("Disc Sans");
  test_support::IsoWriter iso;
  // Only jpn0.pgf is on the disc, which also shows that the choice is made file by file: ltn0.pgf
  // still comes from the folder.
  iso.add_file("PSP_GAME/USRDIR/jpn0.pgf", test_support::build_pgf(disc_font));
  const auto image = test_support::write_image(dir.path() / "disc.iso", iso.build());
  const FontRun r = run_fonts(kInit, dir.path(), image);
  expect_font_init(r, expected_atlas(latin, disc_font));
  EXPECT_NE(r.out.find("[font] internal font 0: jpn0.pgf from the disc, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Disc Sans\""), std::string::npos);
  EXPECT_NE(r.out.find("[font] internal font 1: ltn0.pgf from the font directory, "), std::string::npos);
}

TEST_F(FontGuestTest, AnAllocatorThatReturnsZero) {
  const FontRun r = run_fonts(kAllocFails, dir.path());
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded);
  // Just the failed allocation and the new library call are recorded. The call returns 0 and puts
  // its code in the error word.
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[0].values[1], 0u);
  EXPECT_EQ(r.records[1].values[0], 0u);
  EXPECT_EQ(r.records[1].values[1], 0x80460001u);
  EXPECT_NE(r.out.find("[font] new lib: the game's allocator returned 0 for 2956 bytes"), std::string::npos);
}

// The allocator and free sleep while a second thread asks for char info: both finish and
// no block is freed twice.
TEST_F(FontGuestTest, ASleepingAllocatorSharedByTwoThreads) {
  const FontRun r = run_fonts(kSleepingAlloc, dir.path());
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.out;
  std::set<u32> allocated;
  // A multiset, since a plain set would hide a block that was freed twice.
  std::multiset<u32> freed;
  std::set<u32> steps;
  for (const Record& rec : r.records) {
    // A block of 0 is a failed allocation and must not count as one that may be freed.
    if (rec.tag == kTagAlloc && rec.values[1] != 0) allocated.insert(rec.values[1]);
    if (rec.tag == kTagFree) freed.insert(rec.values[0]);
    // Steps from 30 up are the ones checked for this scenario. Finding both 30 and 31 shows that
    // neither thread was left waiting.
    if ((rec.tag & 0xFF000000) == kTagCall && (rec.tag & 0xFF) >= 30) {
      EXPECT_EQ(rec.values[0], 0u);
      steps.insert(rec.tag & 0xFF);
    }
  }
  EXPECT_EQ(steps, (std::set<u32>{30, 31}));
  for (const u32 block : freed) {
    EXPECT_EQ(freed.count(block), 1u) << "block " << block << " freed twice";
    EXPECT_TRUE(allocated.contains(block)) << "block " << block << " was never allocated";
  }
}

// A guest callback needs a thread to run on. An interrupt handler has none, so the run stops with
// this reason.
TEST_F(FontGuestTest, ACallFromAnInterruptHandlerStopsTheRun) {
  const FontRun r = run_fonts(kInterrupt, dir.path());
  EXPECT_EQ(r.run.stop_reason, "Guest call from HLE outside a thread");
}

}  // namespace
}  // namespace talvok
