// One frame's zqvSysUpdate with 32 sounds: 24 two-region notes, each with a fade and a pitch
// LFO, a 16-channel MIDI sequence and four SESQ sequences, all looping (game/sound/tests/
// guest/zqv_update_bench_program.cpp over a bank the sound writer makes here), recompiled
// and, beside it, under qemu-mipsel. The system calls answer at once in both. A frame's time
// is a run of kRounds frames less a run of none, divided by the rounds; "share_percent" is
// that time against the frame's 33.367 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "game_zqv_update_program_program.h"
#include "support/zqv_rounds.h"
#include "talvok/sound_writer/sequence_writer.h"
#include "talvok/sound_writer/zqvd_writer.h"

namespace {

namespace sw = talvok::sound_writer;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kRounds = 300;
constexpr double kFrameSeconds = 0.033367;

std::vector<u8> midi_sequence() {
  sw::MidiList list;
  for (u8 channel = 0; channel < 16; ++channel) list.event(0, {static_cast<u8>(0x90 | channel), static_cast<u8>(40 + channel), 100});
  list.event(0, {0xb0, 6, 0}).event(0, {0xb0, 99, 20});  // an endless loop
  for (u8 channel = 0; channel < 16; ++channel) {
    list.event(channel == 0 ? 30 : 0, {static_cast<u8>(0x80 | channel), static_cast<u8>(40 + channel), 0});
    list.event(0, {static_cast<u8>(0x90 | channel), static_cast<u8>(40 + channel), 90});
    list.event(0, {static_cast<u8>(0xb0 | channel), 7, static_cast<u8>(100 + channel)});
  }
  list.event(0, {0xb0, 99, 30});
  return list.bytes();
}

std::vector<u8> sesq_sequence(int n) {
  sw::SesqList list;
  list.command(0xf3, {sw::sesq_number(0)})
      .command(0xd0, {sw::sesq_number(n), sw::sesq_number(0), sw::sesq_number(60 + n), sw::sesq_number(4096)})
      .command(0xf1, {sw::sesq_number(30)})
      .command(0xd2, {sw::sesq_number(n)})
      .command(0xf4)
      .command(0xff);
  return list.bytes();
}

std::vector<u8> bank_image() {
  sw::ZqvdImage image;
  sw::ZqvdWave wave;
  wave.end = 1 << 20;
  wave.loop_start = 0;
  wave.loop_end = 1 << 20;
  wave.data_size = 4096;
  image.waves = {wave};
  sw::ZqvdRegion region;
  sw::ZqvdRegion second = region;
  second.pan = 2048;
  image.region_sets = {{region, second}};
  sw::ZqvdSequenceSet set;
  sw::ZqvdSequence midi;
  midi.format = 1;
  midi.events = midi_sequence();
  set.sequences.push_back(midi);
  for (int n = 1; n <= 4; ++n) {
    sw::ZqvdSequence sesq;
    sesq.division = 1000;
    sesq.events = sesq_sequence(n);
    set.sequences.push_back(sesq);
  }
  image.sequence_sets = {set};
  image.body.assign(4096, 0);
  return sw::write_zqvd(image);
}

std::vector<u8> input(u32 rounds) {
  const std::vector<u8> image = bank_image();
  const u32 size = static_cast<u32>(image.size());
  std::vector<u8> out(reinterpret_cast<const u8*>(&rounds), reinterpret_cast<const u8*>(&rounds) + 4);
  out.reserve(8 + image.size());
  out.insert(out.end(), reinterpret_cast<const u8*>(&size), reinterpret_cast<const u8*>(&size) + 4);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

void BM_ZqvUpdateFrameRecompiled(benchmark::State& state) {
  const test_support::RecompiledProgram program = game_zqv_update_program_program();
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  bench_support::time_zqv_rounds(state, kRounds, kFrameSeconds, [&](u32 rounds) {
    return bench_support::zqv_recompiled_seconds(program, executable,
                                                 recompiled_game_zqv_update_program::symbols::sym_guest_result,
                                                 input(rounds), rounds);
  });
}
BENCHMARK(BM_ZqvUpdateFrameRecompiled)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_ZqvUpdateFrameQemu(benchmark::State& state) {
  bench_support::time_zqv_rounds(state, kRounds, kFrameSeconds, [](u32 rounds) {
    return bench_support::zqv_qemu_seconds(ZQV_UPDATE_BENCH_QEMU_MIPSEL, ZQV_UPDATE_BENCH_LINUX_ELF, input(rounds), rounds);
  });
}
BENCHMARK(BM_ZqvUpdateFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
