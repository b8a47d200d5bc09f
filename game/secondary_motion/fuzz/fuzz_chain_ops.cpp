// The recompiled secondary motion driven by fuzzed bytes as the scripts would drive it: the
// system's start, frame and end, owners, switches, the scripts' chain and joint writes, chain
// definitions, updates, simulation and collision, look-at controllers, the bone-follow, the
// driver and the record lists, on two owner fixtures' fighters and the engine fixture's, with
// the fighters' state changing between frames. A finding: a stopped guest run (a memory
// error or the dispatch cap), a failed heap check, or blocks, heap or pool nodes not given
// back after the system's end.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "chain_guest.h"

using chain_test::ChainGuest;
using chain_test::u32;
namespace symbols = chain_test::symbols;

namespace {

constexpr u32 kFighterBytes = 11712, kModelBytes = 832, kChainBytes = 104, kJointBytes = 192;
constexpr u32 kAction = 1512, kStatus0 = 528, kHitStop = 10948, kLookAtSlots = 11024, kMotion = 92;
constexpr u32 kChainOwnerWord = 356, kOptions = 36;
constexpr u32 kRecords = ChainGuest::kArgC;
constexpr u32 kRecordBytes = 0x400;

// The bytes as a stream of operations and their arguments (0 past the end).
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  u32 next() { return at_ < size_ ? data_[at_++] : 0u; }
  u32 word() { return next() | next() << 8 | next() << 16 | next() << 24; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

u32 fighter(u32 which) {
  return which % 3 == 2 ? symbols::sym_engine_fighter : symbols::sym_fixture_fighters + kFighterBytes * (which % 3);
}
u32 model(u32 which) {
  return which % 3 == 2 ? symbols::sym_engine_instance : symbols::sym_fixture_instances + kModelBytes * (which % 3);
}

// A script's write to a chain or joint field, inside the chain's joints as the commands check.
void script_write(ChainGuest& g, Bytes& in) {
  const u32 f = in.next(), k = in.next() % 16, what = in.next() % 3, value = in.word();
  const u32 slot = g.word(fighter(f)) % 12;
  const u32 chain = symbols::sym_ChainBlock + (16 * slot + k) * kChainBytes;
  if (what == 0) {
    g.set_word(chain + 20 + 4 * (in.next() % 8), value);
    return;
  }
  const u32 joints = g.word(chain + 8), count = g.word(chain + 4), j = in.next();
  if (joints == 0 || j >= count) return;
  if (what == 1) g.set_word(joints + kJointBytes * j + 100, value);
  else g.set_word(joints + kJointBytes * j, g.word(joints + kJointBytes * j) ^ (value & 0x3F));
}

void step(ChainGuest& g, Bytes& in) {
  const u32 op = in.next() % 20, a = in.next(), b = in.next();
  switch (op) {
    case 0:
      // A new battle scene: the fighters come afresh (their look-at slots empty).
      g.call(symbols::sym_engine_release_chains, {});
      g.call(symbols::sym_ChainSystemInit, {});
      for (u32 k = 0; k < 4; ++k) g.set_word(symbols::sym_engine_fighter + kLookAtSlots + 4 * k, 0);
      break;
    case 1:
      g.set_word(symbols::sym_GameBattle + kOptions, a & 1);
      g.set_word(symbols::sym_GameBattle, (b & 1) << 31);
      g.call(symbols::sym_ChainUpdateAll, {});
      break;
    case 2: g.call(symbols::sym_ChainSystemTerm, {}); break;
    case 3: g.call(symbols::sym_ChainOwnerCreate, {fighter(a % 2)}); break;  // the engine's owner is its own
    case 4: g.call(symbols::sym_ChainOwnerDestroy, {g.word(model(a) + kChainOwnerWord)}); break;
    case 5: g.call(b & 1 ? symbols::sym_ChainOn : symbols::sym_ChainOff, {fighter(a), static_cast<u32>(static_cast<int8_t>(in.next()))}); break;
    case 6: g.call(b & 1 ? symbols::sym_ChainAllOn : symbols::sym_ChainAllOff, {fighter(a)}); break;
    case 7: g.call(symbols::sym_ChainOwnerRefresh, {fighter(a)}); break;
    case 8: script_write(g, in); break;
    case 9:
      g.call(symbols::sym_system_lookat_create,
             {static_cast<u32>(static_cast<int8_t>(a)) % 6 - 1, b % 3, in.next() % 14, in.next() % 14, in.next(), in.word()});
      break;
    case 10: {
      const u32 ctl = g.word(symbols::sym_engine_fighter + kLookAtSlots + 4 * (a % 4));
      const u32 what = b % 4;
      if (what == 0) g.call(symbols::sym_LookAtCtlDestroy, {ctl});
      else if (what == 1) g.call(symbols::sym_LookAtCtlFreeNodes, {ctl});
      else if (what == 2) g.call(symbols::sym_LookAtCtlForget, {symbols::sym_engine_fighter, a % 6});
      else g.call(symbols::sym_LookAtCtlSetOrder, {symbols::sym_engine_fighter, a % 6, in.next()});
      break;
    }
    case 11: {
      const u32 what = b % 3;
      if (what == 0) g.call(symbols::sym_BoneFollowCreate, {model(a)});
      else if (what == 1) g.call(symbols::sym_BoneFollowUpdate, {model(a), fighter(a), g.word(model(a) + kChainOwnerWord)});
      else g.call(symbols::sym_BoneFollowDestroy, {model(a)});
      break;
    }
    case 12:
      g.call(symbols::sym_system_driver_range, {in.word(), in.word()});
      g.call(symbols::sym_system_enter_fighter, {a});
      g.call(symbols::sym_JointDriverStep, {});
      break;
    case 13:
      g.call(symbols::sym_engine_define, {a % 16, b % 10, in.next() % 14, in.word() & 0x7FFFF, in.next() & 1});
      break;
    case 14: g.call(symbols::sym_engine_update, {a % 16, b % 40}); break;
    case 15: g.call(symbols::sym_engine_simulate, {a % 16, b % 40}); break;
    case 16: {
      const u32 chain = symbols::sym_ChainBlock + (a % 16) * kChainBytes;
      const u32 count = g.word(chain + 4);
      if (g.word(chain + 8) != 0 && count != 0) g.call(symbols::sym_engine_collide, {a % 16, b % count, in.next() & 1});
      break;
    }
    case 17: {
      const u32 bytes = in.next() * 4 % kRecordBytes;
      for (u32 i = 0; i < bytes; i += 4) g.set_word(kRecords + i, in.word());
      // (Clearing forgets the items on purpose, so the counts could not come back.)
      if (b & 1) g.call(symbols::sym_ChainRecordListBuild, {a, kRecords, bytes});
      else g.call(symbols::sym_ChainRecordListFree, {});
      break;
    }
    case 18: {
      // The fighter's state between frames: its action, status words, hit-stop and motion.
      const u32 f = fighter(a);
      const u32 field = b % 4;
      if (field == 0) g.set_word(f + kAction, in.next() * 2 % 520);
      else if (field == 1) g.set_word(f + kStatus0 + 4 * (in.next() % 10), in.word());
      else if (field == 2) g.set_word(f + kHitStop, in.next() & 1);
      else g.set_word(f + kMotion, in.next() & 1);
      g.call(symbols::sym_chain_set_action_words, {g.word(f), in.word(), in.next()});
      break;
    }
    default: g.call(symbols::sym_engine_pose, {}); break;
  }
}

void run(ChainGuest& g, const uint8_t* data, std::size_t size) {
  g.call(symbols::sym_engine_setup, {12});
  g.call(symbols::sym_owner_setup, {});
  g.call(symbols::sym_ChainSystemInit, {});
  Bytes in(data, size);
  for (int ops = 0; in.more() && ops < 256; ++ops) step(g, in);
  g.call(symbols::sym_engine_release_chains, {});
  g.call(symbols::sym_ChainSystemTerm, {});
  for (u32 m = 0; m < 3; ++m) g.call(symbols::sym_BoneFollowDestroy, {model(m)});
  g.call(symbols::sym_ChainRecordListFree, {});
  g.call(symbols::sym_chain_heap_check, {});
  if (g.call(symbols::sym_SysVramLiveBlocks, {}) != 0) std::abort();
  if (g.call(symbols::sym_heap_used_blocks, {}) != 0) std::abort();
  if (g.call(symbols::sym_owner_nodes_in_use, {}) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static ChainGuest guest;
  if (size > 4096) return 0;
  try {
    run(guest, data, size);
  } catch (const std::exception& stopped) {
    std::fprintf(stderr, "%s\n", stopped.what());
    std::abort();
  }
  return 0;
}
