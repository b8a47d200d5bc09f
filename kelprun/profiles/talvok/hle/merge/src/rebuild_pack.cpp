#include "talvok/merge/rebuild_pack.h"

#include <algorithm>

#include "kelprun/format.h"
#include "merge_text.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc/pack_lz.h"

namespace talvok {

using kelprun::format_hex32;

namespace {

constexpr u32 kExtendLimit = 0x1000000;

struct HeldEntry {
  FpkEntry entry;
  std::vector<u8> stored;
  std::optional<std::vector<u8>> unpacked;
};

bool apply_picture(const MergePicture& picture, std::vector<u8>& set, std::string& message) {
  const std::string entry = in_quotes(picture.entry);
  if (picture.make) {
    std::vector<u8> made;
    std::string reason;
    if (set.size() < 16 || !picture.make(set, made, reason)) {
      message = entry + " picture " + in_quotes(picture.picture) + " not added: " + reason;
      return false;
    }
    set.insert(set.end(), made.begin(), made.end());
    write_le32(set, 0, read_le32(set, 0) + 1);
    return true;
  }
  const auto record = find_picture(set, picture.picture);
  if (!record) {
    message = entry + " has no picture " + in_quotes(picture.picture);
    return false;
  }
  std::vector<u8> replacement = picture.bytes;
  if (picture.edit) {
    replacement.assign(set.begin() + record->offset, set.begin() + record->offset + record->length);
    std::string reason;
    if (!picture.edit(replacement, reason)) {
      message = entry + " picture " + in_quotes(picture.picture) + ": " + reason;
      return false;
    }
  }
  const auto at = set.begin() + static_cast<std::ptrdiff_t>(record->offset);
  set.erase(at, at + static_cast<std::ptrdiff_t>(record->length));
  set.insert(set.begin() + static_cast<std::ptrdiff_t>(record->offset), replacement.begin(), replacement.end());
  return true;
}

bool apply_patch(const MergePatch& patch, std::vector<u8>& bytes, std::string& message) {
  const u64 end = static_cast<u64>(patch.offset) + 4;
  if (patch.old == 0 && patch.offset % 4 == 0 && patch.offset >= bytes.size() && patch.offset < kExtendLimit) {
    bytes.resize(end, 0);
  }
  if (end > bytes.size()) {
    message = "offset " + format_hex32(patch.offset) + " is past the end of " + in_quotes(patch.entry);
    return false;
  }
  const u32 found = read_le32(bytes, patch.offset);
  if (found != patch.old) {
    message = in_quotes(patch.entry) + " has " + format_hex32(found) + " at " + format_hex32(patch.offset) +
              ", not " + format_hex32(patch.old);
    return false;
  }
  write_le32(bytes, patch.offset, patch.value);
  return true;
}

void pad16(std::vector<u8>& out) { out.resize((out.size() + 15) / 16 * 16, 0); }

}  // namespace

std::optional<std::vector<u8>> rebuild_pack(std::span<const u8> pack, const std::vector<MergePatch>& patches,
                                            const std::vector<MergePicture>& pictures, std::string& message,
                                            std::string* failed_section) {
  const auto blame = [&](const std::string& section) {
    if (failed_section != nullptr) *failed_section = section;
    return std::nullopt;
  };
  const auto table = read_fpk_table(pack, message);
  if (!table) return std::nullopt;
  const u32 count = static_cast<u32>(table->size());
  if (read_le32(pack, 0) != fpk_data_sum(pack, count)) {
    message = "checksum does not match";
    return std::nullopt;
  }
  const u64 table_end = kFpkHeaderSize + static_cast<u64>(kFpkEntrySize) * count;
  u64 first_data = pack.size();
  std::vector<HeldEntry> held;
  held.reserve(count);
  for (const FpkEntry& entry : *table) {
    if (entry.offset > pack.size() || entry.stored_size > pack.size() - entry.offset) {
      message = "entry " + in_quotes(entry.name) + " runs past the pack";
      return std::nullopt;
    }
    if (entry.stored_size != 0) first_data = std::min<u64>(first_data, entry.offset);
    HeldEntry h{entry, std::vector<u8>(pack.begin() + entry.offset, pack.begin() + entry.offset + entry.stored_size), {}};
    const auto unpacked = [&]() -> std::vector<u8>* {
      if (!h.unpacked) {
        std::vector<u8> bytes;
        if (!unpack_fpk_member(pack, entry, bytes)) {
          message = "entry " + in_quotes(entry.name) + " does not unpack";
          return nullptr;
        }
        h.unpacked = std::move(bytes);
      }
      return &*h.unpacked;
    };
    for (const MergePicture& picture : pictures) {
      if (picture.entry != entry.name) continue;
      std::vector<u8>* bytes = unpacked();
      if (bytes == nullptr) return std::nullopt;
      if (!apply_picture(picture, *bytes, message)) return blame(picture.section);
    }
    for (const MergePatch& patch : patches) {
      if (patch.entry != entry.name) continue;
      std::vector<u8>* bytes = unpacked();
      if (bytes == nullptr) return std::nullopt;
      if (!apply_patch(patch, *bytes, message)) return blame(patch.section);
    }
    if (h.unpacked) {
      h.entry.unpacked_size = static_cast<u32>(h.unpacked->size());
      std::vector<u8> packed = pack_lz(*h.unpacked);
      std::vector<u8> check;
      if (!unpack_lz(packed, h.entry.unpacked_size, check) || check != *h.unpacked) {
        message = "entry " + in_quotes(entry.name) + " did not survive packing";
        return std::nullopt;
      }
      // Stored at its unpacked size, the game reads a member raw.
      h.stored = packed.size() < h.unpacked->size() ? std::move(packed) : *h.unpacked;
    }
    held.push_back(std::move(h));
  }
  const auto has_entry = [&](const std::string& name) {
    return std::any_of(table->begin(), table->end(), [&](const FpkEntry& e) { return e.name == name; });
  };
  for (const MergePatch& patch : patches) {
    if (!has_entry(patch.entry)) {
      message = "no entry " + in_quotes(patch.entry);
      return blame(patch.section);
    }
  }
  for (const MergePicture& picture : pictures) {
    if (!has_entry(picture.entry)) {
      message = "no entry " + in_quotes(picture.entry);
      return blame(picture.section);
    }
  }
  if (first_data < table_end) {
    message = "entry data starts inside the table";
    return std::nullopt;
  }
  std::vector<u8> out(pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(first_data));
  for (u32 i = 0; i < count; ++i) {
    pad16(out);
    const u64 record = kFpkHeaderSize + static_cast<u64>(kFpkEntrySize) * i;
    write_le32(out, record + 36, static_cast<u32>(out.size()));
    write_le32(out, record + 40, static_cast<u32>(held[i].stored.size()));
    write_le32(out, record + 44, held[i].entry.unpacked_size);
    out.insert(out.end(), held[i].stored.begin(), held[i].stored.end());
  }
  pad16(out);
  // The game retries a pack whose checksum is 0 for ever.
  if (fpk_data_sum(out, count) == 0) {
    out.resize(out.size() + 16, 0);
    out.back() = 1;
  }
  write_le32(out, 0, fpk_data_sum(out, count));
  write_le32(out, 12, static_cast<u32>(out.size()));
  return out;
}

}  // namespace talvok
