/*
 * Finds HID gamepads, reads them on one thread and answers state queries by player index. A pass
 * of the reader waits for reports, decodes them into table_, and rescans when the time is up or a
 * rescan was requested. The rescan opens new devices and then deals out the four slots, leaving
 * those XInput uses to XInput. devices_ belongs to the reader while it runs; queries see just
 * table_, under table_lock_, and fall through to the XInput backend when the library is not
 * running.
 */
#include "talvok/pads/pad_library.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kelprun/env.h"
#include "talvok/pads/pad_classify.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr std::size_t kMaxDrainedReports = 64;  // per device and pass, so one cannot starve the rest
// With several pads open, each read may block this long before the next pad gets its turn.
constexpr int kSliceMs = 1;

bool sony(PadKind kind) { return kind == PadKind::dualshock4 || kind == PadKind::dualsense; }
bool nintendo(PadKind kind) {
  return kind == PadKind::switch_pro || kind == PadKind::joycon_left ||
         kind == PadKind::joycon_right;
}

// The extras have no place in an XInput gamepad; sideways has already turned some of them into
// buttons.
XInputGamepad gamepad_of(const PadState& s) {
  return {s.buttons, s.left_trigger, s.right_trigger, s.lx, s.ly, s.rx, s.ry};
}

}  // namespace

PadEnvironment pad_environment() {
  return {kelprun::env_string("TALVOK_NATIVE_PADS"), kelprun::env_string("SteamVirtualGamepadInfo")};
}

PadLibrary::PadLibrary(PadBackends backends) : backends_(std::move(backends)) {}

PadLibrary::~PadLibrary() { stop(); }

// The backend may supply the clock; otherwise a steady one is used, so changes of the system time
// do not disturb the rescan schedule.
u64 PadLibrary::now() const {
  if (backends_.now_ms) return backends_.now_ms();
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
}

void PadLibrary::start(const PadEnvironment& environment, bool start_thread) {
  if (running()) return;
  // Returning here leaves running_ false, so queries go straight to the XInput backend.
  if (environment.native_pads && !environment.native_pads->empty() &&
      (*environment.native_pads)[0] == '0') {
    return;
  }
  if (environment.steam_input && !environment.steam_input->empty()) {
    std::printf("[pad] started under Steam Input: it presents the controllers\n");
    std::fflush(stdout);
    return;
  }
  stopping_.store(false);
  // The first scan runs before the thread exists and before running_ is set, so the first query
  // already finds slots filled and devices_ has one user at a time.
  rescan();
  next_rescan_ = now() + kPadRescanMs;
  running_.store(true, std::memory_order_release);
  if (start_thread) reader_ = std::thread([this] { reader_loop(); });
}

void PadLibrary::stop() {
  {
    // Setting the flag under the lock of wait_idle keeps the wake-up from falling between its
    // check and its sleep, where it would be lost.
    std::lock_guard<std::mutex> lock(idle_lock_);
    stopping_.store(true);
  }
  idle_wake_.notify_all();
  // The reader must have ended before the devices it reads are destroyed.
  if (reader_.joinable()) reader_.join();
  for (Device& device : devices_) device = Device{};
  {
    std::unique_lock<std::shared_mutex> lock(table_lock_);
    table_ = PadTable{};
  }
  ignored_.clear();
  running_.store(false, std::memory_order_release);
}

