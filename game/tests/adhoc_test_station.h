// The test station of the booted ad hoc tests: station 1 of an air whose station 0 is the
// booted copy, played from a thread of its own on real loopback sockets, and the copy's run.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/adhoc/adhoc_matching.h"
#include "talvok/adhoc/adhoc_service.h"
#include "talvok/adhoc/adhoc_station.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system.h"
#include "talvok/utility/utility.h"

namespace adhoc_test {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline const talvok::AdhocProduct kProduct = {'T', 'A', 'L', 'V', 'T', 'E', 'S', 'T', '1'};
inline const talvok::AdhocGroupName kGroup = {'T', 'E', 'S', 'T', 'G', 'R', 'P', 0};

// Station 1, pumped every millisecond of wall time with its virtual clock at the wall's pace;
// `step` is the test's part, run after each pump with the milliseconds since the start.
class TestStation {
 public:
  using Step = std::function<void(talvok::AdhocStation&, u64)>;

  // Finds a free base port; the copy's link (station 0) is opened here too, so that it hears
  // the test station's presence from the start.
  TestStation() {
    for (int attempt = 0; attempt < 20 && !station_; ++attempt) {
      base_ = static_cast<u16>(34000 + ((::getpid() + attempt * 131) % 1500) * 16);
      copy_link_ = talvok::open_loopback_link(base_, 0);
      auto own = talvok::open_loopback_link(base_, 1);
      if (!copy_link_ || !own) continue;
      talvok::AirConfig config;
      config.station = 1;
      config.base_port = base_;
      station_ = std::make_unique<talvok::AdhocStation>(config, std::move(own));
    }
  }
  ~TestStation() { stop(); }

  bool ready() const { return station_ != nullptr; }
  u16 base() const { return base_; }
  std::unique_ptr<talvok::AirLink> take_copy_link() { return std::move(copy_link_); }
  talvok::AdhocStation& station() { return *station_; }
  // The station's matching service, made on first use (on the station's thread).
  talvok::AdhocMatching& matching() {
    if (!matching_) matching_ = std::make_unique<talvok::AdhocMatching>(*station_);
    return *matching_;
  }

  void start(Step step, const talvok::AdhocGroupName& group = kGroup) {
    step_ = std::move(step);
    start_ = std::chrono::steady_clock::now();
    station_->ctl_init(kProduct);
    station_->ctl_connect(group);
    // In the group before the copy starts, so that the copy keeps to this clock from its own
    // joining on.
    while (station_->ctl_state() != 1) pump(false);
    thread_ = std::thread([this] {
      while (!stopping_) pump(true);
    });
  }
  void stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void pump(bool with_step) {
    const u64 ms = elapsed_ms();
    station_->advance(ms * 1000, ms);
    if (with_step) step_(*station_, ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  u64 elapsed_ms() const {
    return 1 + static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start_)
                                    .count());
  }

  u16 base_ = 0;
  std::unique_ptr<talvok::AirLink> copy_link_;
  std::unique_ptr<talvok::AdhocStation> station_;
  std::unique_ptr<talvok::AdhocMatching> matching_;
  Step step_;
  std::chrono::steady_clock::time_point start_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

struct CopyRun {
  std::vector<u32> words;
  std::string stop;
};

// The copy's run with this console's k-th pad sample buttons `sample_base` + k, stick x k;
// `on_air` puts it on the air (none: the network calls get the answers of a console without
// a network). The copy draws frames and opens message dialogs, as the connection-lost dialog does.
inline CopyRun run_copy_with(const test_support::RecompiledProgram& program, const std::vector<u8>& input,
                             u32 sample_base, const std::function<void(kelprun::Runtime&)>& on_air) {
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::reset_net_answers();
    talvok::install_net(runtime);
    talvok::install_input(runtime);
    talvok::install_display(runtime);
    talvok::install_ge(runtime);
    talvok::install_utility(runtime);
    talvok::input_hooks().input_replay_sample = [sample_base, samples = u32{0}](u32& buttons, u8& x,
                                                                                 u8& y) mutable {
      buttons = sample_base + samples;
      x = static_cast<u8>(samples);
      y = 0x80;
      samples += 1;
    };
    if (on_air) on_air(runtime);
  };
  // Also when the run throws (a game stop is a fault outside guest memory): the air's
  // counters ("Ad hoc: " line) for a parent reading a child copy's output, then the services
  // put back.
  struct PutBack {
    ~PutBack() {
      if (talvok::adhoc_on()) talvok::print_adhoc_statistics();
      talvok::reset_adhoc();
      talvok::reset_net_answers();
      talvok::reset_input_hooks();
    }
  };
  talvok::reset_display_state();
  const test_support::RecompiledRun result = [&] {
    const PutBack put_back;
    return test_support::run_booted(program, install, 4000000000ull, {}, input);
  }();
  CopyRun run;
  run.stop = result.stop_reason;
  run.words.resize(result.result.size() / 4);
  std::memcpy(run.words.data(), result.result.data(), run.words.size() * 4);
  return run;
}

// The copy's run as station 0 beside `peer` (none: the air stays off).
inline CopyRun run_copy(const test_support::RecompiledProgram& program, TestStation* peer, u8 which) {
  auto link = peer != nullptr ? peer->take_copy_link() : nullptr;
  std::function<void(kelprun::Runtime&)> on_air;
  if (peer != nullptr) {
    on_air = [&](kelprun::Runtime& runtime) {
      talvok::AirConfig config;
      config.base_port = peer->base();
      talvok::start_adhoc(runtime, config, std::move(link));
    };
  }
  return run_copy_with(program, {which}, 0x1000, on_air);
}

// The copy's run with the test station in `group` playing `step` (its state outlives the run).
inline CopyRun play(const test_support::RecompiledProgram& program, u8 which,
                    const std::function<void(TestStation&, u64)>& step,
                    const talvok::AdhocGroupName& group = kGroup) {
  TestStation peer;
  if (!peer.ready()) return {{}, "no free ports for the air"};
  peer.start([&](talvok::AdhocStation&, u64 ms) { step(peer, ms); }, group);
  CopyRun run = run_copy(program, &peer, which);
  peer.stop();
  return run;
}

// Reads the words in order.
struct Words {
  const std::vector<u32>& words;
  std::size_t at = 0;
  u32 next() { return at < words.size() ? words[at++] : 0xBAD0BAD0; }
};

}  // namespace adhoc_test
