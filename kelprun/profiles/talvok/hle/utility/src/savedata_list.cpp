/*
 * Reads the guest's array of save names up to its terminator, dropping names that bad_path_name
 * rejects.
 */
#include "savedata_list.h"

#include "savedata_request.h"
#include "talvok/utility/savedata_dialog.h"

namespace talvok {

using namespace savedata_request;

std::vector<std::string> read_save_list(const kelprun::GuestMemory& memory, kelprun::u32 request) {
  std::vector<std::string> names;
  const kelprun::u32 list = memory.load32(request + kSaveNameList);
  for (kelprun::u32 n = 0; n < kMaxSaveListNames; ++n) {
    // Formed in 64 bits, so a list near the top of the address space ends here instead of wrapping
    // round to low addresses.
    const kelprun::u64 at = kelprun::u64{list} + kelprun::u64{n} * kSaveNameWidth;
    if (at > 0xFFFFFFFFu || !memory.in_range(static_cast<kelprun::u32>(at), kSaveNameWidth)) break;
    const std::string name = read_text_field(memory, static_cast<kelprun::u32>(at), kSaveNameWidth);
    if (name.empty()) break;
    if (!bad_path_name(name)) names.push_back(name);
  }
  return names;
}

}  // namespace talvok