// Opens a device not yet known, in the first free place. One without a usable layout is remembered
// as refused and not opened again until stop clears the list.
void PadLibrary::open_device(const HidDeviceInfo& info) {
  for (const Device& d : devices_) {
    if (d.connection && d.info.path == info.path && d.info.sysfs_name == info.sysfs_name) return;
  }
  for (const Ignored& i : ignored_) {
    if (i.path == info.path && i.sysfs_name == info.sysfs_name) return;
  }
  std::size_t index = kPadDevices;
  for (std::size_t i = 0; i < kPadDevices; ++i) {
    if (!devices_[i].connection) {
      index = i;
      break;
    }
  }
  if (index == kPadDevices || backends_.hid == nullptr) return;
  // Classified before it is opened, so devices of no interest are never touched.
  const PadKind kind = classify(info.vendor, info.product, info.usage_page, info.usage, info.path);
  if (kind == PadKind::none) {
    remember_refused(info);
    return;
  }
  std::unique_ptr<HidConnection> connection = backends_.hid->open(info);
  std::vector<u8> descriptor;
  // A device that cannot be opened or described is tried again at the next rescan.
  if (!connection || !connection->report_descriptor(descriptor)) return;
  HidReportLayout layout = parse_hid_descriptor(descriptor.data(), descriptor.size());
  if (!layout.valid || layout.input_length == 0) {
    remember_refused(info);
    return;
  }
  Device& device = devices_[index];
  device = Device{};
  device.connection = std::move(connection);
  device.kind = kind;
  device.info = info;
  device.layout = std::move(layout);
  // Needs the layout in place, since it sizes its requests by the report lengths.
  set_up_kind(device);
  {
    std::unique_lock<std::shared_mutex> lock(table_lock_);
    table_.sysfs_names[index] = info.sysfs_name;
  }
  std::printf("[pad] %s (%04X:%04X) connected\n", pad_kind_name(kind), info.vendor & 0xFFFF,
              info.product & 0xFFFF);
  std::fflush(stdout);
  // Fetches reports already waiting, so the table may hold a real state before the running rescan
  // assigns a slot.
  read_device(index, 0);
}

void PadLibrary::remember_refused(const HidDeviceInfo& info) {
  // Once the list is full, further refused devices are simply examined anew at each rescan.
  if (ignored_.size() < kMaxIgnoredPads) ignored_.push_back({info.path, info.sysfs_name});
}

void PadLibrary::set_up_kind(Device& device) {
  if (sony(device.kind)) {
    u8 feature[64] = {};
    feature[0] = device.kind == PadKind::dualshock4 ? 2 : 5;
    const std::size_t length = std::min<std::size_t>(device.layout.feature_length, sizeof feature);
    // Over Bluetooth, asking a Sony pad for this feature report makes it send its full input
    // reports.
    if (length > 0) device.connection->get_feature(feature, length);  // the answer is not used
    return;
  }
  if (!nintendo(device.kind)) return;
  static constexpr u8 kHandshake[] = {0x80, 0x02};
  static constexpr u8 kNoTimeout[] = {0x80, 0x04};
  write_output_report(device, kHandshake, sizeof kHandshake);
  write_output_report(device, kNoTimeout, sizeof kNoTimeout);
  // Neutral rumble, then subcommand 0x03 (input report mode) with mode 0x30.
  const u8 mode[] = {0x01, static_cast<u8>(device.switch_counter & 0x0F), 0x00, 0x01, 0x40, 0x40,
                     0x00, 0x01, 0x40, 0x40, 0x03, 0x30};
  // Only the low four bits are sent, so the number goes from 15 back to 0.
  device.switch_counter += 1;
  write_output_report(device, mode, sizeof mode);
}

void PadLibrary::write_output_report(Device& device, const u8* bytes, std::size_t length) {
  const std::size_t report_length = device.layout.output_length;
  if (report_length == 0) return;
  u8 buffer[64] = {};
  // Short commands are filled up with zeros to the device's report length: a 2-byte command with
  // an output length of 49 is sent as 49 bytes. Nothing beyond 64 bytes is sent.
  std::memcpy(buffer, bytes, std::min({length, report_length, sizeof buffer}));
  device.connection->write(buffer, std::min(report_length, sizeof buffer));  // errors ignored
}

void PadLibrary::close_device(std::size_t index) {
  Device& device = devices_[index];
  if (!device.connection) return;
  std::printf("[pad] %s disconnected\n", pad_kind_name(device.kind));
  std::fflush(stdout);
  // Drops the connection and frees the place; the kind is printed before this because it is wiped
  // here too.
  device = Device{};
  {
    std::unique_lock<std::shared_mutex> lock(table_lock_);
    table_.states[index] = PadState{};
    // The counter moves so that callers comparing packet numbers notice the sticks and buttons
    // going neutral. The slot itself is given up at the requested rescan.
    table_.counters[index] += 1;
    table_.sysfs_names[index].clear();
  }
  request_rescan();
}

