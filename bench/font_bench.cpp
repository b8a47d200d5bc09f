// The font service's hot paths: drawing a 24 x 24 glyph into the game's 8-bit atlas (against a
// naive renderer that stores every byte through the accessors), parsing a font the size of the
// system's Japanese one, and char info with its calls into the game's allocator (against a char
// info that needs none). The game's own allocator code is not run: its return is simulated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/font/font_service.h"
#include "talvok/font/glyph_render.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/kernel_state.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kAtlas = 0x08900000;

test_support::PgfGlyphSpec square_glyph(u32 code) {
  test_support::PgfGlyphSpec g;
  g.code = code;
  g.width = g.height = 24;
  for (u32 i = 0; i < 24 * 24; ++i) g.pixels.push_back(static_cast<u8>((i * 7 + code) % 16));
  g.form = test_support::PgfRunForm::literals;
  g.advance = {25 * 64, 24 * 64};
  return g;
}

talvok::PgfFont parsed(const std::string& file) {
  talvok::PgfFont font;
  if (!talvok::parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
  return font;
}

// About 1.6 MB: 24 x 24 glyphs from U+4E00 on.
std::string large_font() {
  test_support::PgfSpec spec;
  for (u32 i = 0; i < 4400; ++i) spec.glyphs.push_back(square_glyph(0x4E00 + i));
  return test_support::build_pgf(spec);
}

void BM_RenderGlyph(benchmark::State& state) {
  test_support::PgfSpec spec;
  spec.glyphs = {square_glyph('A')};
  const talvok::PgfFont font = parsed(test_support::build_pgf(spec));
  kelprun::Runtime rt(0x2000000);
  const talvok::GlyphImage image{2, 100 << 6 | 16, 30 << 6, 512, 256, 512, kAtlas};
  for (auto _ : state) {
    talvok::render_glyph(font, rt, image, {0, 0, 512, 256}, 'A', -1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderGlyph);

// The same pixels, each byte read and stored through the range-checked accessors.
void BM_RenderGlyphNaive(benchmark::State& state) {
  test_support::PgfSpec spec;
  spec.glyphs = {square_glyph('A')};
  const talvok::PgfFont font = parsed(test_support::build_pgf(spec));
  kelprun::Runtime rt(0x2000000);
  const int fx = 16;
  for (auto _ : state) {
    const talvok::PgfGlyph* glyph = talvok::find_glyph(font, 'A', -1);
    const std::vector<u8> pixels = talvok::decode_glyph_bitmap(font, *glyph);
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c <= 24; ++c) {
        const int here = c < 24 ? pixels[r * 24 + c] : 0;
        const int left = c > 0 ? pixels[r * 24 + c - 1] : 0;
        const int value = (((64 - fx) * here * 17 + 63) >> 6) + ((fx * left * 17) >> 6);
        const u32 address = kAtlas + (30 + r) * 512 + 100 + c;
        rt.memory.store8(address, std::min(rt.memory.load8(address) + value, 255));
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderGlyphNaive);

void BM_ParseLargeFont(benchmark::State& state) {
  const std::string file = large_font();
  state.counters["file_bytes"] = static_cast<double>(file.size());
  for (auto _ : state) benchmark::DoNotOptimize(parsed(file));
}
BENCHMARK(BM_ParseLargeFont)->Unit(benchmark::kMillisecond);

// A booted kernel with a library and one open font; each guest call is answered at once as if
// the game's function had returned.
class FontLibraryBench {
 public:
  FontLibraryBench() : rt(0x2000000) {
    test_support::boot_test_kernel(rt);
    dir.write_file("jpn0.pgf", test_support::build_pgf(test_support::sample_pgf_spec()));
    talvok::set_font_dir(dir.path());
    std::fflush(stdout);
    talvok::start_font_service(rt);
    const u32 params = 0x08B00000;
    const u32 words[11] = {0, 1, 0, 0x08804100, 0x08804200, 0, 0, 0, 0, 0, 0};
    for (u32 i = 0; i < 11; ++i) rt.memory.store32(params + 4 * i, words[i]);
    call("sceLibFont", 0x67F17ED7, {params, 0x08B00100});
    call("sceLibFont", 0xA834319D, {0x08C00000, 0, 0, 0x08B00100});
    font = 0x08C00000 + 76;
  }
  ~FontLibraryBench() {
    test_support::end_test_kernel();
  }

  // Calls the handler, then returns from every guest call it starts with a fresh block.
  void call(const char* module, u32 nid, std::initializer_list<u32> args) {
    test_support::call_handler(rt, module, nid, args);
    while (rt.context.pc() == 0x08804100 || rt.context.pc() == 0x08804200) {
      rt.context.v0() = rt.context.pc() == 0x08804100 ? next_block : 0;
      next_block = next_block == 0x08C00000 ? 0x08C10000 : next_block + 0x100;
      rt.context.pc() = talvok::kGuestCallReturnAddress;
      talvok::return_from_guest_call(rt, rt.context);
    }
  }

  kelprun::Runtime rt;
  test_support::TempDir dir;
  u32 next_block = 0x08C00000;
  u32 font = 0;
};

void char_info_bench(benchmark::State& state, u32 code) {
  FontLibraryBench bench;
  for (auto _ : state) bench.call("sceLibFont", 0xDCC80C2F, {bench.font, code, 0x08B00200});
  state.SetLabel(code == 'A' ? "free and allocation calls" : "no calls into the game");
}

void BM_CharInfoWithGuestCalls(benchmark::State& state) { char_info_bench(state, 'A'); }
BENCHMARK(BM_CharInfoWithGuestCalls)->Unit(benchmark::kMicrosecond);

// A code below the first glyph: all zeros and no allocator.
void BM_CharInfoWithoutGuestCalls(benchmark::State& state) { char_info_bench(state, '!'); }
BENCHMARK(BM_CharInfoWithoutGuestCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
