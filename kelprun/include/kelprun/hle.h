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
  // Runs the slot's handler. Handlers replaced meanwhile are freed once no handler of this
  // table is running any more.
  void run(HleSlot& slot, Runtime& runtime, AllegrexContext& ctx);

 private:
  std::unordered_map<std::string, std::unordered_map<u32, HleSlot>> modules_;
  // A handler may replace its own entry (or one of a handler further out) while it runs: a
  // handler replaced while any handler runs waits here until the outermost one returns, so
  // no running call loses its callable. Outside a call a replaced handler is freed at once.
  std::vector<std::unique_ptr<HleHandler>> retired_;
  u32 running_ = 0;
};

void register_hle(Runtime& runtime, std::string module, u32 nid, HleHandler handler);
void call_hle(Runtime& runtime, u32 slot, std::string_view module, u32 nid, AllegrexContext& ctx);

std::string hle_histogram_key(std::string_view module, u32 nid);
// Rows by count, highest first; equal counts by key in byte order.
std::vector<std::pair<std::string, u64>> hle_histogram_rows(const Runtime& runtime);
void print_hle_histogram(Runtime& runtime, u64 limit);

}  // namespace kelprun
