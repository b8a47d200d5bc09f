/*
 * Walks a HID report descriptor item by item and builds the layout that decodes the device's input
 * reports. Global items stay in force until changed, local items describe just the next main item,
 * and each main item uses up bits of its report, counted apart per report id and direction. Input
 * items become button fields or value fields at the bit offset reached so far. A malformed
 * descriptor ends the walk with an empty layout on which valid was never set, so callers must
 * check that flag first.
 */
#include "talvok/pads/hid_descriptor.h"

#include <map>

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

namespace {

// Limits on what a device can make the parser store or count; 4096 * 8 is 32768 bits for one
// report id in one direction.
constexpr u32 kMaxReportBits = 4096 * 8;
constexpr std::size_t kMaxGlobalDepth = 16;
constexpr std::size_t kMaxLocalUsages = 256;
constexpr std::size_t kMaxButtonFields = 64;

struct Globals {
  u32 usage_page = 0;
  i64 logical_min = 0;
  i64 logical_max = 0;
  u32 report_size = 0;
  u32 report_id = 0;
  u32 report_count = 0;
};

struct Locals {
  std::vector<u32> usages;  // full usages: page << 16 | id when the item gave a page
  u32 usage_min = 0;
  u32 usage_max = 0;
  bool has_range = false;
  void clear() { *this = Locals{}; }
};

// Bits used so far per report id, for input, output and feature reports.
struct ReportBits {
  std::map<u32, u32> bits[3];
};

// Item data is little-endian: bytes 0x34 0x12 give 0x1234. An item without data gives 0.
u32 unsigned_data(const u8* p, u32 size) {
  u32 v = 0;
  for (u32 i = 0; i < size; ++i) v |= static_cast<u32>(p[i]) << (8 * i);
  return v;
}

// Sign-extends from the item's own size, so the single byte 0x81 is -127 while the two bytes 0x81
// 0x00 are 129.
i64 signed_data(const u8* p, u32 size) {
  const u32 v = unsigned_data(p, size);
  if (size == 1) return static_cast<kelprun::i8>(v);
  if (size == 2) return static_cast<kelprun::i16>(v);
  if (size == 4) return static_cast<kelprun::i32>(v);
  return 0;
}

// Four-byte usages bring their own page in the upper half. Shorter ones take the current page:
// usage 1 on page 9 becomes 0x00090001.
u32 full_usage(u32 data, u32 size, u32 page) { return size == 4 ? data : (page << 16) | data; }

// The usage of field i of a main item.
u32 field_usage(const Locals& locals, const Globals& g, u32 i) {
  // A range wins over listed usages. Fields beyond its end repeat the last usage: with a range of
  // 1..8, field 10 gets usage 8. A list that is too short repeats its last entry in the same way.
  if (locals.has_range) {
    const u32 min = full_usage(locals.usage_min, locals.usage_min > 0xFFFF ? 4 : 2, g.usage_page);
    const u32 max = full_usage(locals.usage_max, locals.usage_max > 0xFFFF ? 4 : 2, g.usage_page);
    return min + i <= max ? min + i : max;
  }
  if (locals.usages.empty()) return 0;
  return locals.usages[i < locals.usages.size() ? i : locals.usages.size() - 1];
}

void add_input(HidReportLayout& layout, const Globals& g, const Locals& locals, u32 flags,
               u32 offset) {
  const bool constant = flags & 0x1;
  const bool variable = flags & 0x2;
  // Constant items are padding. They add no field, but the caller still counts their bits, which
  // keeps the offsets after them right.
  if (constant || g.report_size == 0 || g.report_count == 0) return;
  const u32 first = field_usage(locals, g, 0);
  // An array item becomes one field with report_count elements, each carrying a button index, so
  // its first usage and logical_min are enough to decode it. Arrays on pages other than 9, the
  // button page, are dropped.
  if (!variable) {
    if ((first >> 16) == 9 && layout.buttons.size() < kMaxButtonFields) {
      layout.buttons.push_back({static_cast<u8>(g.report_id), true, offset, g.report_size,
                                g.report_count, first & 0xFFFF, g.logical_min});
    }
    return;
  }
  for (u32 i = 0; i < g.report_count; ++i) {
    const u32 usage = field_usage(locals, g, i);
    const u32 bit = offset + i * g.report_size;
    if ((usage >> 16) == 9) {
      if (layout.buttons.size() < kMaxButtonFields) {
        layout.buttons.push_back({static_cast<u8>(g.report_id), false, bit, g.report_size, 1,
                                  usage & 0xFFFF, 0});
      }
      continue;
    }
    // Page 1 holds the stick axes and the hat; variables of other pages are left out.
    if ((usage >> 16) != 1 || layout.values.size() >= kMaxGenericValues) continue;
    i64 lo = g.logical_min, hi = g.logical_max;
    // An unusable range is replaced by what the bits can hold: 0..0 with 8 bits becomes 0..255.
    // The cap of 30 keeps the shift in bounds for oversized fields.
    if (lo >= hi) hi = (i64{1} << std::min<u32>(g.report_size, 30)) - 1;
    // A field whose range stays empty could not be scaled: it is left out.
    if (hi - lo <= 0 || g.report_size > 32) continue;
    layout.values.push_back({static_cast<u8>(g.report_id), usage & 0xFFFF, bit, g.report_size,
                             g.logical_min < 0, lo, hi});
  }
}

// Length in bytes of the longest report, with one byte for the id even when reports are
// unnumbered: 12 bits take 2 bytes, plus 1 makes 3. Without any report it is 0.
u32 length_of(const std::map<u32, u32>& bits) {
  u32 longest = 0;
  for (const auto& [id, used] : bits) longest = std::max(longest, (used + 7) / 8 + 1);
  return longest;
}

}  // namespace

