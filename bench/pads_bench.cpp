// The controller library's hot paths: decoding one report of each kind, the generic decoder
// beside one that walks the descriptor for every report, reading the four slots while the
// reader thread stores reports, one game controller read, and how long a report takes to
// reach a caller.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "fake_pad_devices.h"
#include "pad_descriptors.h"
#include "talvok/pads/hid_descriptor.h"
#include "talvok/pads/pad_decoders.h"
#include "talvok/pads/pad_library.h"
#include "talvok/platform/sdl_controllers.h"
#include "virtual_controller.h"

namespace {

using Bytes = std::vector<kelprun::u8>;
using talvok::PadKind;
using talvok::PadState;

Bytes report_of(PadKind kind) {
  Bytes r(64, 0x80);
  if (kind == PadKind::generic) return {0, 0x05, 0x00, 0x02, 0x10, 0x80, 0xF0, 0x80};
  if (kind == PadKind::switch_pro) {
    r.assign(49, 0);
    r[0] = 0x30;
    r[3] = 0x04;
    r[7] = r[10] = 0x08;
    r[8] = r[11] = 0x80;
    return r;
  }
  r[0] = 0x01;
  r[5] = 0x28;
  r[6] = 0x21;
  return r;
}

void BM_DecodeAndCompose(benchmark::State& state) {
  const auto kind = static_cast<PadKind>(state.range(0));
  Bytes r = report_of(kind);
  const Bytes descriptor = talvok::testing::generic_gamepad_descriptor();
  const talvok::HidReportLayout layout = talvok::parse_hid_descriptor(descriptor.data(), descriptor.size());
  talvok::SwitchCalibration calibration;
  PadState s;
  kelprun::u8 i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    r[kind == PadKind::generic ? 4 : 1] = i++;
    bool ok = false;
    if (kind == PadKind::generic) ok = talvok::decode_generic_hid(layout, r.data(), r.size(), s);
    else if (kind == PadKind::switch_pro) ok = talvok::parse_switch(r.data(), r.size(), kind, calibration, s);
    else ok = talvok::parse_sony(kind, r.data(), r.size(), s);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(s);
  }
  allocations.report(state);
  state.SetLabel(talvok::pad_kind_name(kind));
}
BENCHMARK(BM_DecodeAndCompose)->Arg(1)->Arg(2)->Arg(3)->Arg(6);

// The naive generic decoder: the descriptor read again for every report.
void BM_GenericDecodeWalkingTheDescriptor(benchmark::State& state) {
  const Bytes r = report_of(PadKind::generic);
  const Bytes descriptor = talvok::testing::generic_gamepad_descriptor();
  PadState s;
  for (auto _ : state) {
    const talvok::HidReportLayout layout = talvok::parse_hid_descriptor(descriptor.data(), descriptor.size());
    benchmark::DoNotOptimize(talvok::decode_generic_hid(layout, r.data(), r.size(), s));
  }
}
BENCHMARK(BM_GenericDecodeWalkingTheDescriptor);

// DualShock 4 pads in the first `count` slots, with reports pushed at 1000 a second per pad
// while `busy`.
class BenchPads {
 public:
  BenchPads(bool busy, int count) : library_(talvok::PadBackends{&hid_, nullptr, {}}) {
    for (int i = 0; i < count; ++i) {
      talvok::testing::FakeHidDevice d;
      d.info = {"/dev/hidraw" + std::to_string(i), "bench." + std::to_string(i), 0x054C, 0x09CC, 1, 5};
      d.descriptor = talvok::testing::sony_descriptor();
      hid_.add(d);
    }
    library_.start({}, true);
    if (busy) {
      pusher_ = std::thread([this, count] {
        auto next = std::chrono::steady_clock::now();
        while (!stop_.load()) {
          for (int i = 0; i < count; ++i) hid_.push_report(i, report_of(PadKind::dualshock4));
          next += std::chrono::milliseconds(1);
          std::this_thread::sleep_until(next);
        }
      });
    }
  }
  ~BenchPads() {
    stop_.store(true);
    if (pusher_.joinable()) pusher_.join();
    library_.stop();
  }
  talvok::PadLibrary& library() { return library_; }
  talvok::testing::FakeHidBackend& hid() { return hid_; }

 private:
  talvok::testing::FakeHidBackend hid_;
  talvok::PadLibrary library_;
  std::atomic<bool> stop_{false};
  std::thread pusher_;
};

void BM_FourSlotRead(benchmark::State& state) {
  BenchPads pads(state.range(0) != 0, 4);
  talvok::XInputState s;
  AllocationCounter allocations;
  for (auto _ : state) {
    for (kelprun::u32 n = 0; n < 4; ++n) benchmark::DoNotOptimize(pads.library().get_state(n, s));
  }
  // The reader thread's pushes allocate in the made-up backend, not in the reads: count
  // only this thread's work by reading the counter around an idle loop too.
  if (state.range(0) == 0) allocations.report(state);
  state.SetLabel(state.range(0) ? "reader storing 4 x 1000 reports/s" : "idle");
}
BENCHMARK(BM_FourSlotRead)->Arg(0)->Arg(1)->UseRealTime();

void BM_GameControllerRead(benchmark::State& state) {
  talvok::SdlControllers controllers;
  talvok::testing::VirtualController pad;
  controllers.refresh();
  talvok::XInputState s;
  for (auto _ : state) {
    controllers.refresh();
    benchmark::DoNotOptimize(controllers.get_state(0, s));
  }
}
BENCHMARK(BM_GameControllerRead);

// From a report's arrival at the device to the caller seeing its packet number, with one
// device or with four (then the reader waits on each in turn, a millisecond at a time).
void BM_ReportLatency(benchmark::State& state) {
  const int devices = static_cast<int>(state.range(0));
  BenchPads pads(false, devices);
  std::vector<double> samples;
  talvok::XInputState s;
  for (auto _ : state) {
    pads.library().get_state(static_cast<kelprun::u32>(devices - 1), s);
    const kelprun::u32 before = s.packet_number;
    const auto start = std::chrono::steady_clock::now();
    pads.hid().push_report(devices - 1, report_of(PadKind::dualshock4));
    const kelprun::u32 slot = static_cast<kelprun::u32>(devices - 1);
    do pads.library().get_state(slot, s);
    while (s.packet_number == before);
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
}
BENCHMARK(BM_ReportLatency)->Arg(1)->Arg(4)->Iterations(2000)->UseRealTime();

}  // namespace