void PadLibrary::handle_report(std::size_t index, std::size_t n) {
  Device& device = devices_[index];
  PadState state;
  const u8* r = device.report.data();
  bool recognised = false;
  if (sony(device.kind)) {
    recognised = parse_sony(device.kind, r, n, state);
  } else if (nintendo(device.kind)) {
    recognised = parse_switch(r, n, device.kind, device.calibration, state);
  } else if (device.kind == PadKind::generic) {
    recognised = decode_generic_hid(device.layout, r, n, state);
    // A generic device gets no slot until a button or trigger is pressed, so one that merely
    // claims to be a gamepad does not take up a player index. The rescan then assigns the slot.
    if (recognised && !device.armed &&
        (state.buttons != 0 || state.left_trigger > 128 || state.right_trigger > 128)) {
      device.armed = true;
      request_rescan();
    }
  }
  // An unknown report leaves the last state and its counter as they were.
  if (!recognised) return;
  std::unique_lock<std::shared_mutex> lock(table_lock_);
  table_.states[index] = state;
  table_.counters[index] += 1;
}

std::size_t PadLibrary::read_device(std::size_t index, int timeout_ms) {
  std::size_t reports = 0;
  for (; reports < kMaxDrainedReports; ++reports) {
    Device& device = devices_[index];
    if (!device.connection) break;
    const std::size_t length = std::min<std::size_t>(device.layout.input_length, device.report.size());
    // Unnumbered reports come without their id byte: it is put in front as 0.
    const std::size_t skip = device.layout.numbered ? 0 : 1;
    device.report[0] = 0;
    // Just the first read waits; the rest collect what is already queued. For an unnumbered report
    // of 8 bytes, input_length is 9, the read takes 8 and handle_report gets 9.
    const int n = device.connection->read(device.report.data() + skip, length - skip,
                                          reports == 0 ? timeout_ms : 0);
    // A failed read counts as unplugged.
    if (n < 0) {
      close_device(index);
      break;
    }
    if (n == 0) break;
    handle_report(index, static_cast<std::size_t>(n) + skip);
  }
  return reports;
}

void PadLibrary::wait_idle(u64 timeout_ms) {
  std::unique_lock<std::mutex> lock(idle_lock_);
  idle_wake_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] {
    return stopping_.load() || rescan_requested_.load(std::memory_order_relaxed);
  });
}

void PadLibrary::reader_pass() {
  const u64 start = now();
  const bool due = rescan_requested_.load(std::memory_order_relaxed) || start >= next_rescan_;
  // An overdue or requested rescan makes the reads below return at once.
  const u64 timeout = due ? 0 : next_rescan_ - start;
  std::size_t open[kPadDevices];
  std::size_t count = 0;
  for (std::size_t i = 0; i < kPadDevices; ++i) {
    if (devices_[i].connection) open[count++] = i;
  }
  if (count == 0) {
    if (timeout > 0) wait_idle(timeout);
  } else if (count == 1) {
    read_device(open[0], static_cast<int>(timeout));
  } else {
    // Each device in turn for a short slice, until reports came or the time is up (a
    // slice that finds nothing lasts its whole millisecond).
    for (u64 waited = 0;;) {
      bool read_any = false;
      for (std::size_t i = 0; i < count; ++i) {
        // The |= does not short-circuit, so each device is read even after an earlier one
        // delivered.
        read_any |= read_device(open[i], timeout == 0 ? 0 : kSliceMs) > 0;
      }
      // Counted in slices rather than by the clock: three devices add 3 ms per round.
      waited += count * kSliceMs;
      if (read_any || waited >= timeout || stopping_.load() ||
          rescan_requested_.load(std::memory_order_relaxed)) {
        break;
      }
    }
  }
  // Checked again because this pass may itself have closed or armed a device.
  if (rescan_requested_.load(std::memory_order_relaxed) || now() >= next_rescan_) {
    // Cleared before the scan: opening a device can request another one, and that request must
    // survive.
    rescan_requested_.store(false, std::memory_order_relaxed);
    rescan();
    next_rescan_ = now() + kPadRescanMs;
  }
}

