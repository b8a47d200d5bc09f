/*
 * Runs the module manager's load, start, stop and unload calls against a disc image built for each
 * test. The image holds variants of one module header, and the reader installed in SetUp finds
 * them through image_, so a test brings on a failure by swapping the image or the reader. One test
 * drives the calls from a guest script to follow the virtual clock; the others call the handlers
 * directly. Load, start and unload print trace lines to stdout, which the tests capture, partly to
 * compare them and partly to keep them out of the test output.
 */
#include <gtest/gtest.h>

#include <string>

#include "guest_scenario.h"
#include "kelprun/format.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/disc_image.h"
#include "talvok/kernel/disc_reader.h"

namespace talvok::test {
namespace {

constexpr const char* kModuleMgr = "ModuleMgrForUser";
constexpr u32 kLoad = 0x977DE386;
constexpr u32 kStart = 0x50F0C1EC;
constexpr u32 kStop = 0xD1FF982A;
constexpr u32 kUnload = 0x2E0911AA;
constexpr u32 kUnknownModule = 0x8002012E;

// The default segments take 0x1000 + 0x200 + 0x80 = 0x1280 bytes. Each start is already a multiple
// of 64, and the empty third segment adds nothing.
struct Segments {
  u32 sizes[4] = {0x1000, 0x200, 0, 0x80};
  u32 alignments[4] = {64, 64, 64, 64};
};

// Writes the low byte first whatever the host's byte order; `at` + 4 must not pass the end of the
// string.
void put32(std::string& bytes, std::size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A "~PSP" module header of `length` bytes naming `name`.
std::string module_file(const std::string& name, Segments segments = {}, std::size_t length = 400,
                        bool kernel_mode = false) {
  // `length` must be at least 100, since the last segment size ends at offset 84 + 16. Shortened
  // files therefore still carry a complete set of sizes.
  std::string bytes(length, '\0');
  bytes.replace(0, 4, "~PSP");
  // Bit 0x10 of this byte is what the header parser reads as kernel mode.
  bytes[5] = kernel_mode ? 0x10 : 0;
  // Replaces as many bytes as it puts in, so the file keeps its length and the offsets below stay
  // right.
  bytes.replace(10, name.size(), name);
  for (int i = 0; i < 4; ++i) {
    bytes[60 + 2 * i] = static_cast<char>(segments.alignments[i]);
    bytes[61 + 2 * i] = static_cast<char>(segments.alignments[i] >> 8);
    put32(bytes, 84 + 4 * i, segments.sizes[i]);
  }
  return bytes;
}

// `pad` is the size the outer header really has and `length_field` the size it claims. Keeping
// them apart makes it possible to build a file whose outer header points past the end.
std::string with_outer_header(const std::string& module, u32 length_field, std::size_t pad) {
  std::string bytes(pad, '\0');
  bytes.replace(0, 4, "~SCE");
  put32(bytes, 4, length_field);
  return bytes + module;
}

class ModuleManagerTest : public GuestScenarioTest {
 protected:
  void SetUp() override {
    GuestScenarioTest::SetUp();
    talvok::disc_writer::IsoWriter iso;
    // 0xFFFFFF00 + 0x200 + 0x80 is 0x100000180. Cut to 32 bits this would be 0x180, and the load
    // would seem to fit.
    Segments wrapping;
    wrapping.sizes[0] = 0xFFFFFF00;
    wrapping.sizes[1] = 0x200;
    Segments empty;
    empty.sizes[0] = empty.sizes[1] = empty.sizes[3] = 0;
    const std::string atrac = module_file("sceATRAC3plus_Library");
    iso.add_file("PSP_GAME/USRDIR/module/libatrac3plus.prx", atrac);
    iso.add_file("PSP_GAME/USRDIR/module/upper.prx", module_file("SCEATRAC3PLUS_LIBRARY"));
    iso.add_file("PSP_GAME/USRDIR/module/prefix.prx", module_file("sceNet"));
    iso.add_file("PSP_GAME/USRDIR/module/kernel.prx", module_file("sceMemab", {}, 400, true));
    iso.add_file("PSP_GAME/USRDIR/module/short.prx", module_file("sceMemab", {}, 336));
    // Here the claimed length 0x40 is the real one, so the inner header is found at offset 64. The
    // next file claims 0x10000 but has only 464 bytes.
    iso.add_file("PSP_GAME/USRDIR/module/outer.prx", with_outer_header(atrac, 0x40, 0x40));
    iso.add_file("PSP_GAME/USRDIR/module/outer_long.prx", with_outer_header(atrac, 0x10000, 0x40));
    iso.add_file("PSP_GAME/USRDIR/module/wrapping.prx", module_file("sceMemab", wrapping));
    iso.add_file("PSP_GAME/USRDIR/module/nothing.prx", module_file("sceHeap_Library", empty));
    iso.add_file("PSP_GAME/USRDIR/module/empty.prx", "");
    image_ = DiscImage(test_support::write_image(dir_.path() / "disc.iso", iso.build()));
    // Module loads read the disc through the reader the disc calls install; this one reads
    // whatever image the test has mounted.
    set_disc_reader([this](kelprun::Runtime&, std::string_view path, std::string& error) {
      return read_disc_file(image_, path, error);
    });
    boot_scenario();
  }
  u32 path(const std::string& name) { return w.string("disc0:/PSP_GAME/USRDIR/module/" + name); }
  // An option record with the position byte at offset 16.
  u32 option(u32 position) {
    // The record relies on variable() handing out words one after the other: 20 at offset 0, zeros
    // at 4, 8 and 12, the position at 16. No other variable() call may come in between.
    const u32 at = variable(20);
    for (int i = 0; i < 3; ++i) variable(0);
    variable(position);
    variable(0);
    return at;
  }
  // Declared before image_ and so destroyed after it: the directory with the image file outlives
  // the object that reads it.
  test_support::TempDir dir_;
  DiscImage image_;
};

TEST_F(ModuleManagerTest, LoadStartAndUnloadFromTheDiscTakeVirtualTime) {
  const u32 atrac = path("libatrac3plus.prx");
  const u32 missing = path("missing.prx");
  // Starts as a value no call writes, so the zero read at the end must come from the start call.
  const u32 status = variable(0xEEEE);
  const u32 top = option(1);
  main_script();
  // The script uses uids 258 and 259 before the loads have answered. They are the next ones after
  // user_main's 257, so an object created earlier would shift them.
  w.call(Import::LoadModule, {atrac, 0, 0})
      .log()
      .call(Import::StartModule, {258, 0, 0, status, 0})
      .log()
      .call(Import::StartModule, {258, 0, 0, status, 0})
      .log()
      .call(Import::LoadModule, {atrac, 0, top})
      .log()
      .call(Import::UnloadModule, {259})
      .log()
      .call(Import::UnloadModule, {999})
      .log()
      .call(Import::LoadModule, {missing, 0x10, 0})
      .log()
      .call(Import::ExitThread, {0});
  testing::internal::CaptureStdout();
  EXPECT_EQ(run(), "All PSP threads have ended");
  const std::string out = testing::internal::GetCapturedStdout();

  // 400 bytes: 400 / 34 + max(100, 4) + 5000 = 5111 µs per load.
  const std::vector<LogEntry> expected = {
      {257, 5111, 258},  {257, 5111, 258},           {257, 5111, 258},
      {257, 10222, 259}, {257, 10622, 259},          {257, 10772, kUnknownModule},
      {257, 11272, 0x80010002},
  };
  // Starting takes no time. The second load ends at 2 * 5111 = 10222, the unload adds 400, the
  // unload of an unknown uid 150 and the load of a missing file 500, which makes 11272.
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(load(status), 0u);
  const std::string p = "\"disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx\"";
  const std::string name = " name=\"sceATRAC3plus_Library\"";
  // The first module goes to the lowest free address. The second asks for position 1, the top:
  // 0x1280 bytes take up 0x1300, and 0x09FBC000 - 0x1300 = 0x09FBAD00.
  EXPECT_EQ(out,
            "[module] load " + p + " flags=0x00000000 option=0x00000000" + name +
                " -> HLE module, uid 258, 0x00001280 bytes at 0x08A3F200\n"
                "[module] start uid 258 'sceATRAC3plus_Library' -> HLE module, nothing to run\n"
                "[module] start uid 258 'sceATRAC3plus_Library' -> HLE module, nothing to run\n"
                "[module] load " + p + " flags=0x00000000 option=" +
                kelprun::format_hex32(top) + " position=1" + name +
                " -> HLE module, uid 259, 0x00001280 bytes at 0x09FBAD00\n"
                "[module] unload uid 259 'sceATRAC3plus_Library'\n"
                "[module] unload uid 999 -> unknown module\n"
                "[module] load \"disc0:/PSP_GAME/USRDIR/module/missing.prx\" flags=0x00000010 "
                "option=0x00000000 -> not found\n");
  const KernelState& k = kernel();
  ASSERT_EQ(k.modules.size(), 1u);
  const ModuleRecord& module = k.modules.at(258);
  EXPECT_EQ(module.path, "disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx");
  EXPECT_EQ(module.size, 0x1280u);
  EXPECT_EQ(module.address, kLow);
  // A second start of the same module is not refused, only counted.
  EXPECT_EQ(module.start_count, 2u);
  // The partition hands out multiples of 256 bytes, so the block is larger than the module's own
  // 0x1280.
  EXPECT_EQ(k.partition.blocks.at(kLow), 0x1300u);
  EXPECT_FALSE(k.partition.blocks.contains(0x09FBAD00));
}

TEST_F(ModuleManagerTest, LoadOutcomesByFileAndOption) {
  const std::string reasons_tail = "; real module loading is not implemented";
  struct Case {
    const char* file;
    u32 position;  // ~0: no option
    u32 result;    // with an empty message: v0 after the call
    u64 time;      // virtual time the call took
    // When set, the load is expected to stop the run with this text, and the result and time above
    // are not looked at.
    std::string message;
  } cases[] = {
      {"upper.prx", ~0u, 258, 5111, ""},
      {"outer.prx", ~0u, 258, 5113, ""},  // F counts the outer header: 464 / 34 = 13
      {"nothing.prx", ~0u, 258, 5111, ""},
      {"empty.prx", ~0u, 0x80020130, 500, ""},
      {"libatrac3plus.prx", 2, 0x800200D9, 500, ""},
      {"libatrac3plus.prx", 3, 0x800200E4, 500, ""},
      {"libatrac3plus.prx", 4, 0x800200E4, 500, ""},
      {"libatrac3plus.prx", 5, 0x800200D8, 500, ""},
      {"wrapping.prx", ~0u, 0x800200D9, 500, ""},  // a size past 32 bits is out of memory
      {"prefix.prx", ~0u, 0, 0,
       "module \"sceNet\" is not one this host serves by HLE" + reasons_tail},
      {"kernel.prx", ~0u, 0, 0, "kernel-mode module"},
      {"short.prx", ~0u, 0, 0, "not an encrypted (~PSP) module" + reasons_tail},
      {"outer_long.prx", ~0u, 0, 0, "not an encrypted (~PSP) module" + reasons_tail},
  };
  for (const Case& c : cases) {
    // Gives each case a clock at zero and uid 258 as the next free one, so the results do not
    // depend on the order of the table.
    reboot();
    const u32 file = path(c.file);
    const u32 opt = c.position == ~0u ? 0 : option(c.position);
    testing::internal::CaptureStdout();
    call(kModuleMgr, kLoad, {file, 0, opt});
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.message.empty()) {
      EXPECT_FALSE(rt.stopped()) << c.file << " " << rt.error_text();
      EXPECT_EQ(v0(), c.result) << c.file << " " << c.position;
      // A load that is refused with an error code costs a flat 500 µs, whatever the size of the
      // file.
      EXPECT_EQ(kernel().virtual_time_us, c.time) << c.file;
    } else {
      EXPECT_EQ(rt.error_text(), "sceKernelLoadModule \"disc0:/PSP_GAME/USRDIR/module/" +
                                     std::string(c.file) + "\": " + c.message);
      // The trace line is finished even when the load stops the run.
      EXPECT_TRUE(out.ends_with(" -> not implemented\n")) << out;
    }
  }
  EXPECT_EQ(kernel().modules.size(), 0u);  // the last case stopped
}

TEST_F(ModuleManagerTest, PathOptionAndImageProblems) {
  call(kModuleMgr, kLoad, {0, 0, 0});
  EXPECT_EQ(v0(), 0x800200D3u);
  call(kModuleMgr, kLoad, {0x20000000, 0, 0});
  EXPECT_EQ(v0(), 0x800200D3u);
  // A bad path pointer is refused before any time is charged, unlike a missing file, which costs
  // 500 µs.
  EXPECT_EQ(kernel().virtual_time_us, 0u);

  testing::internal::CaptureStdout();
  // The record would start 16 bytes before the end of guest memory, so its position byte at offset
  // 16 is the first one outside.
  call(kModuleMgr, kLoad, {path("libatrac3plus.prx"), 0, 0x09FFFFF0});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rt.error_text(),
            "sceKernelLoadModule \"disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx\": bad option "
            "pointer");

