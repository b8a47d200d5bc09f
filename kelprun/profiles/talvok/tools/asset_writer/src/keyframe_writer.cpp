/*
 * Builds keyframe files in memory: a 24-byte head, tables of fixed-size records, then the key
 * lists those records point to. Tables are reserved as zeros and patched later, because an offset
 * is the output size at the moment its data begins. One layout nests groups, items and four
 * component tracks, and write_tuv and write_mil share it; write_bam uses flat records with three
 * channels. The short_keys flag sets the key width for a whole file.
 */
#include "talvok/asset_writer/keyframe_writer.h"

#include <bit>

#include "talvok/asset_writer/byte_writer.h"
#include "talvok/asset_writer/motion_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr u32 kHeadBytes = 24;
constexpr u32 kShortKeys = 0x2;

void head(ByteWriter& out, bool short_keys, u32 extra_flags, std::size_t count) {
  out.u32_(0);
  out.u32_((short_keys ? kShortKeys : 0) | extra_flags);
  out.zeros(8);
  out.u32_(static_cast<u32>(count));
  out.u32_(kHeadBytes);
}

std::vector<u8> write_components(const ComponentFileSpec& file) {
  ByteWriter out;
  head(out, file.short_keys, file.extra_flags, file.groups.size());
  const std::size_t groups = out.size();
  out.zeros(8 * file.groups.size());
  for (std::size_t g = 0; g < file.groups.size(); ++g) {
    const auto& items = file.groups[g];
    const std::size_t table = out.size();
    out.patch32(groups + 8 * g, static_cast<u32>(items.size()));
    out.patch32(groups + 8 * g + 4, static_cast<u32>(table));
    // An item takes 24 bytes: four 16-bit key counts at 0 to 7, then four 32-bit offsets at 8 to
    // 23.
    out.zeros(24 * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t c = 0; c < 4; ++c) {
        const auto& keys = items[i][c];
        const std::size_t at = table + 24 * i;
        out.patch16(at + 2 * c, static_cast<u32>(keys.size()));
        // Must be taken before the keys are appended. An empty list gets count 0 and the offset of
        // whatever follows.
        out.patch32(at + 8 + 4 * c, static_cast<u32>(out.size()));
        for (const ComponentKeySpec& key : keys) {
          if (file.short_keys) {
            out.u16_(float_half(key.time));
            // Fixed point with eight fraction bits: 1.5 is stored as 384.
            out.u16_(static_cast<u32>(key.value * 256.0f));
          } else {
            out.u32_(std::bit_cast<u32>(key.time));
            out.u32_(std::bit_cast<u32>(key.value));
          }
        }
      }
    }
  }
  return out.take();
}

}  // namespace

std::vector<u8> write_bam(const BamFileSpec& file) {
  ByteWriter out;
  head(out, file.short_keys, file.extra_flags, file.records.size());
  // Channel 2 of a 20-byte record has its count at byte 6 and its offset at byte 16.
  out.zeros(20 * file.records.size());
  for (std::size_t r = 0; r < file.records.size(); ++r) {
    const BamRecordSpec& record = file.records[r];
    const std::size_t at = kHeadBytes + 20 * r;
    out.patch8(at, record.node);
    out.patch8(at + 1, record.rotation_order);
    for (std::size_t c = 0; c < 3; ++c) {
      const auto& keys = record.channels[c];
      out.patch16(at + 2 + 2 * c, static_cast<u32>(keys.size()));
      out.patch32(at + 8 + 4 * c, static_cast<u32>(out.size()));
      for (const BamKeySpec& key : keys) {
        if (file.short_keys) {
          // Short times are whole numbers here, so 12.75 becomes 12. Going through i32 keeps
          // negative times well defined.
          out.u16_(static_cast<u32>(static_cast<kelprun::i32>(key.time)));
          for (const float v : key.value) out.u16_(float_half(v));
        } else {
          out.u32_(std::bit_cast<u32>(key.time));
          for (const float v : key.value) out.u32_(std::bit_cast<u32>(v));
        }
      }
    }
  }
  return out.take();
}

std::vector<u8> write_tuv(const ComponentFileSpec& file) { return write_components(file); }
std::vector<u8> write_mil(const ComponentFileSpec& file) { return write_components(file); }

}  // namespace talvok::asset_writer
