// Game pads made by the kernel's user-space HID driver reach the controller library through
// hidapi and their hidraw nodes, their removal disconnects them, and SDL's game controllers
// leave out the one the library has open. Needs a writable /dev/uhid; elsewhere the tests
// say why they are skipped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "pad_descriptors.h"
#include "talvok/pads/pad_library.h"
#include "talvok/platform/hidapi_devices.h"
#include "talvok/platform/sdl_controllers.h"

namespace talvok {
namespace {

using kelprun::u8;
using FeatureAnswer = std::function<std::vector<u8>(u8 report_id)>;

// A device of /dev/uhid. A thread answers the kernel's requests: feature reads (the kernel's
// drivers and hidapi ask them) with `answer`, feature writes with success.
class UhidPad {
 public:
  UhidPad(const std::vector<u8>& descriptor, kelprun::u32 vendor, kelprun::u32 product, FeatureAnswer answer = {})
      : fd_(open("/dev/uhid", O_RDWR | O_CLOEXEC)), error_(errno), answer_(std::move(answer)) {
    if (fd_ < 0) return;
    responder_ = std::thread([this] { respond(); });
    uhid_event event{};
    event.type = UHID_CREATE2;
    std::strcpy(reinterpret_cast<char*>(event.u.create2.name), "talvok test pad");
    event.u.create2.rd_size = static_cast<__u16>(descriptor.size());
    event.u.create2.bus = 0x03;  // USB
    event.u.create2.vendor = vendor;
    event.u.create2.product = product;
    std::memcpy(event.u.create2.rd_data, descriptor.data(), descriptor.size());
    created_ = write_event(event);
  }
  ~UhidPad() {
    destroy();
    stop_.store(true);
    if (responder_.joinable()) responder_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool open_ok() const { return fd_ >= 0; }
  bool created() const { return created_; }
  int error() const { return error_; }
  void send(const std::vector<u8>& report) {
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = static_cast<__u16>(report.size());
    std::memcpy(event.u.input2.data, report.data(), report.size());
    ASSERT_TRUE(write_event(event));
  }
  void destroy() {
    if (!created_) return;
    uhid_event event{};
    event.type = UHID_DESTROY;
    created_ = !write_event(event);
  }

 private:
  bool write_event(const uhid_event& event) {
    return write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
  }

  void respond() {
    while (!stop_.load()) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      uhid_event request{};
      if (read(fd_, &request, sizeof request) <= 0) continue;
      uhid_event reply{};
      if (request.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = request.u.get_report.id;
        // A reply longer than asked is cut to the asked length by the kernel.
        std::vector<u8> data = answer_ ? answer_(request.u.get_report.rnum) : std::vector<u8>{};
        data.resize(64);
        data[0] = request.u.get_report.rnum;
        reply.u.get_report_reply.size = static_cast<__u16>(data.size());
        std::memcpy(reply.u.get_report_reply.data, data.data(), data.size());
        write_event(reply);
      } else if (request.type == UHID_SET_REPORT) {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.u.set_report.id;
        write_event(reply);
      }
    }
  }

  int fd_;
  int error_;
  FeatureAnswer answer_;
  bool created_ = false;
  std::atomic<bool> stop_{false};
  std::thread responder_;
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

// The HID device (sysfs name) hidapi lists for vendor:product; empty until it appears.
std::string hid_device_named(HidBackend& hid, kelprun::u32 vendor, kelprun::u32 product) {
  for (const HidDeviceInfo& d : hid.enumerate()) {
    if (d.vendor == vendor && d.product == product) return d.sysfs_name;
  }
  return {};
}

// A DualShock 4's calibration feature report (id 2): zero biases and a range of +-1000 for
// each gyro axis and +-8000 for each accelerometer axis, so the kernel's driver takes it.
std::vector<u8> ds4_calibration() {
  std::vector<u8> data(37, 0);
  const auto put = [&](std::size_t at, kelprun::i16 value) {
    data[at] = static_cast<u8>(value & 0xFF);
    data[at + 1] = static_cast<u8>((value >> 8) & 0xFF);
  };
  std::size_t at = 7;  // after the id and three biases
  for (int axis = 0; axis < 3; ++axis, at += 4) {
    put(at, 1000);
    put(at + 2, -1000);
  }
  put(at, 540);  // gyro speed plus and minus
  put(at + 2, 540);
  at += 4;
  for (int axis = 0; axis < 3; ++axis, at += 4) {
    put(at, 8000);
    put(at + 2, -8000);
  }
  return data;
}

// A DualShock 4 USB input report: sticks centred, the hat at rest and the given first
// button byte.
std::vector<u8> ds4_report(u8 buttons) {
  std::vector<u8> report(64, 0);
  report[0] = 0x01;
  report[1] = report[2] = report[3] = report[4] = 0x80;
  report[5] = static_cast<u8>(0x08 | buttons);
  return report;
}

// The library on hidapi's devices, run without its reader thread: the test hands it the
// passes.
struct LibraryRun {
  std::unique_ptr<HidBackend> hid = make_hidapi_backend();
  PadLibrary library{PadBackends{hid.get(), nullptr, {}}};

