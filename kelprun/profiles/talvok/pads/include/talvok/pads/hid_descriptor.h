#pragma once
#include <cstddef>
#include <vector>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// The parts of a HID report descriptor a game pad needs: where its button and value fields
// sit in each input report, and the report lengths.
namespace talvok {

inline constexpr std::size_t kMaxGenericValues = 16;

// A run of button usages (usage page 9) in one input report: `count` fields of `bits` each.
// A variable field is one button; an array field holds the index of a pressed button.
struct HidButtonField {
  kelprun::u8 report_id = 0;
  bool array = false;
  kelprun::u32 bit_offset = 0;  // from the first byte after the report id
  kelprun::u32 bits = 0;
  kelprun::u32 count = 0;
  kelprun::u32 usage_min = 0;    // the usage of the first field, or of array index logical_min
  kelprun::i64 logical_min = 0;  // array fields: the index that stands for usage_min
};

// One value of usage page 1 (an axis or the hat) with its logical range. hi > lo always: a
// field whose range cannot be made positive is left out.
struct HidValueField {
  kelprun::u8 report_id = 0;
  kelprun::u32 usage = 0;
  kelprun::u32 bit_offset = 0;
  kelprun::u32 bits = 0;
  bool is_signed = false;  // a negative logical minimum: the field is two's complement
  kelprun::i64 lo = 0;
  kelprun::i64 hi = 0;
};

struct HidReportLayout {
  bool valid = false;
  bool numbered = false;  // reports carry an id byte
  kelprun::u32 usage_page = 0;  // of the first application collection
  kelprun::u32 usage = 0;
  // Report lengths with the id byte counted (as 0 when unnumbered); 0 when there is none.
  kelprun::u32 input_length = 0;
  kelprun::u32 output_length = 0;
  kelprun::u32 feature_length = 0;
  std::vector<HidButtonField> buttons;
  std::vector<HidValueField> values;  // at most kMaxGenericValues
};

// Reads a report descriptor; valid is false for one that is malformed (an item running
// past the end, an unbalanced collection or push/pop, a report over 4096 bytes).
HidReportLayout parse_hid_descriptor(const kelprun::u8* descriptor, std::size_t size);

// Decodes an input report (r[0] the report id, 0 when unnumbered) through the layout:
// false when no field of the layout belongs to that report.
bool decode_generic_hid(const HidReportLayout& layout, const kelprun::u8* report,
                        std::size_t n, PadState& state);

}  // namespace talvok
