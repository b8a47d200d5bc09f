// The register flow of a part: which locals each place writes back and which a call reloads,
// on small graphs built the way the part writer builds them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "register_flow.h"

namespace kelprun::generator {
namespace {

RegisterSet regs(std::initializer_list<u32> bits) {
  RegisterSet set;
  for (const u32 bit : bits) set.set(bit);
  return set;
}

RegisterEffects reads(std::initializer_list<u32> bits) { return {regs(bits), {}}; }
RegisterEffects writes(std::initializer_list<u32> bits) { return {{}, regs(bits)}; }

// For these registers the bit number in a RegisterSet is the MIPS register number.
constexpr u32 v0 = 2, a0 = 4, t0 = 8, s0 = 16, ra = 31;

struct Sites {
  u32 first = 0;   // the site the case checks first
  // Left at 0 by a case with a single site. That is the number of its only site, so such a case
  // repeats first_written as second_written.
  u32 second = 0;  // and second
};

struct Case {
  const char* what;
  std::function<Sites(RegisterFlow&)> build;
  RegisterSet first_written;   // written back at the first site
  // Empty where the first site is a way out, since nothing in the part runs after it.
  RegisterSet first_after;     // reloaded after it (a call) or kept past it (a store)
  RegisterSet second_written;
  RegisterSet loaded;          // loaded on entry
};

const Case kCases[] = {
    {"a written register is written back, a read one only loaded",
     [](RegisterFlow& f) {
       f.operation({regs({a0}), regs({v0})});
       return Sites{f.leave(), 0};
     },
     regs({v0}), {}, regs({v0}), regs({a0})},
    {"written on one arm of a branch: written back after the join",
     [](RegisterFlow& f) {
       f.operation(reads({a0}));
       const RegisterFlow::Paths skip = f.open();
       // Only this arm sets v0, yet the write-back after the join runs for both, so v0 has to be
       // loaded on entry or the skipping arm would store a local that never got its value.
       f.operation(writes({v0}));
       f.add_open(skip);
       return Sites{f.leave(), 0};
     },
     regs({v0}), {}, regs({v0}), regs({a0, v0})},
    {"a call writes back what changed and reloads only what is read after it",
     [](RegisterFlow& f) {
       // The call's write-back leaves a0 and ra clean, so the way out stores v0 alone. s0 is
       // reloaded because the callee may have changed it in the context.
       f.operation({regs({s0}), regs({a0, ra})});
       const u32 call = f.call();
       f.operation({regs({s0}), regs({v0})});
       return Sites{call, f.leave()};
     },
     regs({a0, ra}), regs({s0}), regs({v0}), regs({s0})},
    {"a register written after a call before any read is not reloaded",
     [](RegisterFlow& f) {
       f.operation(writes({a0}));
       const u32 call = f.call();
       f.operation(writes({a0}));
       return Sites{call, f.leave()};
     },
     regs({a0}), {}, regs({a0}), {}},
    {"dirty on one arm, a call on the other: the call reloads it for the write-back",
     [](RegisterFlow& f) {
       f.operation(writes({t0}));
       const RegisterFlow::Paths other = f.open();
       const u32 call = f.call();
       // The write-back after the join stores t0 whichever arm ran. Without a reload, the call's
       // arm would put its old local over whatever the callee left in the context.
       f.add_open(other);
       return Sites{call, f.leave()};
     },
     regs({t0}), regs({t0}), regs({t0}), {}},
    {"a loop reads and writes its counter",
     [](RegisterFlow& f) {
       const RegisterFlow::Node loop = f.label(0x100);
       f.enter(loop);
       f.operation({regs({a0}), regs({a0})});
       const RegisterFlow::Paths out = f.open();
       f.go_to(loop);
       f.set_open(out);
       return Sites{f.leave(), 0};
     },
     regs({a0}), {}, regs({a0}), regs({a0})},
    {"a jump through a register stores first, so the entries start clean",
     [](RegisterFlow& f) {
       const RegisterFlow::Node entry = f.label(0x200);
       // An edge from the start stands for a case of the dispatch switch; the empty open set keeps
       // other code from falling into the entry.
       f.edge(f.start(), entry);
       f.set_open({});
       f.enter(entry);
       f.operation({regs({ra}), regs({v0})});
       const u32 store = f.store();
       // Going back to the start makes the entry reachable again after the store. v0 is clean by
       // then, so the later way out writes t0 alone, while ra must survive the store because the
       // entry reads it.
       f.go_to(f.start());
       f.set_open({entry});
       f.operation(writes({t0}));
       return Sites{store, f.leave()};
     },
     regs({v0}), regs({ra}), regs({t0}), regs({ra})},
    {"a register kept past a store is not loaded again",
     [](RegisterFlow& f) {
       f.operation(writes({s0}));
       const u32 store = f.store();
       // A store runs no other guest code, so the local is still good here, and s0 is already
       // clean at the way out.
       f.operation(reads({s0}));
       f.operation(writes({v0}));
       return Sites{store, f.leave()};
     },
     regs({s0}), regs({s0}), regs({v0}), {}},
    {"a way out to code that writes a register before it reads it leaves that register out",
     [](RegisterFlow& f) {
       f.operation({regs({a0}), regs({v0, t0})});
       // v0 is changed and needed, so it is stored; t0 is changed but not needed, and a0 is needed
       // but unchanged.
       return Sites{f.leave_to(regs({v0, a0})), 0};
     },
     regs({v0}), {}, regs({v0}), regs({a0})},
    {"dirty on one arm, a call on the other, dead where the way out leads: no reload for it",
     [](RegisterFlow& f) {
       f.operation(writes({t0}));
       const RegisterFlow::Paths other = f.open();
       // The call still stores t0, as the callee may read it. Nothing after the call does, and v0
       // was never written, so the way out stores nothing.
       const u32 call = f.call();
       f.add_open(other);
       return Sites{call, f.leave_to(regs({v0}))};
     },
     regs({t0}), {}, {}, {}},
};

TEST(RegisterFlow, WritesBackAndReloadsOnlyWhatIsNeeded) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RegisterFlow flow;
    const Sites sites = c.build(flow);
    // The sets depend on the code after a site as well as before it, so the whole graph must be
    // built first.
    flow.solve();
    EXPECT_EQ(flow.written_back(sites.first), c.first_written);
    EXPECT_EQ(flow.reloaded(sites.first), c.first_after);
    EXPECT_EQ(flow.written_back(sites.second), c.second_written);
    EXPECT_EQ(flow.live_at_start(), c.loaded);
  }
}

