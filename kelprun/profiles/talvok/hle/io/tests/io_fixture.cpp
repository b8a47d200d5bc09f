/*
 * Puts a fresh disc, kernel and set of calls under each test and takes the shared state down again
 * afterwards. A test places its strings in guest memory with text(), runs a handler through
 * call(), then reads the result registers and any guest buffer the handler filled. Everything acts
 * on the one runtime of the fixture, so a result register holds its value only until the next
 * call.
 */
#include "io_fixture.h"

#include <cstdlib>

#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "support/iso_builder.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {

// The sequence repeats every 256 bytes, since 7 and 256 share no factor. With seed 1, byte 0 is 1,
// byte 36 is 253 and byte 37 wraps from 260 to 4.
std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

void IoTest::SetUp() {
  reset_io_snapshots();
  unsetenv("TALVOK_IO_TRACE");
  // Asked for here and not in a constructor, so that a derived fixture's override is the one that
  // runs.
  image = disc_image();
  rt.set_disc_image_path(test_support::write_image(dir.path() / "disc.iso", image));
  test_support::boot_test_kernel(rt);
  install_umd(rt);
  install_io(rt);
}

std::string IoTest::disc_image() const {
  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/data/a.bin", pattern(100, 1));
  iso.add_file("PSP_GAME/USRDIR/data/big.bin", pattern(1000000, 2));
  iso.add_file("PSP_GAME/USRDIR/data/fpack/sector.lst", pattern(3000, 3));
  return iso.build();
}

void IoTest::TearDown() {
  unsetenv("TALVOK_IO_TRACE");
  close_disc_image();
  reset_io_snapshots();
  reset_disc_reader();
  test_support::end_test_kernel();
}

u64 IoTest::call(const char* module, u32 nid, std::initializer_list<u32> args) {
  const u64 before = virtual_time();
  // EXPECT and not ASSERT: an ASSERT needs a function that returns void, and this one returns the
  // time.
  EXPECT_TRUE(test_support::call_handler(rt, module, nid, args)) << module << " " << std::hex << nid;
  return virtual_time() - before;
}

u32 IoTest::text(const std::string& value) {
  const u32 address = next_text;
  rt.memory.copy_in(address, std::span(reinterpret_cast<const kelprun::u8*>(value.data()), value.size()));
  rt.memory.store8(address + static_cast<u32>(value.size()), 0);
  // The step is a multiple of 4 and at least 13 bytes more than the text, so texts neither overlap
  // nor lose their word alignment. "disc0:" has 6 bytes and moves the address by 22 & ~3 = 20.
  next_text += static_cast<u32>(value.size() + 16) & ~3u;
  return address;
}

u32 IoTest::open(const std::string& path) {
  io(kOpen, {text(path), 1, 0});
  return v0();
}

std::string IoTest::guest_bytes(u32 address, std::size_t size) const {
  std::string bytes(size, '\0');
  rt.memory.copy_out(address, std::span(reinterpret_cast<kelprun::u8*>(bytes.data()), size));
  return bytes;
}

void IoTest::start_second_thread() {
  call("ThreadManForUser", 0x446D8DE6, {text("second"), 0x08804000, 0x30, 0x4000, 0, 0});
  // Read before the start call below, which puts its own result in v0.
  const u32 uid = v0();
  call("ThreadManForUser", 0xF475845D, {uid, 0, 0});
  ASSERT_EQ(v0(), 0u);
}

}  // namespace talvok::test
