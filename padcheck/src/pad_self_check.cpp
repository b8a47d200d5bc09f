// PadSelfCheck: the controller library's decoders, classification, slot assignment and
// stick bytes against made-up reports, then its time and allocation budgets. Prints only
// what fails, the two timing lines and the summary; exit code 0 when every check passed.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "check_recorder.h"
#include "counting_new.h"
#include "talvok/pads/pad_classify.h"
#include "talvok/pads/pad_decoders.h"
#include "talvok/pads/pad_library.h"
#include "talvok/pads/pad_slots.h"
#include "talvok/platform/hidapi_devices.h"
#include "talvok/platform/sdl_controllers.h"

using namespace talvok;
using kelprun::u8;

namespace {

// Shared by all the checks below; main turns its failure count into the exit code.
padcheck::CheckRecorder recorder;

// Evaluates the condition once, so a call with effects, such as parse_switch, can be checked
// directly. The result is passed on but not acted on, so a failed check does not stop the run.
#define CHECK(condition) recorder.check((condition), __LINE__, #condition)

using Report = std::vector<u8>;

// A report of `size` bytes, id first, with four centred stick bytes at `sticks`.
Report sony_report(u8 id, std::size_t size, std::size_t sticks) {
  // The size must be at least sticks + 4. The remaining bytes are 0, which the button decoder
  // reads as Up in the low four bits of the first button byte; a report with no direction pressed
  // needs 8 there.
  Report r(size, 0);
  r[0] = id;
  for (std::size_t i = 0; i < 4; ++i) r[sticks + i] = 0x80;
  return r;
}

// The Sony decoding: sticks, the two button bytes and the two trigger bytes.
PadState decode(const Report& r, std::size_t sticks, std::size_t buttons, std::size_t left,
                std::size_t right) {
  // The offsets are arguments because the layouts differ: some reports below have buttons at 8 and
  // triggers at 5 and 6, others buttons at 5 and triggers at 8 and 9.
  PadState s;
  decode_sony_sticks(r.data() + sticks, s);
  decode_sony_buttons(r[buttons], r[buttons + 1], s);
  s.left_trigger = r[left];
  s.right_trigger = r[right];
  return s;
}

void sony_reports() {
  {
    Report r = sony_report(0x01, 64, 1);
    r[1] = 0xFF;
    r[5] = 200;
    // The low four bits are the direction, 8 meaning none, and 0x20 is kA. In the next byte 0x01
    // is kLB and 0x20 is kStart.
    r[8] = 0x28;
    r[9] = 0x21;
    const PadState s = decode(r, 1, 8, 5, 6);
    CHECK(s.buttons == (kA | kLB | kStart));
    CHECK(s.left_trigger == 200u);
    CHECK(s.lx == 32767);
  }
  {
    Report r = sony_report(0x31, 78, 2);
    // The y axis is flipped: byte 0 becomes the full positive value.
    r[3] = 0x00;
    r[9] = 0x42;
    r[10] = 0x12;
    const PadState s = decode(r, 2, 9, 6, 7);
    CHECK(s.buttons == (kB | kRight | kRB | kBack));
    CHECK(s.ly == 32767);
  }
  {
    Report r = sony_report(0x01, 10, 1);
    r[5] = 0x88;
    const PadState s = decode(r, 1, 5, 8, 9);
    CHECK(s.buttons == kY);
  }
  {
    Report r = sony_report(0x01, 64, 1);
    // Direction 0 is Up, and 0x10 in the same byte is kX.
    r[5] = 0x10;
    r[6] = 0x90;
    r[9] = 77;
    const PadState s = decode(r, 1, 5, 8, 9);
    CHECK(s.buttons == (kX | kUp | kBack | kR3));
  }
  {
    Report r = sony_report(0x11, 78, 3);
    r[7] = 0x28;
    const PadState s = decode(r, 3, 7, 10, 11);
    CHECK(s.buttons == kA);
  }
}

// A 49-byte full Switch report (id 0x30), both sticks at raw 2048.
Report switch_full(u8 right, u8 shared, u8 left) {
  Report r(49, 0);
  r[0] = 0x30;
  r[3] = right;
  r[4] = shared;
  r[5] = left;
  // Each stick packs two 12-bit values into three bytes, x first. 00 08 80 gives x = 0x00 + (0x8
  // << 8) = 2048 and y = 0x0 + (0x80 << 4) = 2048.
  r[6] = r[9] = 0x00;
  r[7] = r[10] = 0x08;
  r[8] = r[11] = 0x80;
  return r;
}

void switch_reports() {
  SwitchCalibration c;
  // One state is reused for all the reports, so the exact comparisons also show that each parse
  // replaces the earlier buttons instead of adding to them.
  PadState s;
  {
    const Report r = switch_full(0x04, 0, 0);
    CHECK(parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s));
    CHECK(s.buttons == kA);
  }
  {
    const Report r = switch_full(0x08, 0, 0);
    CHECK(parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s));
    CHECK(s.buttons == kB);
  }
  {
    const Report r = switch_full(0x01, 0, 0);
    parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s);
    CHECK(s.buttons == kX);
  }
  {
    const Report r = switch_full(0x02, 0, 0);
    parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s);
    CHECK(s.buttons == kY);
  }
  {
    // 0x40 is the shoulder bit in both side bytes, giving kRB and kLB. The shared byte carries
    // kBack as 0x01 and kStart as 0x02, and 0x02 on the left is kUp.
    const Report r = switch_full(0x40, 0x03, 0x42);
    parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s);
    CHECK(s.buttons == (kRB | kLB | kStart | kBack | kUp));
  }
  {
    Report r = switch_full(0, 0, 0);
    // x is 0x78 + (0xD << 8) = 3448, which is 1400 above the centre and reaches full scale with
    // this calibration; y stays at 2048 and gives 0.
    r[6] = 0x78;
    r[7] = 0x0D;
    r[8] = 0x80;
    parse_switch(r.data(), r.size(), PadKind::switch_pro, c, s);
    CHECK(s.lx == 32767);
    CHECK(s.ly == 0);
  }
  {
    Report simple(12, 0);
    simple[0] = 0x3F;
    simple[1] = 0x01;
    simple[3] = 0x08;
    // In this shorter report the axes are 16-bit with the low byte first, so only the high byte is
    // set, for a centre of 0x8000.
    for (std::size_t i = 4; i < 12; i += 2) simple[i + 1] = 0x80;
    CHECK(parse_switch(simple.data(), simple.size(), PadKind::switch_pro, c, s));
    CHECK(s.buttons == kA);
    CHECK(s.lx == 0);
  }
}