void PadLibrary::reader_loop() {
  while (!stopping_.load()) reader_pass();
}

void PadLibrary::rescan() {
  if (backends_.hid != nullptr) {
    // New devices are opened before the candidates are gathered, so they can get a slot in this
    // same scan.
    for (const HidDeviceInfo& info : backends_.hid->enumerate()) open_device(info);
  }
  bool taken[4] = {};
  for (u32 n = 0; n < 4; ++n) taken[n] = backends_.xinput != nullptr && backends_.xinput->present(n);
  PadCandidate candidates[kPadDevices];
  std::size_t count = 0;
  for (std::size_t i = 0; i < kPadDevices; ++i) {
    const Device& d = devices_[i];
    if (!d.connection || (d.kind == PadKind::generic && !d.armed)) continue;
    candidates[count++] = {static_cast<kelprun::i32>(i), d.kind};
  }
  // Taken after the backend calls, so queries do not wait for them; slots and kinds change
  // together under it.
  std::unique_lock<std::shared_mutex> lock(table_lock_);
  assign_pad_slots(taken, candidates, count, table_.slots);
  for (std::size_t i = 0; i < kPadDevices; ++i) table_.kinds[i] = devices_[i].kind;
}

u32 PadLibrary::get_state(u32 index, XInputState& out) {
  if (!running()) {
    return backends_.xinput != nullptr ? backends_.xinput->get_state(index, out) : kPadNotConnected;
  }
  if (index > 3) return kPadNotConnected;
  bool xinput = false;
  {
    std::shared_lock<std::shared_mutex> lock(table_lock_);
    const PadSlot& slot = table_.slots[index];
    if (!slot.xinput) {
      if (slot.a < 0) return kPadNotConnected;
      const PadState& a = table_.states[slot.a];
      const PadKind kind_a = table_.kinds[slot.a];
      PadState state;
      u32 packets = table_.counters[slot.a];
      if (slot.b < 0) {
        // A single Joy-Con is presented as held sideways; sideways returns other kinds unchanged.
        state = sideways(a, kind_a);
      } else {
        const PadState& b = table_.states[slot.b];
        // Either half may have come first, so slot.a can be the right one.
        state = kind_a == PadKind::joycon_left ? joined(a, b) : joined(b, a);
        // The sum changes when either half reports.
        packets += table_.counters[slot.b];
      }
      out.packet_number = packets;
      out.gamepad = gamepad_of(state);
      return kPadSuccess;
    }
    xinput = true;
  }
  // Called after the table lock is released, so a slow backend does not hold up the reader.
  if (xinput && backends_.xinput != nullptr) return backends_.xinput->get_state(index, out);
  return kPadNotConnected;
}

int PadLibrary::family(u32 index) const {
  if (!running() || index > 3) return 0;
  std::shared_lock<std::shared_mutex> lock(table_lock_);
  const PadSlot& slot = table_.slots[index];
  if (slot.xinput || slot.a < 0) return 0;
  const PadKind kind = table_.kinds[slot.a];
  // Family 1 is a Sony pad, 2 a Nintendo one, and 0 anything else, including slots served by
  // XInput.
  return sony(kind) ? 1 : nintendo(kind) ? 2 : 0;
}

bool PadLibrary::has_open_device(const std::string& sysfs_name) const {
  // Free places hold an empty name and would match.
  if (sysfs_name.empty()) return false;
  std::shared_lock<std::shared_mutex> lock(table_lock_);
  for (const std::string& name : table_.sysfs_names) {
    if (name == sysfs_name) return true;
  }
  return false;
}

}  // namespace talvok
