/*
 * Turns a raw input report into a PadState by following the field layout that parse_hid_descriptor
 * built. Byte 0 of the report is its id, 0 when the device does not number its reports, and picks
 * the fields to read. Buttons gather in a 32-bit mask, axes are scaled to -1..1 and the hat to
 * eight directions; compose_pad_state makes the final state from them.
 */
#include "talvok/pads/hid_descriptor.h"
#include "talvok/pads/pad_decoders.h"

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u32 kHatUsage = 0x39;
constexpr std::size_t kMaxPressedUsages = 32;

// `bits` bits (at most 32) at `offset` of the report's data (after the id byte); false when
// they lie past the bytes read.
bool read_bits(const u8* data, std::size_t size, u32 offset, u32 bits, u64& out) {
  if (bits == 0 || bits > 32) return false;
  if (static_cast<u64>(offset) + bits > static_cast<u64>(size) * 8) return false;
  u64 v = 0;
  // Bits count from the lowest bit of the first byte, so offset 10 is bit 2 of byte 1; a field may
  // cross byte borders.
  for (u32 i = 0; i < bits; ++i) {
    const u32 bit = offset + i;
    v |= static_cast<u64>((data[bit >> 3] >> (bit & 7)) & 1) << i;
  }
  out = v;
  return true;
}

i64 field_value(const HidValueField& field, u64 raw) {
  // Two's complement at the field's own width: 8 raw bits 0xFF become 255 - 256 = -1.
  if (field.is_signed && field.bits < 64 && (raw >> (field.bits - 1)) & 1) {
    return static_cast<i64>(raw) - (i64{1} << field.bits);
  }
  return static_cast<i64>(raw);
}

}  // namespace

bool decode_generic_hid(const HidReportLayout& layout, const u8* report, std::size_t n,
                        PadState& state) {
  if (n == 0) return false;
  const u8 id = report[0];
  const u8* data = report + 1;
  const std::size_t size = n - 1;
  bool matched = false;
  u32 bits = 0;
  std::size_t pressed = 0;
  auto press = [&](u64 usage) {
    if (pressed >= kMaxPressedUsages) return;
    ++pressed;
    if (usage >= 1 && usage <= 32) bits |= 1u << (usage - 1);
  };
  for (const HidButtonField& field : layout.buttons) {
    if (field.report_id != id) continue;
    matched = true;
    for (u32 i = 0; i < field.count; ++i) {
      u64 raw = 0;
      if (!read_bits(data, size, field.bit_offset + i * field.bits, field.bits, raw)) break;
      if (!field.array) {
        if (raw != 0) press(field.usage_min);
      } else {
        // An array element holds the index of a pressed button: with logical_min 1 and usage_min
        // 1, raw 3 presses usage 3, and raw 0 gives index -1, no button.
        const i64 index = static_cast<i64>(raw) - field.logical_min;
        if (index >= 0 && field.usage_min + index != 0) press(field.usage_min + index);
      }
    }
  }
  double axes[4] = {0, 0, 0, 0};  // lx, ly, rx, ry
  u32 hat = 8;
  for (const HidValueField& field : layout.values) {
    if (field.report_id != id) continue;
    matched = true;
    u64 raw = 0;
    if (!read_bits(data, size, field.bit_offset, field.bits, raw)) continue;
    const i64 d = field_value(field, raw) - field.lo;
    const i64 range = field.hi - field.lo;  // positive by construction of the layout
    if (field.usage == kHatUsage) {
      // With a range of 0..7, raw 2 gives 2 * 8 / 8 = 2, right. A value outside the range means a
      // centred hat, 8.
      hat = d < 0 || d > range ? 8 : static_cast<u32>(d * 8 / (range + 1));
      continue;
    }
    const double v = static_cast<double>(d) / static_cast<double>(range) * 2.0 - 1.0;
    switch (field.usage) {
      case 0x30: axes[0] = v; break;
      case 0x31: axes[1] = v; break;
      case 0x32: case 0x33: axes[2] = v; break;
      case 0x34: case 0x35: axes[3] = v; break;
      default: break;
    }
  }
  if (!matched) return false;
  state = compose_pad_state(bits, axes[0], axes[1], axes[2], axes[3], hat);
  return true;
}

}  // namespace talvok