void joycon_modes() {
  SwitchCalibration left_calibration, right_calibration;
  PadState l, r;
  const Report left = switch_full(0, 0x01, 0x28);
  // Right byte 0x14 is 0x04, read as kA, plus 0x10. Joined, the 0x10 bit gives no button;
  // sideways, kA turns into kX and 0x10 becomes kRB.
  const Report right = switch_full(0x14, 0x02, 0);
  parse_switch(left.data(), left.size(), PadKind::joycon_left, left_calibration, l);
  parse_switch(right.data(), right.size(), PadKind::joycon_right, right_calibration, r);
  CHECK(joined(l, r).buttons == (kLeft | kBack | kA | kStart));
  CHECK(sideways(r, PadKind::joycon_right).buttons == (kX | kStart | kRB));
}

void classification() {
  // The same path serves several different ids, so the kind has to come from the numeric ids and
  // not from the ids in the text.
  const char* plain = "\\\\?\\hid#vid_054c&pid_0ce6#7&1";
  // The IG_ part marks a device that XInput handles, and the expected kind is none.
  const char* xinput = "\\\\?\\HID#VID_046D&PID_C21D&IG_00#8&2";
  CHECK(classify(0x054Cu, 0x0CE6u, 1u, 5u, plain) == PadKind::dualsense);
  CHECK(classify(0x054Cu, 0x09CCu, 1u, 5u, plain) == PadKind::dualshock4);
  CHECK(classify(0x057Eu, 0x2009u, 1u, 5u, plain) == PadKind::switch_pro);
  CHECK(classify(0x057Eu, 0x2006u, 1u, 5u, plain) == PadKind::joycon_left);
  CHECK(classify(0x2DC8u, 0x3106u, 1u, 4u, plain) == PadKind::generic);
  CHECK(classify(0x046Du, 0xC21Du, 1u, 5u, xinput) == PadKind::none);
}

void stick_bytes() {
  u8 x = 0, y = 0;
  // A dead zone of 0.15 is about 4915 of 32767. Even the combined length of this input, about
  // 4243, lies inside it, so both bytes stay at the centre, 128.
  stick_to_bytes(3000, -3000, 0.15f, x, y);
  CHECK(x == 128u && y == 128u);
  stick_to_bytes(128, -128, 0.15f, x, y);
  CHECK(x == 128u && y == 128u);
  stick_to_bytes(32767, 0, 0.15f, x, y);
  CHECK(x == 255u && y == 128u);
  stick_to_bytes(0, 32767, 0.15f, x, y);
  CHECK(x == 128u && y == 0u);
  // Just outside the dead zone the output starts near the centre: (5500 - 4915) / (32767 - 4915)
  // is about 2 percent of the travel. Plain scaling without that offset would give about 149.
  stick_to_bytes(5500, 0, 0.15f, x, y);
  CHECK(x > 128u && x < 134u);
}

// Slots are read as well as written, so passing the same array again continues from the earlier
// assignment. XInput slot numbers must be 0 to 3.
void assign(std::initializer_list<int> xinput_slots, std::initializer_list<PadCandidate> devices,
            PadSlot* slots) {
  bool taken[4] = {};
  for (int n : xinput_slots) taken[n] = true;
  const std::vector<PadCandidate> list(devices);
  assign_pad_slots(taken, list.data(), list.size(), slots);
}

