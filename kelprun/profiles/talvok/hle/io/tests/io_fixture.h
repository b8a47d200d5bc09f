#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"

namespace talvok::test {

using kelprun::u32;
using kelprun::u64;

inline std::vector<kelprun::u8> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

inline constexpr const char* kIo = "IoFileMgrForUser";
inline constexpr u32 kOpen = 0x109F50BC, kRead = 0x6A638D83, kLseek = 0x27EB27B8,
                     kClose = 0x810C4BC3, kGetstat = 0xACE946E8, kReadAsync = 0xA0B5A7C2,
                     kWaitAsync = 0xE23EEC33, kWaitAsyncCb = 0x35DBD746, kPollAsync = 0x3251EA56;
inline constexpr u32 kBuffer = 0x08A00000;  // free guest memory for the calls' buffers

// The bytes of the fixture disc's files: byte i of a file is (i * 7 + seed) & 0xFF.
std::string pattern(std::size_t size, unsigned seed);

// A booted kernel (user_main, uid 257, makes every call) with the UMD and file calls
// installed over a small disc image:
//   PSP_GAME/USRDIR/data/a.bin      100 bytes, pattern seed 1
//   PSP_GAME/USRDIR/data/big.bin    1,000,000 bytes, seed 2
//   PSP_GAME/USRDIR/data/fpack/sector.lst  3000 bytes, seed 3
class IoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The image the test runs on; the files above unless a test's fixture gives its own.
  virtual std::string disc_image() const;

  // Calls the handler with a0, a1, ... on the live context; the virtual time it took.
  u64 call(const char* module, u32 nid, std::initializer_list<u32> args);
  u64 io(u32 nid, std::initializer_list<u32> args) { return call(kIo, nid, args); }
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  u32 v1() const { return rt.context.gpr(kelprun::AllegrexContext::kV1); }
  // A zero-terminated guest copy of the text.
  u32 text(const std::string& value);
  // sceIoOpen with flags 1; the descriptor.
  u32 open(const std::string& path);
  std::string guest_bytes(u32 address, std::size_t size) const;
  // A thread made and started now that stays ready behind user_main.
  void start_second_thread();

  kelprun::Runtime rt{0x2000000};
  test_support::TempDir dir;
  std::string image;
  u32 next_text = 0x08900000;
};

}  // namespace talvok::test
