#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One member of a pack as a host feature reads it: from the translation's pack when the
// translation supplies that pack, else from the disc's.
std::optional<std::vector<kelprun::u8>> read_pack_entry(kelprun::Runtime& runtime, std::string_view pack_path,
                                                        std::string_view entry_name, std::string& error);

// Every member whose name ends with `suffix` (any case), in table order, from the pack as the
// game sees it (the merge's rebuilt copy or the translation's) or else the disc's. Members
// that do not unpack are left out.
std::vector<std::pair<std::string, std::vector<kelprun::u8>>> find_pack_entries(kelprun::Runtime& runtime,
                                                                               std::string_view pack_path,
                                                                               std::string_view suffix,
                                                                               std::string& error);

}  // namespace talvok
