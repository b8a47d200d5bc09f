#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {

class Runtime;
struct AllegrexContext;

using HleHandler = std::function<void(Runtime&, AllegrexContext&)>;

// One (module, NID) entry. Its address is stable, so the per-slot cache may point at it.
struct HleSlot {
  std::unique_ptr<HleHandler> handler;
};

// Host handlers keyed by module name (exact) and NID.
class HleTable {
 public:
  void set(const std::string& module, u32 nid, HleHandler handler);
  HleSlot* find(std::string_view module, u32 nid);
  std::size_t size() const;

 private:
  std::unordered_map<std::string, std::unordered_map<u32, HleSlot>> modules_;
  // A handler may replace its own entry while it runs; the replaced one is kept alive
  // here until the table goes away, so the running call never loses its callable.
  std::vector<std::unique_ptr<HleHandler>> retired_;
};

void register_hle(Runtime& runtime, std::string module, u32 nid, HleHandler handler);
void call_hle(Runtime& runtime, u32 slot, std::string_view module, u32 nid, AllegrexContext& ctx);

std::string hle_histogram_key(std::string_view module, u32 nid);
// Rows by count, highest first; equal counts by key in byte order.
std::vector<std::pair<std::string, u64>> hle_histogram_rows(const Runtime& runtime);
void print_hle_histogram(Runtime& runtime, u64 limit);

}  // namespace kelprun
