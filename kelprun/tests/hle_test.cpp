/*
 * Exercises how guest imports reach C++ handlers through call_hle. The tests register handlers by
 * module name and NID in a Runtime, then call them through a numbered slot; the first successful
 * call through a slot looks the handler up, and later ones go through hle_slot_cache. Much of the
 * code deals with handler lifetime, because a handler can be re-registered while it, or a handler
 * that called it, is still running. The last tests cover the call histogram, switched on by an
 * environment variable that is set before the Runtime is built.
 */
#include "kelprun/hle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kelprun/dispatch.h"
#include "kelprun/error.h"
#include "kelprun/runtime.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

// Dispatch state and the histogram variable outlive a single Runtime, so both are cleared between
// tests. Without the unsetenv, a test that turns the histogram on would change the ones that run
// after it in the same process.
class HleTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_dispatch_state(); }
  void TearDown() override {
    reset_dispatch_state();
    unsetenv("KELPRUN_HLE_HISTOGRAM");
  }
};

TEST_F(HleTest, MissingHandlerStopsTheRun) {
  // The message shows the import's name if the table knows the module and NID, and the NID as
  // eight hex digits otherwise. The lookup is case-sensitive: "scectrl" with the NID of
  // sceCtrlSetSamplingMode falls back to 0x1F4011E6.
  struct Case {
    bool register_module;
    const char* module;
    u32 nid;
    const char* expected;
  } cases[] = {
      {false, "sceCtrl", 0x1F4011E6, "Missing HLE import sceCtrl::sceCtrlSetSamplingMode"},
      {true, "sceCtrl", 0x1F4011E6, "Missing HLE import sceCtrl::sceCtrlSetSamplingMode"},
      {true, "sceCtrl", 0x12345678, "Missing HLE import sceCtrl::0x12345678"},
      {false, "scectrl", 0x1F4011E6, "Missing HLE import scectrl::0x1F4011E6"},
  };
  for (const Case& c : cases) {
    // A miss stops the run, so each case needs its own Runtime.
    Runtime rt(k32MiB);
    // The handler sits under another NID of the same module, so a match on the module name alone
    // would wrongly find it.
    if (c.register_module) register_hle(rt, "sceCtrl", 0x6A2774F3, [](Runtime&, AllegrexContext&) {});
    // A marker value: a miss that wrote a result into v0 would overwrite the 77.
    rt.context.v0() = 77;
    call_hle(rt, 3, c.module, c.nid, rt.context);
    EXPECT_TRUE(rt.stopped());
    EXPECT_EQ(rt.error_text(), c.expected);
    EXPECT_EQ(rt.context.v0(), 77u);  // context untouched
    // A miss must leave the slot empty; a cached failure would hide a handler registered later.
    EXPECT_EQ(rt.hle_slot_cache[3], nullptr);
  }
}

TEST_F(HleTest, HandlerReadsArgumentsAndWritesResult) {
  Runtime rt(k32MiB);
  register_hle(rt, "Mod", 1, [](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = ctx.arg(0) + ctx.arg(1) + ctx.arg(2) + ctx.arg(3) + ctx.arg(4) + ctx.arg(5);
  });
  // Arguments 0 to 5 are consecutive register words starting at kA0. They get 1 to 6, so the
  // handler's sum is 21, and a skipped or repeated argument would change it.
  for (u32 i = 0; i < 6; ++i) rt.context.words[AllegrexContext::kA0 + i] = i + 1;
  call_hle(rt, 0, "Mod", 1, rt.context);
  EXPECT_EQ(rt.context.v0(), 21u);
  EXPECT_FALSE(rt.stopped());
}

TEST_F(HleTest, CacheGrowsToTheSlotAndSkipsTheLookupAfterwards) {
  Runtime rt(k32MiB);
  int calls = 0;
  register_hle(rt, "Mod", 1, [&](Runtime&, AllegrexContext&) { ++calls; });
  EXPECT_EQ(rt.hle_slot_cache.size(), 256u);
  // Slot 300 lies past the initial 256 entries, so the cache grows to 301, just enough to index
  // it.
  call_hle(rt, 300, "Mod", 1, rt.context);
  EXPECT_EQ(rt.hle_slot_cache.size(), 301u);
  // Once cached, the slot is not checked against module and NID again.
  call_hle(rt, 300, "Other", 99, rt.context);
  EXPECT_EQ(calls, 2);
}

