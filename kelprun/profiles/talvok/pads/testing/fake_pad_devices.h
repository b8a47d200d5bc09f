#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "talvok/pads/pad_backends.h"

// HID devices and XInput pads made up by tests and benchmarks: reports are queued by the
// test and read by the pad library, on its reader thread or not.
namespace talvok::testing {

struct FakeHidDevice {
  HidDeviceInfo info;
  std::vector<kelprun::u8> descriptor;
  bool open_fails = false;
  bool descriptor_fails = false;
  // What the library sent, in order.
  std::vector<std::vector<kelprun::u8>> writes;
  std::vector<std::vector<kelprun::u8>> feature_requests;
  int opens = 0;
};

class FakeHidBackend : public HidBackend {
 public:
  // Adds a device (it is enumerated from now on) and gives its index.
  std::size_t add(FakeHidDevice device);
  // Takes the device away: it is no longer enumerated and its reads fail.
  void remove(std::size_t index);
  // A report as the device sends it (with its id byte only when reports are numbered).
  void push_report(std::size_t index, std::vector<kelprun::u8> report);
  // Makes the device's next read fail.
  void fail_next_read(std::size_t index);
  FakeHidDevice device(std::size_t index) const;
  std::size_t queued(std::size_t index) const;

  std::vector<HidDeviceInfo> enumerate() override;
  std::unique_ptr<HidConnection> open(const HidDeviceInfo& info) override;

 private:
  friend class FakeHidConnection;
  struct Slot {
    FakeHidDevice device;
    bool present = true;
    bool fail_read = false;
    std::deque<std::vector<kelprun::u8>> reports;
  };
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<Slot> slots_;
};

class FakeXInput : public XInputSource {
 public:
  void connect(kelprun::u32 index, XInputGamepad pad = {});
  void disconnect(kelprun::u32 index);
  kelprun::u32 get_state(kelprun::u32 index, XInputState& out) override;
  bool present(kelprun::u32 index) const override;
  int calls = 0;

 private:
  std::atomic<bool> present_[4] = {};
  XInputState states_[4];
};

}  // namespace talvok::testing
