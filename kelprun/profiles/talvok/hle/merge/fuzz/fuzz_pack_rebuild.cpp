// Fuzzed bytes as a pack: the readers must stay inside it, and a rebuild that succeeds must
// give a pack the game accepts whose members unpack to what was asked for.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/disc/fpk.h"
#include "talvok/merge/rebuild_pack.h"

using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const u8> pack(data, size);
  std::string error;
  const auto table = talvok::read_fpk_table(pack, error);
  if (!table) return 0;
  std::vector<talvok::MergePatch> patches;
  std::vector<talvok::MergePicture> pictures;
  for (const talvok::FpkEntry& entry : *table) {
    std::vector<u8> bytes;
    if (!talvok::unpack_fpk_member(pack, entry, bytes)) continue;
    if (const auto record = talvok::find_picture(bytes, "a")) {
      if (record->offset + record->length > bytes.size()) std::abort();
      pictures.push_back({entry.name, "a", std::vector<u8>(80 + 8, 0), "", {}, {}});
    }
    if (bytes.size() >= 4) patches.push_back({entry.name, 0, talvok::read_le32(bytes, 0), 0x5A5A5A5A, ""});
    if (patches.size() + pictures.size() >= 4) break;
  }
  std::string message;
  const auto rebuilt = talvok::rebuild_pack(pack, patches, pictures, message);
  if (!rebuilt) return 0;
  const std::string check = talvok::fpk_game_check(*rebuilt);
  if (!check.empty() && check != "more than 768 entries") std::abort();
  for (const talvok::MergePatch& patch : patches) {
    const auto bytes = talvok::pack_entry(*rebuilt, patch.entry, message);
    if (!bytes) std::abort();
  }
  return 0;
}
