#include "register_flow.h"

#include <deque>

namespace kelprun::generator {

RegisterFlow::RegisterFlow() {
  add(Kind::operation, {});
  open_ = {start()};
}

RegisterFlow::Node RegisterFlow::add(Kind kind, const RegisterEffects& effects) {
  Item item;
  item.kind = kind;
  item.effects = effects;
  items_.push_back(std::move(item));
  return static_cast<Node>(items_.size() - 1);
}

void RegisterFlow::edge(Node from, Node to) {
  items_[from].successors.push_back(to);
  items_[to].predecessors.push_back(from);
}

RegisterFlow::Node RegisterFlow::point() { return add(Kind::operation, {}); }

RegisterFlow::Node RegisterFlow::label(u32 address) {
  const auto it = labels_.find(address);
  if (it != labels_.end()) return it->second;
  const Node node = point();
  labels_.emplace(address, node);
  return node;
}

void RegisterFlow::enter(Node node) {
  for (const Node from : open_) edge(from, node);
  open_ = {node};
}

void RegisterFlow::go_to(Node node) {
  for (const Node from : open_) edge(from, node);
  open_.clear();
}

void RegisterFlow::operation(const RegisterEffects& effects) {
  if (effects.uses.none() && effects.defs.none()) return;
  enter(add(Kind::operation, effects));
}

u32 RegisterFlow::site(Kind kind, const RegisterSet& needed) {
  const Node node = add(kind, {});
  items_[node].needed = needed;
  if (kind == Kind::leave) {
    go_to(node);
  } else {
    enter(node);
  }
  sites_.push_back(node);
  return static_cast<u32>(sites_.size() - 1);
}

u32 RegisterFlow::leave_to(const RegisterSet& needed) { return site(Kind::leave, needed); }

namespace {

// A round-robin worklist over the graph in one direction: `transfer` gives a node's set from
// the union of its neighbours' (predecessors going forward, successors going backward) and
// the node; the neighbours on the other side are queued again when it changes.
template <typename Items, typename Transfer>
std::vector<RegisterSet> solve_sets(const Items& items, bool forward, Transfer transfer,
                                    std::vector<RegisterSet>* joined = nullptr) {
  const std::size_t count = items.size();
  std::vector<RegisterSet> result(count);
  if (joined != nullptr) joined->assign(count, RegisterSet());
  std::deque<u32> work;
  std::vector<bool> queued(count, true);
  for (std::size_t i = 0; i < count; ++i) work.push_back(static_cast<u32>(forward ? i : count - 1 - i));
  while (!work.empty()) {
    const u32 n = work.front();
    work.pop_front();
    queued[n] = false;
    const auto& item = items[n];
    RegisterSet in;
    for (const u32 m : forward ? item.predecessors : item.successors) in |= result[m];
    if (joined != nullptr) (*joined)[n] = in;
    const RegisterSet out = transfer(n, in);
    if (out == result[n]) continue;
    result[n] = out;
    for (const u32 m : forward ? item.successors : item.predecessors) {
      if (!queued[m]) {
        queued[m] = true;
        work.push_back(m);
      }
    }
  }
  return result;
}

}  // namespace

void RegisterFlow::solve() {
  solve_dirty();
  solve_live();
  solve_context_needed();
}

// Forward: the locals that may differ from the context. Nothing does on entry; a call or a
// store writes every such local back.
void RegisterFlow::solve_dirty() {
  solve_sets(
      items_, true,
      [&](Node n, const RegisterSet& in) {
        const Item& item = items_[n];
        const bool stores = item.kind == Kind::call || item.kind == Kind::store;
        return stores ? RegisterSet() : (in | item.effects.defs);
      },
      &dirty_in_);
}

// Backward: the locals whose value the code may still need, to read it or to write it
// back. A way out and a call need exactly the locals they write back (a call's reload
// gives every local anew); a store needs those and what the code after it needs.
void RegisterFlow::solve_live() {
  live_in_ = solve_sets(
      items_, false,
      [&](Node n, const RegisterSet& out) {
        const Item& item = items_[n];
        switch (item.kind) {
          case Kind::operation: return item.effects.uses | (out & ~item.effects.defs);
          case Kind::leave: return dirty_in_[n] & item.needed;
          case Kind::call: return dirty_in_[n];
          case Kind::store: return dirty_in_[n] | out;
        }
        return out;
      },
      &live_out_);
}

// Backward: what the code needs of the context, whatever the locals hold.
void RegisterFlow::solve_context_needed() {
  context_in_ = solve_sets(items_, false, [&](Node n, const RegisterSet& out) {
    const Item& item = items_[n];
    switch (item.kind) {
      case Kind::operation: return item.effects.uses | (out & ~item.effects.defs);
      case Kind::leave: return item.needed;
      case Kind::call:
      case Kind::store: return all_registers();
    }
    return out;
  });
}

RegisterSet RegisterFlow::written_back(u32 site) const {
  const Node node = sites_[site];
  return dirty_in_[node] & items_[node].needed;
}
std::map<u32, RegisterSet> RegisterFlow::label_needs() const {
  std::map<u32, RegisterSet> needs;
  for (const auto& [address, node] : labels_) needs.emplace(address, context_in_[node]);
  return needs;
}

RegisterSet RegisterFlow::reloaded(u32 site) const { return live_out_[sites_[site]]; }
RegisterSet RegisterFlow::live_at_start() const { return live_in_[start()]; }

}  // namespace kelprun::generator