TEST_F(HleTest, ReRegistrationReachesTheCachedSlot) {
  Runtime rt(k32MiB);
  register_hle(rt, "Mod", 1, [](Runtime&, AllegrexContext& ctx) { ctx.v0() = 1; });
  call_hle(rt, 5, "Mod", 1, rt.context);
  // Slot 5 already holds the first handler and is not looked up by name again, so the new
  // registration has to show through the cached entry. A stale entry would give 1.
  register_hle(rt, "Mod", 1, [](Runtime&, AllegrexContext& ctx) { ctx.v0() = 2; });
  call_hle(rt, 5, "Mod", 1, rt.context);
  EXPECT_EQ(rt.context.v0(), 2u);
}

TEST_F(HleTest, HandlerMayReplaceItselfWhileRunning) {
  Runtime rt(k32MiB);
  // At 32 characters the string is too long for the inline buffer of common std::string
  // implementations, so the capture owns heap memory that would be released if the callable were
  // destroyed early.
  std::string captured = "captured state that must survive";
  register_hle(rt, "Mod", 1, [captured](Runtime& r, AllegrexContext& ctx) {
    register_hle(r, "Mod", 1, [](Runtime&, AllegrexContext& c) { c.v0() = 2; });
    // Still running the old callable: its captures must be intact.
    ctx.v0() = static_cast<u32>(captured.size());
  });
  call_hle(rt, 0, "Mod", 1, rt.context);
  EXPECT_EQ(rt.context.v0(), captured.size());
  call_hle(rt, 0, "Mod", 1, rt.context);
  EXPECT_EQ(rt.context.v0(), 2u);
}

// Captures nothing, so installing it cannot keep a token alive, and its result 2 is distinct from
// the 7 that a token holder returns.
void replacement(Runtime&, AllegrexContext& ctx) { ctx.v0() = 2; }

