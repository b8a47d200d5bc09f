#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "kelprun/types.h"
#include "talvok/pads/hid_descriptor.h"
#include "talvok/pads/pad_backends.h"
#include "talvok/pads/pad_decoders.h"
#include "talvok/pads/pad_slots.h"
#include "talvok/pads/pad_types.h"

namespace talvok {

inline constexpr std::size_t kPadDevices = 8;
inline constexpr std::size_t kMaxIgnoredPads = 256;
inline constexpr kelprun::u64 kPadRescanMs = 2000;

// The environment that decides whether the library runs.
struct PadEnvironment {
  std::optional<std::string> native_pads;  // TALVOK_NATIVE_PADS
  std::optional<std::string> steam_input;  // SteamVirtualGamepadInfo
};
PadEnvironment pad_environment();

// One counted state of each device record and the slot assignment, shared between the
// reader thread (stores) and the callers (reads).
struct PadTable {
  PadSlot slots[4];
  PadState states[kPadDevices];
  PadKind kinds[kPadDevices] = {};
  kelprun::u32 counters[kPadDevices] = {};
  std::string sysfs_names[kPadDevices];  // of the open devices, for the XInput source
};

// HID pads read on a reader thread and presented as XInput pads in user slots 0 to 3.
class PadLibrary {
 public:
  explicit PadLibrary(PadBackends backends);
  ~PadLibrary();
  PadLibrary(const PadLibrary&) = delete;
  PadLibrary& operator=(const PadLibrary&) = delete;

  // Runs the first scan and starts the reader thread (when start_thread); nothing when
  // already running or when the environment turns the library off.
  void start(const PadEnvironment& environment, bool start_thread = true);
  // Stops and joins the reader thread; the devices are let go and the slots emptied.
  void stop();
  bool running() const { return running_.load(std::memory_order_acquire); }

  // XInputGetState's contract: 0 or 1167.
  kelprun::u32 get_state(kelprun::u32 index, XInputState& out);
  // 1 PlayStation, 2 Nintendo, 0 otherwise.
  int family(kelprun::u32 index) const;
  // Whether an open device belongs to this HID device (the XInput source leaves it out).
  bool has_open_device(const std::string& sysfs_name) const;

  // The reader's work, callable without the thread: one wait for reports (at most
  // timeout_ms), then a rescan when one is due or requested.
  void reader_pass();
  void rescan();
  void request_rescan() { rescan_requested_.store(true, std::memory_order_relaxed); }
  std::size_t ignored_count() const { return ignored_.size(); }

 private:
  struct Device {
    std::unique_ptr<HidConnection> connection;  // none: the record is free
    PadKind kind = PadKind::none;
    HidDeviceInfo info;
    HidReportLayout layout;
    std::array<kelprun::u8, 128> report{};
    SwitchCalibration calibration;
    kelprun::u8 switch_counter = 0;
    bool armed = false;
  };
  struct Ignored {
    std::string path;
    std::string sysfs_name;
  };

  kelprun::u64 now() const;
  void open_device(const HidDeviceInfo& info);
  void remember_refused(const HidDeviceInfo& info);
  void set_up_kind(Device& device);
  void close_device(std::size_t index);
  void write_output_report(Device& device, const kelprun::u8* bytes, std::size_t length);
  // Reads one device for at most timeout_ms and then whatever else it has queued; gives
  // the reports read.
  std::size_t read_device(std::size_t index, int timeout_ms);
  void handle_report(std::size_t index, std::size_t n);
  void wait_idle(kelprun::u64 timeout_ms);
  void reader_loop();

  PadBackends backends_;
  Device devices_[kPadDevices];  // the reader thread's alone once it runs
  std::vector<Ignored> ignored_;
  kelprun::u64 next_rescan_ = 0;

  mutable std::shared_mutex table_lock_;
  PadTable table_;

  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> rescan_requested_{false};
  std::mutex idle_lock_;
  std::condition_variable idle_wake_;
  std::thread reader_;
};

// The process-wide library, started once by the host's start-up with the platform's
// backends and stopped at shutdown, before static destructors run.
void start_pads(PadBackends backends);
void stop_pads();
kelprun::u32 get_pad_state(kelprun::u32 index, XInputState& out);
int pad_family(kelprun::u32 index);
bool pad_device_open(const std::string& sysfs_name);

}  // namespace talvok
