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

u32 RegisterFlow::site(Kind kind) {
  const Node node = add(kind, {});
  if (kind == Kind::leave) {
    go_to(node);
  } else {
    enter(node);
  }
  sites_.push_back(node);
  return static_cast<u32>(sites_.size() - 1);
}

void RegisterFlow::solve() {
  const std::size_t count = items_.size();
  // Forward: the locals that may differ from the context. Nothing does on entry; a call
  // writes every such local back.
  dirty_in_.assign(count, RegisterSet());
  std::vector<RegisterSet> dirty_out(count);
  std::deque<Node> work;
  std::vector<bool> queued(count, true);
  for (Node n = 0; n < count; ++n) work.push_back(n);
  while (!work.empty()) {
    const Node n = work.front();
    work.pop_front();
    queued[n] = false;
    const Item& item = items_[n];
    RegisterSet in;
    for (const Node p : item.predecessors) in |= dirty_out[p];
    dirty_in_[n] = in;
    const bool stores = item.kind == Kind::call || item.kind == Kind::store;
    const RegisterSet out = stores ? RegisterSet() : (in | item.effects.defs);
    if (out == dirty_out[n]) continue;
    dirty_out[n] = out;
    for (const Node s : item.successors) {
      if (!queued[s]) {
        queued[s] = true;
        work.push_back(s);
      }
    }
  }
  // Backward: the locals whose value the code may still need, to read it or to write it
  // back. A way out and a call need exactly the locals they write back (a call's reload
  // gives every local anew); a store needs those and what the code after it needs.
  live_in_.assign(count, RegisterSet());
  live_out_.assign(count, RegisterSet());
  std::deque<Node> back;
  for (Node n = count; n-- > 0;) back.push_back(n);
  queued.assign(count, true);
  while (!back.empty()) {
    const Node n = back.front();
    back.pop_front();
    queued[n] = false;
    const Item& item = items_[n];
    RegisterSet out;
    for (const Node s : item.successors) out |= live_in_[s];
    live_out_[n] = out;
    RegisterSet in;
    switch (item.kind) {
      case Kind::operation: in = item.effects.uses | (out & ~item.effects.defs); break;
      case Kind::leave:
      case Kind::call: in = dirty_in_[n]; break;
      case Kind::store: in = dirty_in_[n] | out; break;
    }
    if (in == live_in_[n]) continue;
    live_in_[n] = in;
    for (const Node p : item.predecessors) {
      if (!queued[p]) {
        queued[p] = true;
        back.push_back(p);
      }
    }
  }
}

RegisterSet RegisterFlow::written_back(u32 site) const { return dirty_in_[sites_[site]]; }
RegisterSet RegisterFlow::reloaded(u32 site) const { return live_out_[sites_[site]]; }
RegisterSet RegisterFlow::live_at_start() const { return live_in_[start()]; }

}  // namespace kelprun::generator
