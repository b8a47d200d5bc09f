/*
 * Connects guest import calls, identified by module and NID, to host handlers. call_hle resolves a
 * call through the table, keeps the found entry in runtime.hle_slot_cache under the caller's slot
 * number, and hands it to HleTable::run. The cache holds raw HleSlot pointers, so it relies on
 * entries keeping their address; set accordingly swaps the handler inside a slot. Per-import
 * counts, when switched on, share the "module:nid" key text that the histogram printer later
 * splits again.
 */
#include "kelprun/hle.h"

#include <algorithm>
#include <cstdio>

#include "kelprun/format.h"
#include "kelprun/runtime.h"

namespace kelprun {

void HleTable::set(const std::string& module, u32 nid, HleHandler handler) {
  HleSlot& slot = modules_[module][nid];
  auto fresh = std::make_unique<HleHandler>(std::move(handler));
  // While a handler is running, the one being replaced may be on the call stack, and destroying it
  // would free its captures mid-call. It is parked until run unwinds.
  if (slot.handler && running_ > 0) retired_.push_back(std::move(slot.handler));
  slot.handler = std::move(fresh);
}

void HleTable::run(HleSlot& slot, Runtime& runtime, AllegrexContext& ctx) {
  // Also on the way out of a throwing handler.
  struct Running {
    HleTable& table;
    explicit Running(HleTable& t) : table(t) { ++table.running_; }
    ~Running() {
      // Handlers can nest, so the depth going from 2 to 1 keeps the retired ones and going from 1
      // to 0 frees them.
      if (--table.running_ == 0) table.retired_.clear();
    }
  } running(*this);
  // Refers to the heap object, not the slot's pointer, so it stays valid if the handler replaces
  // itself through set.
  HleHandler& handler = *slot.handler;
  handler(runtime, ctx);
}

HleSlot* HleTable::find(std::string_view module, u32 nid) {
  const auto by_module = modules_.find(std::string(module));
  if (by_module == modules_.end()) return nullptr;
  const auto by_nid = by_module->second.find(nid);
  return by_nid == by_module->second.end() ? nullptr : &by_nid->second;
}

std::size_t HleTable::size() const {
  std::size_t count = 0;
  for (const auto& [module, nids] : modules_) count += nids.size();
  return count;
}

void register_hle(Runtime& runtime, std::string module, u32 nid, HleHandler handler) {
  runtime.hle_table.set(module, nid, std::move(handler));
}

std::string hle_histogram_key(std::string_view module, u32 nid) {
  return std::string(module) + ":" + format_hex32(nid);
}

void call_hle(Runtime& runtime, u32 slot, std::string_view module, u32 nid, AllegrexContext& ctx) {
  // Counted before the lookup, so imports without a handler show up in the histogram too.
  if (runtime.hle_histogram_on) ++runtime.hle_histogram[hle_histogram_key(module, nid)];
  // A filled cache entry is used without comparing module and nid, so a slot number must stand for
  // one import. Failed lookups are not cached, which lets a handler registered later be found on
  // the next call.
  HleSlot* entry = slot < runtime.hle_slot_cache.size() ? runtime.hle_slot_cache[slot] : nullptr;
  if (entry == nullptr) {
    entry = runtime.hle_table.find(module, nid);
    if (entry == nullptr) {
      const auto name = runtime.nid_names.nid_name(module, nid);
      runtime.record_error("Missing HLE import " + std::string(module) +
                           "::" + (name ? *name : format_hex32(nid)));
      return;
    }
    if (slot >= runtime.hle_slot_cache.size()) runtime.hle_slot_cache.resize(slot + 1, nullptr);
    runtime.hle_slot_cache[slot] = entry;
  }
  runtime.hle_table.run(*entry, runtime, ctx);
}

std::vector<std::pair<std::string, u64>> hle_histogram_rows(const Runtime& runtime) {
  std::vector<std::pair<std::string, u64>> rows(runtime.hle_histogram.begin(),
                                                runtime.hle_histogram.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first < b.first;
  });
  return rows;
}

void print_hle_histogram(Runtime& runtime, u64 limit) {
  if (!runtime.hle_histogram_on) return;
  const auto rows = hle_histogram_rows(runtime);
  u64 calls = 0;
  for (const auto& row : rows) calls += row.second;
  std::fprintf(stderr, "[hle-histogram] unique=%zu calls=%llu\n", rows.size(),
               static_cast<unsigned long long>(calls));
  const std::size_t shown = static_cast<std::size_t>(std::min<u64>(rows.size(), limit));
  for (std::size_t i = 0; i < shown; ++i) {
    const std::string& key = rows[i].first;
    // Splits at the last colon, since the number follows it even if the module name contains one.
    const std::size_t colon = key.rfind(':');
    const std::string module = key.substr(0, colon);
    const u32 nid = static_cast<u32>(std::stoul(key.substr(colon + 1), nullptr, 16));
    const auto name = runtime.nid_names.nid_name(module, nid);
    std::fprintf(stderr, "[hle-histogram] %s count=%llu name=%s\n", key.c_str(),
                 static_cast<unsigned long long>(rows[i].second),
                 name ? name->c_str() : "unknown");
  }
}

}  // namespace kelprun
