/*
 * Compares the answer table with a second list of the game's network calls, written out by module
 * and result. One test checks the rows as data; the other installs them and runs each handler
 * found in the runtime's HLE table. Where the list gives no NID it is computed from the name, so a
 * mistyped NID in the table shows up without a second literal. A row added to the table needs its
 * counterpart in the list, and the expected counts have to follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/runtime.h"
#include "support/sha1.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/net/net_answers.h"

namespace talvok {
namespace {

using kelprun::u32;

// The calls the game imports and their answers; a NID of 0 means SHA-1 of the name.
struct Expected {
  const char* module;
  const char* name;
  u32 result;
  // Filled in for the NP libraries, whose NIDs do not come from the names.
  u32 nid = 0;
};

// Leaves nid at its default 0, which makes the tests hash the name, so rows that need an explicit
// NID cannot be built with it.
std::vector<Expected> group(const char* module, u32 result, std::vector<const char*> names) {
  std::vector<Expected> rows;
  for (const char* name : names) rows.push_back({module, name, result});
  return rows;
}

// Groups are split by result as well as module, so a module with both refusals and tear-downs has
// two. The calls listed under 0 must succeed even though the start of their library was refused.
std::vector<Expected> expected_rows() {
  std::vector<std::vector<Expected>> groups = {
      group("sceHttp", 0x80431001,
            {"sceHttpGetContentLength",
             "sceHttpSetResolveRetry",
             "sceHttpEnableRedirect",
             "sceHttpSetRecvTimeOut",
             "sceHttpAddExtraHeader",
             "sceHttpSetResolveTimeOut",
             "sceHttpGetStatusCode",
             "sceHttpSaveSystemCookie",
             "sceHttpsLoadDefaultCert",
             "sceHttpSetConnectTimeOut",
             "sceHttpSetSendTimeOut",
             "sceHttpCreateTemplate",
             "sceHttpsGetSslError",
             "sceHttpInit",
             "sceHttpDisableAuth",
             "sceHttpsDisableOption",
             "sceHttpCreateRequestWithURL",
             "sceHttpsEnableOption",
             "sceHttpSendRequest",
             "sceHttpCreateConnectionWithURL",
             "sceHttpGetNetworkErrno",
             "sceHttpGetAllHeader",
             "sceHttpsInit",
             "sceHttpReadData",
             "sceHttpLoadSystemCookie"}),
      group("sceHttp", 0,
            {"sceHttpDeleteConnection", "sceHttpDeleteRequest", "sceHttpAbortRequest", "sceHttpEnd",
             "sceHttpsEnd", "sceHttpDeleteTemplate"}),
      group("sceNet", 0x8041020B, {"sceNetGetLocalEtherAddr", "sceNetInit", "sceNetEtherNtostr"}),
      group("sceNet", 0, {"sceNetTerm"}),
      group("sceNetAdhoc", 0x80410712,
            {"sceNetAdhocGetSocketAlert", "sceNetAdhocPtpSend", "sceNetAdhocPdpCreate",
             "sceNetAdhocSetSocketAlert", "sceNetAdhocPollSocket", "sceNetAdhocPtpOpen",
             "sceNetAdhocPtpRecv", "sceNetAdhocPtpAccept", "sceNetAdhocPdpSend",
             "sceNetAdhocGetPtpStat", "sceNetAdhocPdpRecv", "sceNetAdhocPtpListen",
             "sceNetAdhocInit", "sceNetAdhocPtpConnect"}),
      group("sceNetAdhoc", 0, {"sceNetAdhocPtpClose", "sceNetAdhocPdpDelete", "sceNetAdhocTerm"}),
      group("sceNetAdhocMatching", 0x80410813,
            {"sceNetAdhocMatchingInit", "sceNetAdhocMatchingSelectTarget",
             "sceNetAdhocMatchingStart", "sceNetAdhocMatchingSetHelloOpt",
             "sceNetAdhocMatchingCreate", "sceNetAdhocMatchingSendData"}),
      group("sceNetAdhocMatching", 0,
            {"sceNetAdhocMatchingStop", "sceNetAdhocMatchingTerm",
             "sceNetAdhocMatchingCancelTargetWithOpt", "sceNetAdhocMatchingDelete"}),
      group("sceNetAdhocctl", 0x80410B08,
            {"sceNetAdhocctlConnect", "sceNetAdhocctlAddHandler", "sceNetAdhocctlGetState",
             "sceNetAdhocctlGetPeerList", "sceNetAdhocctlInit"}),
      group("sceNetAdhocctl", 0,
            {"sceNetAdhocctlDisconnect", "sceNetAdhocctlDelHandler", "sceNetAdhocctlTerm"}),
      group("sceNetApctl", 0x80410A05, {"sceNetApctlAddHandler", "sceNetApctlInit"}),
      group("sceNetApctl", 0,
            {"sceNetApctlDisconnect", "sceNetApctlDelHandler", "sceNetApctlTerm"}),
      group("sceNetInet", 0x8041020B, {"sceNetInetInit"}),
      group("sceNetInet", 0, {"sceNetInetTerm"}),
      group("sceNetResolver", 0x80410408, {"sceNetResolverInit"}),
      group("sceNetResolver", 0, {"sceNetResolverTerm"}),
      group("sceSsl", 0x80435001, {"sceSslInit"}),
      group("sceSsl", 0, {"sceSslEnd"}),
      {
          {"sceNp", "sceNpInit", 0x80550002, 0x857B47D3},
          {"sceNp", "sceNpGetOnlineId", 0x80550002, 0x4B5C71C8},
          {"sceNp", "sceNpTerm", 0, 0x37E1E274},
          {"sceNpAuth", "sceNpAuthInit", 0x80550302, 0xA1DE86F8},
          {"sceNpAuth", "sceNpAuthCreateStartRequest", 0x80550302, 0xCD86A656},
          {"sceNpAuth", "sceNpAuthGetTicket", 0x80550302, 0x3F1C1F70},
          {"sceNpAuth", "sceNpAuthAbortRequest", 0, 0xD99455DD},
          {"sceNpAuth", "sceNpAuthTerm", 0, 0x4EC1F667},
          {"sceNpService", "sceNpServiceInit", 0x80550002, 0x0F8F5821},
          {"sceNpService", "sceNpServiceTerm", 0, 0x00ACFAC3},
      },
      group("sceParseHttp", 0x80431001, {"sceParseHttpResponseHeader"}),
  };
  std::vector<Expected> rows;
  // Flattens the groups in their order. The checks look rows up by name or by NID, so this order
  // need not match the table's.
  for (auto& g : groups) rows.insert(rows.end(), g.begin(), g.end());
  return rows;
}

class NetCallTableTest : public ::testing::Test {
 protected:
  // Clears the counter and hooks in the process-wide state, since the test of the installed
  // handlers expects exactly 92 answered calls and the table's own results.
  void SetUp() override {
    reset_kernel();
    reset_net_answers();
  }
  void TearDown() override { reset_net_answers(); }
  kelprun::Runtime rt{0x2000000};
};

TEST_F(NetCallTableTest, RowsAreTheListedCallsWithNidsFromTheirNames) {
  const std::vector<Expected> expected = expected_rows();
  ASSERT_EQ(expected.size(), 92u);
  // With equal sizes and each listed name found below, the table has no room for an unlisted row.
  ASSERT_EQ(net_call_table().size(), expected.size());
  std::set<std::string> modules;
  // The pair has to be unique, not the NID alone, because the HLE table is searched by both.
  std::set<std::pair<std::string, u32>> keys;
  for (const NetCallEntry& row : net_call_table()) {
    modules.insert(row.module);
    keys.insert({row.module, row.nid});
  }
  EXPECT_EQ(modules.size(), 13u);
  EXPECT_EQ(keys.size(), 92u) << "every (module, NID) once";
  for (const Expected& e : expected) {
    const u32 nid = e.nid != 0 ? e.nid : test_support::nid_of_name(e.name);
    bool found = false;
    for (const NetCallEntry& row : net_call_table()) {
      // The loop goes on after a match, so a second row of the same name would be checked as well.
      if (std::string(row.name) != e.name) continue;
      found = true;
      EXPECT_EQ(std::string(row.module), e.module) << e.name;
      EXPECT_EQ(row.nid, nid) << e.name;
      EXPECT_EQ(row.result, e.result) << e.name;
    }
    EXPECT_TRUE(found) << e.name;
  }
}

TEST_F(NetCallTableTest, EveryInstalledNidAnswersItsResultAndWritesNothing) {
  install_net(rt);
  // The six arguments set below point into this block, from 0x08800000 to 0x08800050 in steps of
  // 16, so an answer that stored data through one of them would leave non-zero words for the last
  // loop to find.
  rt.memory.zero(0x08800000, 0x100);
  for (const Expected& e : expected_rows()) {
    const u32 nid = e.nid != 0 ? e.nid : test_support::nid_of_name(e.name);
    kelprun::HleSlot* slot = rt.hle_table.find(e.module, nid);
    // Ends the test on a missing row, since the handler is reached through slot.
    ASSERT_NE(slot, nullptr) << e.module << " " << e.name;
    // No row answers this value, so a handler that left v0 alone would fail, also where 0 is
    // expected.
    rt.context.v0() = 0x12345678;
    for (u32 i = 0; i < 6; ++i)
      rt.context.gpr(kelprun::AllegrexContext::kA0 + i) = 0x08800000 + 16 * i;
    // Keeps the console line out of the test output. With no hooks set the frame reads 0, so only
    // the first refusal prints one.
    testing::internal::CaptureStdout();
    (*slot->handler)(rt, rt.context);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rt.context.v0(), e.result) << e.name;
  }
  for (u32 at = 0x08800000; at < 0x08800100; at += 4) EXPECT_EQ(rt.memory.load32(at), 0u) << at;
  // Successes count as well as refusals.
  EXPECT_EQ(net_answer_state().calls_answered, 92u);
  // Lookups are by module as well as NID.
  EXPECT_EQ(rt.hle_table.find("sceHttp", test_support::nid_of_name("sceNetInit")), nullptr);
}

}  // namespace
}  // namespace talvok
