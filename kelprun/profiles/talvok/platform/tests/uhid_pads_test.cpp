// A game pad made by the kernel's user-space HID driver reaches the controller library
// through hidapi and its hidraw node, and its removal disconnects it. Needs a writable
// /dev/uhid; elsewhere the test says why it is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/uhid.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "pad_descriptors.h"
#include "talvok/pads/pad_library.h"
#include "talvok/platform/hidapi_devices.h"

namespace talvok {
namespace {

class UhidPad {
 public:
  UhidPad(const std::vector<kelprun::u8>& descriptor, kelprun::u32 vendor, kelprun::u32 product)
      : fd_(open("/dev/uhid", O_RDWR | O_CLOEXEC)), error_(errno) {
    if (fd_ < 0) return;
    uhid_event event{};
    event.type = UHID_CREATE2;
    std::strcpy(reinterpret_cast<char*>(event.u.create2.name), "talvok test pad");
    event.u.create2.rd_size = static_cast<__u16>(descriptor.size());
    event.u.create2.bus = 0x03;  // USB
    event.u.create2.vendor = vendor;
    event.u.create2.product = product;
    std::memcpy(event.u.create2.rd_data, descriptor.data(), descriptor.size());
    created_ = write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
  }
  ~UhidPad() {
    destroy();
    if (fd_ >= 0) close(fd_);
  }
  bool open_ok() const { return fd_ >= 0; }
  bool created() const { return created_; }
  int error() const { return error_; }
  void send(const std::vector<kelprun::u8>& report) {
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = static_cast<__u16>(report.size());
    std::memcpy(event.u.input2.data, report.data(), report.size());
    ASSERT_EQ(write(fd_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
  }
  void destroy() {
    if (!created_) return;
    uhid_event event{};
    event.type = UHID_DESTROY;
    created_ = write(fd_, &event, sizeof event) != static_cast<ssize_t>(sizeof event);
  }

 private:
  int fd_;
  int error_;
  bool created_ = false;
};

template <typename Condition>
bool within_seconds(int seconds, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(UhidPads, AGenericPadIsReadThroughHidrawAndGoesWhenRemoved) {
  UhidPad pad(testing::generic_gamepad_descriptor(), 0x1209, 0x7A1B);
  if (!pad.open_ok()) GTEST_SKIP() << "/dev/uhid cannot be opened here: " << std::strerror(pad.error());
  ASSERT_TRUE(pad.created());
  const std::unique_ptr<HidBackend> hid = make_hidapi_backend();
  PadLibrary library(PadBackends{hid.get(), nullptr, {}});
  ::testing::internal::CaptureStdout();
  library.start({}, false);
  // The hidraw node appears a little after the device: look again until it is open.
  const auto node_of_pad = [&] {
    for (const HidDeviceInfo& d : hid->enumerate()) {
      if (d.vendor == 0x1209 && d.product == 0x7A1B) return library.has_open_device(d.sysfs_name);
    }
    return false;
  };
  EXPECT_TRUE(within_seconds(5, [&] {
    library.rescan();
    return node_of_pad();
  }));
  XInputState state;
  // A press arms it: it takes slot 0.
  EXPECT_TRUE(within_seconds(5, [&] {
    pad.send({0x02, 0x00, 0x08, 0x80, 0x80, 0x80, 0x80});
    library.reader_pass();
    return library.get_state(0, state) == kPadSuccess && state.gamepad.buttons == kA;
  }));
  pad.destroy();
  EXPECT_TRUE(within_seconds(5, [&] {
    library.reader_pass();
    return library.get_state(0, state) == kPadNotConnected;
  }));
  library.stop();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[pad] HID gamepad (1209:7A1B) connected\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[pad] HID gamepad disconnected\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace talvok
