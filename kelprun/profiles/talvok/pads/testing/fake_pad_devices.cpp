#include "fake_pad_devices.h"

#include <chrono>

namespace talvok::testing {

using kelprun::u32;
using kelprun::u8;

class FakeHidConnection : public HidConnection {
 public:
  FakeHidConnection(FakeHidBackend& backend, std::size_t index) : backend_(backend), index_(index) {}

  bool report_descriptor(std::vector<u8>& out) override {
    std::lock_guard<std::mutex> lock(backend_.lock_);
    const FakeHidDevice& d = backend_.slots_[index_].device;
    if (d.descriptor_fails) return false;
    out = d.descriptor;
    return true;
  }

  int read(u8* buffer, std::size_t size, int timeout_ms) override {
    std::unique_lock<std::mutex> lock(backend_.lock_);
    auto& slot = backend_.slots_[index_];
    backend_.arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
      return !slot.reports.empty() || slot.fail_read || !slot.present;
    });
    if (slot.fail_read || !slot.present) {
      slot.fail_read = false;
      return -1;
    }
    if (slot.reports.empty()) return 0;
    const std::vector<u8> report = std::move(slot.reports.front());
    slot.reports.pop_front();
    const std::size_t n = std::min(size, report.size());
    std::copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    return static_cast<int>(n);
  }

  int write(const u8* data, std::size_t size) override {
    std::lock_guard<std::mutex> lock(backend_.lock_);
    backend_.slots_[index_].device.writes.emplace_back(data, data + size);
    return static_cast<int>(size);
  }

  int get_feature(u8* data, std::size_t size) override {
    std::lock_guard<std::mutex> lock(backend_.lock_);
    backend_.slots_[index_].device.feature_requests.emplace_back(data, data + size);
    return static_cast<int>(size);
  }

 private:
  FakeHidBackend& backend_;
  std::size_t index_;
};

std::size_t FakeHidBackend::add(FakeHidDevice device) {
  std::lock_guard<std::mutex> lock(lock_);
  slots_.push_back({std::move(device), true, false, {}});
  return slots_.size() - 1;
}

void FakeHidBackend::remove(std::size_t index) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    slots_[index].present = false;
  }
  arrived_.notify_all();
}

void FakeHidBackend::push_report(std::size_t index, std::vector<u8> report) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    slots_[index].reports.push_back(std::move(report));
  }
  arrived_.notify_all();
}

void FakeHidBackend::fail_next_read(std::size_t index) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    slots_[index].fail_read = true;
  }
  arrived_.notify_all();
}

FakeHidDevice FakeHidBackend::device(std::size_t index) const {
  std::lock_guard<std::mutex> lock(lock_);
  return slots_[index].device;
}

std::size_t FakeHidBackend::queued(std::size_t index) const {
  std::lock_guard<std::mutex> lock(lock_);
  return slots_[index].reports.size();
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate() {
  std::lock_guard<std::mutex> lock(lock_);
  std::vector<HidDeviceInfo> out;
  for (const Slot& slot : slots_) {
    if (slot.present) out.push_back(slot.device.info);
  }
  return out;
}

std::unique_ptr<HidConnection> FakeHidBackend::open(const HidDeviceInfo& info) {
  std::lock_guard<std::mutex> lock(lock_);
  for (std::size_t i = slots_.size(); i-- > 0;) {
    Slot& slot = slots_[i];
    if (!slot.present || slot.device.info.path != info.path) continue;
    slot.device.opens += 1;
    if (slot.device.open_fails) return nullptr;
    return std::make_unique<FakeHidConnection>(*this, i);
  }
  return nullptr;
}

void FakeXInput::connect(u32 index, XInputGamepad pad) {
  present_[index] = true;
  states_[index].gamepad = pad;
  states_[index].packet_number += 1;
}

void FakeXInput::disconnect(u32 index) { present_[index] = false; }

u32 FakeXInput::get_state(u32 index, XInputState& out) {
  ++calls;
  if (index > 3 || !present_[index]) return kPadNotConnected;
  out = states_[index];
  return kPadSuccess;
}

bool FakeXInput::present(u32 index) const { return index < 4 && present_[index]; }

}  // namespace talvok::testing
