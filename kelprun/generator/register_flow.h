#pragma once
#include <map>
#include <vector>

#include "register_effects.h"

namespace kelprun::generator {

// The control flow of one part of a unit body, as far as its register locals care: which
// locals each place writes back to the context and which it reloads. A local is written
// back only where it may differ from the context (written since the last write-back), and
// reloaded after a call only when the code after it may read it, or write it back unchanged,
// before writing it. Calls and every way out of the part are the places where the locals
// meet the context; a jump through a register may reach every entry of the part, so it
// stores the locals first and the entries start with none that differ.
//
// A way out may name what the code it leads to needs of the context (a continuation in
// another part of the unit: what that part reads there before writing it); the locals that
// code does not need are not written back. What the locals mean to the context is solved as
// liveness too: a way out to unknown code, a call and a store need every register.
//
// The writer builds the graph as it writes the code, in the code's order: operations extend
// the open paths, a goto or a way out closes them, and a branch saves the open paths to
// reopen them after its taken arm.
class RegisterFlow {
 public:
  using Node = u32;
  using Paths = std::vector<Node>;

  RegisterFlow();

  Node start() const { return 0; }
  // A point that paths may reach later by go_to (the redispatch after a jump through a register).
  Node point();
  Node label(u32 address);  // the point of a label, made on first use

  void operation(const RegisterEffects& effects);
  // The open paths leave the part: a write-back site. They are closed afterwards.
  u32 leave() { return leave_to(all_registers()); }
  // A way out to code that needs only `needed` of the context.
  u32 leave_to(const RegisterSet& needed);
  // A call out of the part on the open paths: a write-back before, a reload after.
  u32 call() { return site(Kind::call); }
  // A write-back on the open paths, after which the locals go on unchanged.
  u32 store() { return site(Kind::store); }
  void go_to(Node node);   // the open paths continue at node and are closed
  void enter(Node node);   // the open paths fall into node, which is then the open path
  void edge(Node from, Node to);

  const Paths& open() const { return open_; }
  void set_open(Paths paths) { open_ = std::move(paths); }
  void add_open(const Paths& paths) { open_.insert(open_.end(), paths.begin(), paths.end()); }

  // Solves the flow; the queries below are valid afterwards.
  void solve();
  RegisterSet written_back(u32 site) const;  // at a leave, a store or before a call
  RegisterSet reloaded(u32 site) const;      // after a call (past a store: what stays needed)
  RegisterSet live_at_start() const;         // the locals to load from the context on entry
  // What the code from node on needs of the context: the registers it reads, or writes back
  // or passes to a call or a way out, before it writes them.
  RegisterSet context_needed(Node node) const { return context_in_[node]; }
  // The same at every label, by address.
  std::map<u32, RegisterSet> label_needs() const;

  static RegisterSet all_registers() { return RegisterSet().set(); }

 private:
  enum class Kind { operation, leave, call, store };
  struct Item {
    Kind kind = Kind::operation;
    RegisterEffects effects;
    RegisterSet needed = all_registers();  // at a way out: what the code after it needs
    std::vector<Node> successors;
    std::vector<Node> predecessors;
  };
  Node add(Kind kind, const RegisterEffects& effects);
  u32 site(Kind kind, const RegisterSet& needed = all_registers());
  void solve_dirty();
  void solve_live();
  void solve_context_needed();

  std::vector<Item> items_;
  std::vector<Node> sites_;  // site number -> its node
  std::map<u32, Node> labels_;
  Paths open_;
  std::vector<RegisterSet> dirty_in_;  // may differ from the context on entry to a node
  std::vector<RegisterSet> live_in_;
  std::vector<RegisterSet> live_out_;
  std::vector<RegisterSet> context_in_;
};

}  // namespace kelprun::generator
