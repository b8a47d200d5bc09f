/*
 * Copies a set's or a material's text codes out of a loaded name table: each lookup checks the id
 * against its own limits, then read_field works out the byte offset and copies.
 */
#include "battle/attach/attach_names.h"

#include "files/game_boot.h"

namespace {

constexpr uint32_t kEntryBytes = 168;
constexpr uint32_t kFieldBytes = 24;
constexpr int32_t kFieldEnd = 0xFFFF;
constexpr int32_t kNamedSets = 310;
constexpr int32_t kSets = 479;
constexpr int32_t kMaterials = 449;

// Ids whose field lies past the file's end read nothing.
void read_field(IdList* list, int32_t id, int32_t field, const void* file, uint32_t size) {
  if (file == nullptr || list == nullptr) return;
  if (field != 0 && (field < 7 || field > 12)) return;
  // A record is seven 24-byte fields, with fields 7 to 12 packed right after field 0: id 2, field
  // 8 starts at 2 * 168 + 24 * 2 = 384.
  const uint32_t at = kEntryBytes * static_cast<uint32_t>(id) + (field == 0 ? 0 : kFieldBytes * (field - 6));
  if (at + kFieldBytes > size) return;
  const uint16_t* codes = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(file) + at);
  // The 0xFFFF end mark itself is not copied, so the list must already hold end marks behind a
  // short name.
  for (int i = 0; i < kIdListEntries && codes[i] != kFieldEnd; ++i) list->codes[i] = codes[i];
}

}  // namespace

extern "C" {

void AttachGetItemName(IdList* list, int32_t id, int32_t field) {
  if (id < 0 || id >= kSets || id >= kNamedSets) return;
  read_field(list, id, field, AttachNameTable, AttachNameTableSize);
}

void AttachGetMatName(IdList* list, int32_t id, int32_t field) {
  if (id < 0 || id >= kMaterials) return;
  read_field(list, id, field, AttachMatNameTable, AttachMatNameTableSize);
}

}