void slot_assignment() {
  // Reused by the four calls below, each of which depends on the result of the one before.
  PadSlot slots[4];
  assign({0}, {{0, PadKind::dualsense}, {1, PadKind::switch_pro}}, slots);
  CHECK(slots[0].xinput && slots[0].a < 0);
  CHECK(slots[1].a == 0 && slots[2].a == 1);
  assign({0}, {{0, PadKind::dualsense}, {1, PadKind::switch_pro}, {2, PadKind::dualshock4}}, slots);
  CHECK(slots[1].a == 0 && slots[2].a == 1 && slots[3].a == 2);
  // Device 0 is gone. Its slot becomes empty and the other two keep theirs instead of moving up.
  assign({0}, {{1, PadKind::switch_pro}, {2, PadKind::dualshock4}}, slots);
  CHECK(slots[1].empty() && slots[2].a == 1 && slots[3].a == 2);
  // XInput now claims slot 2, so device 1 moves to the free slot 1 while device 2 stays where it
  // was.
  assign({0, 2}, {{1, PadKind::switch_pro}, {2, PadKind::dualshock4}}, slots);
  CHECK(slots[2].xinput && slots[1].a == 1 && slots[3].a == 2);

  // Five devices for four slots: they are placed in list order and the last gets none.
  PadSlot four[4];
  assign({},
         {{0, PadKind::dualsense}, {1, PadKind::dualshock4}, {2, PadKind::switch_pro},
          {3, PadKind::generic}, {4, PadKind::generic}},
         four);
  CHECK(four[0].a == 0 && four[1].a == 1 && four[2].a == 2 && four[3].a == 3);

  PadSlot pair[4];
  assign({}, {{0, PadKind::joycon_left}}, pair);
  CHECK(pair[0].a == 0 && pair[0].b < 0);
  // The right half joins the left one already in slot 0 as b, taking no slot of its own. Once the
  // left half is gone, the right one stays in slot 0 and becomes a.
  assign({}, {{0, PadKind::joycon_left}, {1, PadKind::joycon_right}}, pair);
  CHECK(pair[0].a == 0 && pair[0].b == 1 && pair[1].empty());
  assign({}, {{1, PadKind::joycon_right}}, pair);
  CHECK(pair[0].a == 1 && pair[0].b < 0);
}

double elapsed_ns(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void timing(SdlControllers& xinput, HidBackend& hid) {
  using padcheck::allocations;
  Report r = sony_report(0x01, 64, 1);
  r[8] = 0x08;
  kelprun::u64 sum = 0;
  const std::uint64_t before = allocations.load();
  auto start = std::chrono::steady_clock::now();
  for (kelprun::u32 i = 0; i < 1000000; ++i) {
    // A changing stick byte and the printed sum keep the compiler from dropping the loop or moving
    // its work out.
    r[1] = static_cast<u8>(i);
    PadState s;
    decode_sony_sticks(r.data() + 1, s);
    decode_sony_buttons(r[8], r[9], s);
    s.left_trigger = r[5];
    s.right_trigger = r[6];
    sum += static_cast<kelprun::u16>(s.lx);
  }
  const double ns = elapsed_ns(start) / 1000000.0;
  CHECK(allocations.load() == before);
  CHECK(ns < 2000.0);
  std::printf("decode + compose: %.0f ns a report, no allocation (%u)\n", ns,
              static_cast<unsigned>(sum & 1));

  // Times a single XInput query for slot 3, to print beside the cost of reading all four slots.
  XInputState state;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) xinput.get_state(3, state);
  const double xinput_us = elapsed_ns(start) / 1000.0 / 2000.0;

  // Has to come before get_pad_state. The allocation count is taken after it, so start-up
  // allocations are left out.
  start_pads(PadBackends{&hid, &xinput, {}});

  const std::uint64_t before_reads = allocations.load();
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) {
    for (kelprun::u32 n = 0; n < 4; ++n) get_pad_state(n, state);
  }
  const double four = elapsed_ns(start) / 1000.0 / 2000.0;
  // The counter covers the whole process, so this includes whatever the reader thread allocates
  // during the loop.
  CHECK(allocations.load() == before_reads);
  // One percent of a 16667 us frame, about 167 us for all four slots.
  CHECK(four < 16667.0 / 100.0);
  std::printf("all four slots: %.2f us a frame (one XInput call on slot 4: %.2f us); a frame is 16667 us\n",
              four, xinput_us);
}

}  // namespace

int main() {
  // Both backends must outlive the reader thread, which start_pads gives their addresses; ending
  // through _Exit means they are never destroyed under it.
  const std::unique_ptr<HidBackend> hid = make_hidapi_backend();
  SdlControllers xinput(pad_device_open);
  sony_reports();
  switch_reports();
  joycon_modes();
  classification();
  stick_bytes();
  slot_assignment();
  // Runs last because it starts the pad library, so the checks before it run without the reader
  // thread.
  timing(xinput, *hid);
  std::printf("%d checks, %d failed\n", recorder.checks, recorder.failed);
  // _Exit need not flush stdio buffers, so without this the summary could be lost when output goes
  // to a pipe or a file.
  std::fflush(stdout);
  // The reader thread ends with the process.
  std::_Exit(recorder.failed == 0 ? 0 : 1);
}