  ~LibraryRun() { library.stop(); }
  // Starts the library and looks again until it has the device open.
  bool opens(const std::string& device) {
    library.start({}, false);
    return within_seconds(5, [&] {
      library.rescan();
      return library.has_open_device(device);
    });
  }
};

// Each pad is found, opened and read (a press puts it in slot 0), and its removal
// disconnects it. The kernel's Sony driver asks a DualShock 4 for its calibration and more
// before it makes the hidraw node; the library then asks for the calibration itself, which
// it does not for a generic pad.
TEST(UhidPads, PadsAreReadThroughHidrawAndGoWhenRemoved) {
  struct Case {
    const char* name;
    std::vector<u8> descriptor;
    kelprun::u32 vendor;
    kelprun::u32 product;
    std::vector<u8> press;  // a report with the button that reads as A
    bool feature_read_on_open;
  };
  const Case cases[] = {
      {"HID gamepad", testing::generic_gamepad_descriptor(), 0x1209, 0x7A1B, {0x02, 0x00, 0x08, 0x80, 0x80, 0x80, 0x80},
       false},
      {"DualShock 4", testing::sony_descriptor(), 0x054C, 0x09CC, ds4_report(0x20), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> calibration_reads{0};
    UhidPad pad(c.descriptor, c.vendor, c.product, [&](u8 id) {
      if (id != 0x02) return std::vector<u8>{};
      calibration_reads.fetch_add(1);
      return ds4_calibration();
    });
    if (!pad.open_ok()) GTEST_SKIP() << "/dev/uhid cannot be opened here: " << std::strerror(pad.error());
    ASSERT_TRUE(pad.created());
    ::testing::internal::CaptureStdout();
    {
      LibraryRun run;
      std::string device;
      // The hidraw node appears a little after the device.
      ASSERT_TRUE(within_seconds(5, [&] { return !(device = hid_device_named(*run.hid, c.vendor, c.product)).empty(); }));
      const int before_open = calibration_reads.load();
      EXPECT_TRUE(run.opens(device));
      EXPECT_EQ(calibration_reads.load() > before_open, c.feature_read_on_open);
      XInputState state;
      EXPECT_TRUE(within_seconds(5, [&] {
        pad.send(c.press);
        run.library.reader_pass();
        return run.library.get_state(0, state) == kPadSuccess && state.gamepad.buttons == kA;
      }));
      pad.destroy();
      EXPECT_TRUE(within_seconds(5, [&] {
        run.library.reader_pass();
        return run.library.get_state(0, state) == kPadNotConnected;
      }));
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    char connected[64];
    std::snprintf(connected, sizeof connected, "[pad] %s (%04X:%04X) connected\n", c.name, c.vendor, c.product);
    EXPECT_NE(out.find(connected), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("[pad] ") + c.name + " disconnected\n"), std::string::npos) << out;
  }
}

// The same pad seen twice, as a hidraw node by the library and as an event node by SDL:
// SDL's controller is left out once the library has the HID device open.
TEST(UhidPads, GameControllersLeaveOutThePadTheLibraryHasOpen) {
  UhidPad pad(testing::generic_gamepad_descriptor(), 0x1209, 0x7A1C);
  if (!pad.open_ok()) GTEST_SKIP() << "/dev/uhid cannot be opened here: " << std::strerror(pad.error());
  ASSERT_TRUE(pad.created());
  // Held up around both controller sets, so the mapping added below stays; with the hints
  // the controller sets give.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ::testing::internal::CaptureStdout();
  {
    LibraryRun run;
    std::string device;
    ASSERT_TRUE(within_seconds(5, [&] { return !(device = hid_device_named(*run.hid, 0x1209, 0x7A1C)).empty(); }));
    // SDL knows the event node by its device, and a mapping makes it a game controller.
    EXPECT_TRUE(within_seconds(5, [&] {
      SDL_JoystickUpdate();
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const char* node = SDL_JoystickPathForIndex(i);
        if (node == nullptr || hid_device_of_node(node) != device) continue;
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
        SDL_GameControllerAddMapping((std::string(guid) + ",talvok test pad,a:b0,b:b1,").c_str());
        return true;
      }
      return false;
    }));
    const auto taken = [&](const std::string& hid) { return run.library.has_open_device(hid); };
    const auto present_count = [](SdlControllers& controllers) {
      controllers.refresh();
      int count = 0;
      for (kelprun::u32 n = 0; n < 4; ++n) count += controllers.present(n) ? 1 : 0;
      return count;
    };
    int seen_by_sdl = 0;
    {
      SdlControllers controllers(taken);
      seen_by_sdl = present_count(controllers);
    }
    EXPECT_GE(seen_by_sdl, 1);
    EXPECT_TRUE(run.opens(device));
    SdlControllers controllers(taken);
    EXPECT_EQ(present_count(controllers), seen_by_sdl - 1);
  }
  ::testing::internal::GetCapturedStdout();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace talvok