  rt.clear_stop();
  // Creating the object does not fail yet; the missing file shows only when a load reads from it.
  image_ = DiscImage(dir_.path() / "no-such.iso");
  testing::internal::CaptureStdout();
  call(kModuleMgr, kLoad, {path("libatrac3plus.prx"), 0, 0});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rt.error_text(),
            "sceKernelLoadModule \"disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx\": disc image " +
                (dir_.path() / "no-such.iso").string() + " is not a file");

  // Other devices are refused by the disc's own path rules.
  rt.clear_stop();
  testing::internal::CaptureStdout();
  call(kModuleMgr, kLoad, {w.string("ms0:/m.prx"), 0, 0});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rt.error_text(), "sceKernelLoadModule \"ms0:/m.prx\": device is not implemented");

  // Without the disc calls installed there is no reader at all.
  rt.clear_stop();
  // image_ still names the missing file here, but the load never gets that far: without a reader
  // the message is a different one.
  reset_disc_reader();
  testing::internal::CaptureStdout();
  call(kModuleMgr, kLoad, {path("libatrac3plus.prx"), 0, 0});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rt.error_text(),
            "sceKernelLoadModule \"disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx\": the disc "
            "calls are not installed");
}

TEST_F(ModuleManagerTest, StartStopAndUnloadChecks) {
  testing::internal::CaptureStdout();
  call(kModuleMgr, kLoad, {path("libatrac3plus.prx"), 0, 0});
  ASSERT_EQ(v0(), 258u);
  const u32 status = variable(7);
  const u32 opt = variable(16);  // option size 16
  for (int i = 0; i < 3; ++i) variable(0);
  // The fifth word, at offset 16, lies just behind the 16 bytes the record claims to have. Its
  // address is kept so that each case can set it.
  const u32 opt_attributes = variable(0);
  struct Case {
    const char* what;
    u32 nid, sdk, option_attributes, uid, status, option, result;
  } cases[] = {
      {"start", kStart, 0, 0, 258, status, 0, 258},
      {"stop", kStop, 0, 0, 258, status, 0, 0},
      {"short option, old SDK", kStart, 0x0207FFFF, 0, 258, 0, opt, 258},
      {"short option, new SDK", kStart, 0x02080000, 0, 258, 0, opt, 0x800201BC},
      {"option attributes", kStop, 0, 0x1, 258, 0, opt, 0x80020001},
      {"allowed option attributes", kStop, 0, 0x00F06000, 258, 0, opt, 0},
      {"option outside memory is not read", kStart, 0x02080000, 0, 258, 0, 0x20000000, 258},
      {"unknown", kStart, 0, 0, 999, 0, 0, kUnknownModule},
      {"unknown stop", kStop, 0, 0, 999, 0, 0, kUnknownModule},
  };
  for (const Case& c : cases) {
    // The size of the option record is checked only from SDK 0x02080000 on. 0x0207FFFF is the last
    // value below that, and there the short record passes.
    kernel().sdk_version = c.sdk;
    rt.memory.store32(opt_attributes, c.option_attributes);
    // Set back to 7 each time, so a zero afterwards was written by this very call.
    rt.memory.store32(status, 7);
    call(kModuleMgr, c.nid, {c.uid, 0, 0, c.status, c.option});
    EXPECT_EQ(v0(), c.result) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(load(status), 0u) << c.what;
    }
  }
  const ModuleRecord& module = kernel().modules.at(258);
  // The cases share one module, and only calls that succeed count. Three starts pass: the plain
  // one, the short option under the old SDK and the option outside memory. Two stops pass: the
  // plain one and the one with allowed attributes.
  EXPECT_EQ(module.start_count, 3u);
  EXPECT_EQ(module.stop_count, 2u);

  struct Stop {
    // In the row for 0xD8B73127, uid carries the address to look up. The status pointer 0x09FFFFFE
    // leaves only two bytes before the end of memory, too few for the word to be stored.
    u32 nid, uid, status;
    const char* message;
  } stops[] = {
      {kStop, 258, 0x09FFFFFE, "sceKernelStopModule with a bad status pointer"},
      {kStart, 256, 0, "sceKernelStartModule on the main module is not implemented"},
      {kUnload, 256, 0, "sceKernelUnloadModule on the main module is not implemented"},
      {0xD8B73127, kImageEnd, 0,
       "sceKernelGetModuleIdByAddress outside the main module: 0x08A3F123"},
  };
  for (const Stop& s : stops) {
    rt.clear_stop();
    call(kModuleMgr, s.nid, {s.uid, 0, 0, s.status, 0});
    EXPECT_EQ(rt.error_text(), s.message);
  }
  testing::internal::GetCapturedStdout();
  rt.clear_stop();
  // kImageEnd itself was refused above and the byte before it is accepted, so the module's end is
  // exclusive.
  call(kModuleMgr, 0xD8B73127, {kImageEnd - 1});
  EXPECT_EQ(v0(), 256u);
  call(kModuleMgr, 0xF0A26395);
  EXPECT_EQ(v0(), 256u);
}

// A reader whose image read fails: the load stops with the reader's text.
TEST_F(ModuleManagerTest, ReadsThroughTheInstalledDiscReader) {
  std::string last_path;
  // Takes the place of the reader from SetUp. It holds last_path by reference, so it must not be
  // called once this test has returned.
  set_disc_reader([&](kelprun::Runtime&, std::string_view path, std::string& error) {
    last_path = std::string(path);
    error = "disc image read failed";
    // An empty result means failure, and `error` carries the reason, which the load appends to its
    // own text.
    return std::optional<std::vector<u8>>();
  });
  testing::internal::CaptureStdout();
  call(kModuleMgr, kLoad, {path("libatrac3plus.prx"), 0, 0});
  testing::internal::GetCapturedStdout();
  // The reader gets the path with its device prefix, just as the guest wrote it.
  EXPECT_EQ(last_path, "disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx");
  EXPECT_EQ(rt.error_text(),
            "sceKernelLoadModule \"disc0:/PSP_GAME/USRDIR/module/libatrac3plus.prx\": disc image "
            "read failed");
}

}  // namespace
}  // namespace talvok::test