HidReportLayout parse_hid_descriptor(const u8* d, std::size_t size) {
  HidReportLayout layout;
  Globals g;
  std::vector<Globals> stack;
  Locals locals;
  ReportBits reports;
  int depth = 0;
  bool have_top = false;
  std::size_t pos = 0;
  while (pos < size) {
    const u8 prefix = d[pos];
    if (prefix == 0xFE) {  // long item: skipped
      if (pos + 3 > size) return {};
      pos += 3 + d[pos + 1];
      if (pos > size) return {};
      continue;
    }
    // The two size bits encode 0, 1, 2 or 4 bytes; code 3 stands for 4.
    const u32 data_size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    if (pos + 1 + data_size > size) return {};
    const u8* p = d + pos + 1;
    const u32 value = unsigned_data(p, data_size);
    const u32 type = (prefix >> 2) & 3, tag = prefix >> 4;
    pos += 1 + data_size;
    if (type == 0) {  // main
      const int kind = tag == 8 ? 0 : tag == 9 ? 1 : tag == 0xB ? 2 : -1;
      if (kind >= 0) {
        u32& used = reports.bits[kind][g.report_id];
        const kelprun::u64 bits = static_cast<kelprun::u64>(g.report_size) * g.report_count;
        if (used + bits > kMaxReportBits) return {};
        // The field offsets start at the bits used before this item, so used is advanced after the
        // call.
        if (kind == 0) add_input(layout, g, locals, value, used);
        used += static_cast<u32>(bits);
      } else if (tag == 0xA) {
        // The first outermost application collection names the device's own usage; its usage was
        // given by the local items before it.
        if (depth == 0 && !have_top && value == 1) {
          const u32 usage = field_usage(locals, g, 0);
          layout.usage_page = usage >> 16;
          layout.usage = usage & 0xFFFF;
          have_top = true;
        }
        ++depth;
      } else if (tag == 0xC) {
        if (--depth < 0) return {};
      }
      // Collections clear the local items too, so a usage meant for a collection does not leak
      // into the first input inside it.
      locals.clear();
    } else if (type == 1) {  // global
      switch (tag) {
        case 0: g.usage_page = value; break;
        case 1: g.logical_min = signed_data(p, data_size); break;
        case 2: g.logical_max = signed_data(p, data_size); break;
        case 7: g.report_size = value; break;
        case 8:
          // Id 0 is kept for unnumbered reports, and the upper limit lets the id fit the u8 of the
          // fields.
          if (value == 0 || value > 255) return {};
          g.report_id = value;
          layout.numbered = true;
          break;
        case 9: g.report_count = value; break;
        case 10:
          if (stack.size() >= kMaxGlobalDepth) return {};
          stack.push_back(g);
          break;
        case 11:
          if (stack.empty()) return {};
          g = stack.back();
          stack.pop_back();
          break;
        default: break;
      }
      // A logical maximum with the sign bit set but a minimum of 0 is meant unsigned.
      if (tag == 2 && g.logical_min >= 0 && g.logical_max < 0) g.logical_max = value;
    } else if (type == 2) {  // local
      if (tag == 0 && locals.usages.size() < kMaxLocalUsages) {
        locals.usages.push_back(full_usage(value, data_size, g.usage_page));
      } else if (tag == 1) {
        locals.usage_min = value;
        locals.has_range = true;
      } else if (tag == 2) {
        locals.usage_max = value;
        locals.has_range = true;
      }
    }
  }
  // Every collection must be closed and every pushed global state popped.
  if (depth != 0 || !stack.empty()) return {};
  layout.input_length = length_of(reports.bits[0]);
  layout.output_length = length_of(reports.bits[1]);
  layout.feature_length = length_of(reports.bits[2]);
  layout.valid = true;
  return layout;
}

}  // namespace talvok
