#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kelprun/types.h"

namespace kelprun {

// Maps (module, NID) to a PSP function name, for messages and reports only.
class NidNameTable {
 public:
  struct Entry {
    std::string module;
    u32 nid;
    std::string name;
  };

  NidNameTable();  // holds the built-in names

  void add(std::string module, u32 nid, std::string name);
  std::optional<std::string> nid_name(std::string_view module, u32 nid) const;
  // Adds every entry of a "module,NID,name" file in file order.
  void load_nid_csv(const std::filesystem::path& path);
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, Entry> entries_;
};

// "module:0xNNNNNNNN"
std::string nid_key(std::string_view module, u32 nid);

}  // namespace kelprun