// A replaced handler lives exactly as long as a call may still be running it: its captures
// (a token here) are freed at once outside a call, and once the outermost handler returns
// (or throws) when it was replaced during a call.
TEST_F(HleTest, ReplacedHandlersAreFreedWhenNoHandlerRuns) {
  using Token = std::shared_ptr<int>;
  // The returned callable owns a copy of the token, so the token's lifetime shows when the
  // callable and its copies are destroyed.
  const auto holder = [](Token token) {
    return [token](Runtime&, AllegrexContext& ctx) { ctx.v0() = static_cast<u32>(*token); };
  };
  struct Case {
    const char* name;
    // Installs the token's holder as Mod:1 and gets it replaced.
    std::function<void(Runtime&, HleHandler)> replace;
  } cases[] = {
      {"outside any call",
       [&](Runtime& rt, HleHandler old) {
         register_hle(rt, "Mod", 1, std::move(old));
         register_hle(rt, "Mod", 1, replacement);
       }},
      {"by itself while it runs",
       [&](Runtime& rt, HleHandler old) {
         // The wrapper's capture of old holds the token. It calls old after replacing itself, so
         // freeing the replaced callable at registration would make this read destroyed captures.
         register_hle(rt, "Mod", 1, [old](Runtime& r, AllegrexContext& ctx) {
           register_hle(r, "Mod", 1, replacement);
           old(r, ctx);
         });
         call_hle(rt, 0, "Mod", 1, rt.context);
       }},
      {"by a nested handler while an outer one runs",
       [&](Runtime& rt, HleHandler old) {
         // Mod:1 is replaced here without ever running: Mod:2 calls Mod:3, which replaces it. The
         // old handler must still be gone once the outermost call, Mod:2, has returned.
         register_hle(rt, "Mod", 1, std::move(old));
         register_hle(rt, "Mod", 2, [](Runtime& r, AllegrexContext& ctx) {
           call_hle(r, 3, "Mod", 3, ctx);
         });
         register_hle(rt, "Mod", 3, [](Runtime& r, AllegrexContext&) {
           register_hle(r, "Mod", 1, replacement);
         });
         call_hle(rt, 2, "Mod", 2, rt.context);
       }},
      {"by itself before it throws",
       [&](Runtime& rt, HleHandler old) {
         // old is never called; capturing it ties the token to the handler that throws, so cleanup
         // that is skipped on an exception would leave the token alive.
         register_hle(rt, "Mod", 1, [old](Runtime& r, AllegrexContext&) {
           register_hle(r, "Mod", 1, replacement);
           throw Error("handler failed");
         });
         EXPECT_THROW(call_hle(rt, 0, "Mod", 1, rt.context), Error);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt(k32MiB);
    auto token = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = token;
    // Moving the token in leaves the handler as its owner. A copy kept in this scope would stop
    // watch from ever expiring.
    HleHandler old = holder(std::move(token));
    c.replace(rt, std::move(old));
    // Checked while rt still exists, so the release cannot come from the Runtime's destructor.
    EXPECT_TRUE(watch.expired());
    call_hle(rt, 0, "Mod", 1, rt.context);
    EXPECT_EQ(rt.context.v0(), 2u);
  }
}

// The nested replacement of an outer handler keeps that handler alive until it returns.
TEST_F(HleTest, HandlerReplacedByANestedCallSurvivesUntilItReturns) {
  Runtime rt(k32MiB);
  auto token = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = token;
  bool alive_after_nested_call = false;
  register_hle(rt, "Mod", 1, [token, &watch, &alive_after_nested_call](Runtime& r,
                                                                       AllegrexContext& ctx) {
    call_hle(r, 1, "Mod", 2, ctx);
    alive_after_nested_call = !watch.expired() && *token == 7;
  });
  // Drops the test's own reference, so from here on the registered handler alone keeps the token
  // alive.
  token.reset();
  register_hle(rt, "Mod", 2, [](Runtime& r, AllegrexContext&) {
    register_hle(r, "Mod", 1, replacement);
  });
  call_hle(rt, 0, "Mod", 1, rt.context);
  EXPECT_TRUE(alive_after_nested_call);
  EXPECT_TRUE(watch.expired());
}

TEST_F(HleTest, HandlerExceptionsPassThrough) {
  Runtime rt(k32MiB);
  // Address 0 is not mapped guest memory, so load8 throws, and call_hle has to let that Error
  // reach its caller.
  register_hle(rt, "Mod", 1, [](Runtime& r, AllegrexContext&) { r.memory.load8(0); });
  EXPECT_THROW(call_hle(rt, 0, "Mod", 1, rt.context), Error);
}

TEST_F(HleTest, HistogramCountsMissingImportsAndSorts) {
  // An empty value is enough: the variable's presence turns the histogram on.
  setenv("KELPRUN_HLE_HISTOGRAM", "", 1);
  Runtime rt(k32MiB);
  ASSERT_TRUE(rt.hle_histogram_on);
  register_hle(rt, "sceGe_user", 0xB287BD61, [](Runtime&, AllegrexContext&) {});
  register_hle(rt, "sceCtrl", 0x1F4011E6, [](Runtime&, AllegrexContext&) {});
  for (int i = 0; i < 3; ++i) call_hle(rt, 0, "sceGe_user", 0xB287BD61, rt.context);
  for (int i = 0; i < 3; ++i) call_hle(rt, 1, "sceCtrl", 0x1F4011E6, rt.context);
  // No handler exists for this import, yet the call is counted, which makes the total 3 + 3 + 1 =
  // 7.
  call_hle(rt, 2, "Nope", 0xABCDEF01, rt.context);
  const auto rows = hle_histogram_rows(rt);
  ASSERT_EQ(rows.size(), 3u);
  // Rows go by falling count, then by key. Both of the first two have 3 calls, so sceCtrl comes
  // first although sceGe_user was registered and called earlier.
  EXPECT_EQ(rows[0].first, "sceCtrl:0x1F4011E6");
  EXPECT_EQ(rows[1].first, "sceGe_user:0xB287BD61");
  EXPECT_EQ(rows[2], (std::pair<std::string, u64>{"Nope:0xABCDEF01", 1}));

  testing::internal::CaptureStderr();
  // The limit of 2 drops the third row but not its share of the summary line, which still reports
  // 3 imports and 7 calls.
  print_hle_histogram(rt, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[hle-histogram] unique=3 calls=7\n"
            "[hle-histogram] sceCtrl:0x1F4011E6 count=3 name=sceCtrlSetSamplingMode\n"
            "[hle-histogram] sceGe_user:0xB287BD61 count=3 name=unknown\n");
  testing::internal::CaptureStderr();
  print_hle_histogram(rt, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[hle-histogram] unique=3 calls=7\n");
}

TEST_F(HleTest, HistogramOffPrintsNothing) {
  // The variable is not set here, so the call leaves no entry and even the summary line is left
  // out.
  Runtime rt(k32MiB);
  call_hle(rt, 0, "Nope", 1, rt.context);
  EXPECT_TRUE(rt.hle_histogram.empty());
  testing::internal::CaptureStderr();
  print_hle_histogram(rt, 25);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace kelprun