// What the code from a label needs of the context: what it reads first, and at a call, a
// jump through a register or a way out to unknown code every register it has not written.
struct NeedsCase {
  const char* what;
  std::function<void(RegisterFlow&)> build;  // builds the code from label 0x100 on
  RegisterSet needed;
};

RegisterSet all_but(std::initializer_list<u32> bits) { return ~regs(bits); }

const NeedsCase kNeedsCases[] = {
    {"written before a way out that needs it: nothing",
     [](RegisterFlow& f) {
       f.operation(writes({v0}));
       f.leave_to(regs({v0}));
     },
     {}},
    {"read first, then overwritten",
     [](RegisterFlow& f) {
       f.operation({regs({a0}), regs({a0, v0})});
       // s0 is needed although no operation names it: the needs of a way out pass back through
       // code that does not write them.
       f.leave_to(regs({a0, v0, s0}));
     },
     regs({a0, s0})},
    {"a call needs every register not yet written",
     [](RegisterFlow& f) {
       // a0 is read before it is written, so its write does not take it out of the result as the
       // write of ra does.
       f.operation({regs({a0}), regs({a0, ra})});
       f.call();
       f.leave_to({});
     },
     all_but({ra})},
    {"a jump through a register needs every register",
     [](RegisterFlow& f) {
       f.operation(writes({t0}));
       f.store();
       f.go_to(f.start());
     },
     all_but({t0})},
    {"a way out to unknown code needs every register",
     [](RegisterFlow& f) {
       f.operation(writes({v0}));
       f.leave();
     },
     all_but({v0})},
    {"written on one arm only: needed from the other",
     [](RegisterFlow& f) {
       f.operation(reads({a0}));
       const RegisterFlow::Paths skip = f.open();
       f.operation(writes({v0}));
       f.add_open(skip);
       f.leave_to(regs({v0}));
     },
     regs({a0, v0})},
    {"a loop that writes its register before the test reads it",
     [](RegisterFlow& f) {
       const RegisterFlow::Node loop = f.label(0x104);
       f.enter(loop);
       // Each round sets t0 before the second operation reads it, so only a0 has to come from
       // outside.
       f.operation({regs({a0}), regs({t0})});
       f.operation({regs({t0}), regs({a0})});
       const RegisterFlow::Paths out = f.open();
       f.go_to(loop);
       f.set_open(out);
       f.leave_to(regs({a0}));
     },
     regs({a0})},
    {"a branch's delay slot writes the register both arms need",
     [](RegisterFlow& f) {
       f.operation(reads({a0}));   // the branch's condition
       // The slot runs before the paths split, so its write covers both arms; s0 stays needed
       // though one arm alone asks for it.
       f.operation(writes({v0}));  // its delay slot
       const RegisterFlow::Paths not_taken = f.open();
       f.leave_to(regs({v0, s0}));
       f.set_open(not_taken);
       f.leave_to(regs({v0}));
     },
     regs({a0, s0})},
};

TEST(RegisterFlow, FindsWhatTheCodeAtALabelNeedsOfTheContext) {
  for (const NeedsCase& c : kNeedsCases) {
    SCOPED_TRACE(c.what);
    RegisterFlow flow;
    flow.enter(flow.label(0x100));
    c.build(flow);
    flow.solve();
    EXPECT_EQ(flow.label_needs().at(0x100), c.needed);
  }
}

}  // namespace
}  // namespace kelprun::generator
