// The game's text codes and texture dictionaries recompiled: CodeSjisToUtf8 over a Japanese
// text (bytes per second) beside the host's iconv on the same text; TexDictLoadFile of a
// dictionary of 64 images of 32 x 32 (its free untimed); TexDictFind of each of 400 names in
// turn (one guest call each).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"
#include "text_guest.h"

namespace {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

// Kana and kanji of both planes with a few half-width letters: 200 pieces of 20 bytes, 11
// characters each.
constexpr u32 kPieces = 200;
constexpr u32 kPieceCharacters = 11;

std::string japanese_text() {
  static const char kPiece[] = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x90\xa2\x8a\x45\xb1\xb2\x88\x9f\xf0\x41";
  std::string text;
  for (u32 i = 0; i < kPieces; ++i) text += kPiece;
  return text;
}

void BM_SjisToUtf8Recompiled(benchmark::State& state) {
  text_test::TextGuest guest;
  const std::string text = japanese_text();
  guest.poke(text_test::TextGuest::kText, text + std::string(2, '\0'));
  namespace symbols = recompiled_game_text_calls::symbols;
  // Every character converts: the count shows the text was read to its end.
  const u32 characters = guest.call(symbols::sym_CodeSjisToUtf8, {text_test::TextGuest::kOut, 0x10000, text_test::TextGuest::kText});
  if (characters != kPieces * kPieceCharacters) state.SkipWithError("the text did not convert to its end");
  for (auto _ : state) {
    benchmark::DoNotOptimize(guest.call(symbols::sym_CodeSjisToUtf8, {text_test::TextGuest::kOut, 0x10000, text_test::TextGuest::kText}));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SjisToUtf8Recompiled);

void BM_SjisToUtf8HostIconv(benchmark::State& state) {
  iconv_t cd = iconv_open("UTF-8", "SHIFT_JISX0213");
  const std::string text = japanese_text();
  std::string out(0x10000, '\0');
  for (auto _ : state) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in_at = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    benchmark::DoNotOptimize(iconv(cd, &in_at, &in_left, &out_at, &out_left));
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SjisToUtf8HostIconv);

std::vector<u8> picture(u8 shade) {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = 32;
  plane.height = 32;
  plane.pixels = {std::vector<u8>(32 * 32 * 4, shade)};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

std::vector<u8> dictionary(int images) {
  std::vector<aw::TtdEntry> entries;
  for (int i = 0; i < images; ++i) entries.push_back({"tex" + std::to_string(i), picture(static_cast<u8>(i))});
  return aw::write_ttd(entries);
}

void BM_TexDictLoadFile64(benchmark::State& state) {
  texdict_test::TexDictGuest guest;
  guest.reset({{"2d/b.ttd", dictionary(64)}});
  for (auto _ : state) {
    const u32 dict = guest.load_file("2d/b.ttd");
    state.PauseTiming();
    guest.free(dict, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TexDictLoadFile64)->Unit(benchmark::kMillisecond);

void BM_TexDictFind400(benchmark::State& state) {
  texdict_test::TexDictGuest guest;
  guest.reset({{"2d/f.ttd", dictionary(400)}});
  const u32 dict = guest.load_file("2d/f.ttd");
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(guest.find("tex" + std::to_string(n), dict));
    n = (n + 1) % 400;
  }
}
BENCHMARK(BM_TexDictFind400);

}  // namespace

BENCHMARK_MAIN();
