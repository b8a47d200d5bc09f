#pragma once
#include <cstring>
#include <span>
#include <vector>

#include "fighters_guest.h"
#include "shared/fighter_object.h"

// The action fixture's fighter: fighter 0 of the guest's pair, its package the guest block
// the words are written to (the data base `lead` bytes into it), copied whole in and out.
namespace fighters_test {

constexpr u32 kTable = 72;  // the action table's words at the data base; programs follow

class ActionGuest {
 public:
  static constexpr u32 kLead = 16;

  // The package's words from its data base; the script flag word.
  void setup(const std::vector<u32>& words, u32 flags = 0) {
    const u32 bytes = static_cast<u32>(4 * words.size());
    fighter_ = g_.call(symbols::sym_act_setup, {kLead + bytes, kLead, flags});
    base_ = symbols::sym_act_package + kLead;
    g_.guest().runtime().memory.copy_in(base_, {reinterpret_cast<const kelprun::u8*>(words.data()), bytes});
  }
  u32 fighter() const { return fighter_; }
  u32 partner() const { return fighter_ + sizeof(FighterObject); }
  u32 base() const { return base_; }

  FighterObject read(u32 at = 0) {
    FighterObject f;
    g_.guest().runtime().memory.copy_out(at != 0 ? at : fighter_, {reinterpret_cast<kelprun::u8*>(&f), sizeof f});
    return f;
  }
  void write(const FighterObject& f, u32 at = 0) {
    g_.guest().runtime().memory.copy_in(at != 0 ? at : fighter_, {reinterpret_cast<const kelprun::u8*>(&f), sizeof f});
  }
  ActionConditionBlock block() {
    ActionConditionBlock b;
    g_.guest().runtime().memory.copy_out(symbols::sym_ActionConditions, {reinterpret_cast<kelprun::u8*>(&b), sizeof b});
    return b;
  }
  u32 call(u32 function, std::initializer_list<u32> args) { return g_.call(function, args); }
  FightersGuest& guest() { return g_; }

 private:
  FightersGuest g_;
  u32 fighter_ = 0, base_ = 0;
};

}  // namespace fighters_test
