/*
 * Writes one moment's machine state into a folder as three raw binary parts and the kernel's text
 * report. The parts go through one writer that logs its own failures, so a file that fails does
 * not keep the others from being tried.
 */
#include "check/state_dump.h"

#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <system_error>

#include "check/machine_state.h"
#include "talvok/kernel/kernel_report.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

bool write_dump_file(const fs::path& path, std::span<const char> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test after it also catches a write that fails
  // only then, as well as a failed open.
  out.close();
  if (out) return true;
  std::cout << "[determinism] cannot write " << path.string() << "\n";
  return false;
}

std::span<const char> chars(std::span<const kelprun::u8> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void dump_determinism_state(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx,
                            const fs::path& folder, kelprun::u64 frame) {
  // A folder that cannot be made is not reported here: the file writes into it fail and log their
  // paths.
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const MachineState state = machine_state(runtime, ctx);
  const std::string text = dump_kernel(ctx);
  bool all = write_dump_file(folder / "ram.bin", chars(state.ram));
  // Written with &= and not &&, which would skip the remaining files after the first failure.
  all &= write_dump_file(folder / "vram.bin", chars(state.vram));
  all &= write_dump_file(folder / "cpu.bin", chars(state.cpu));
  all &= write_dump_file(folder / "cpu.txt", text);
  if (all) {
    std::cout << "[determinism] frame " << frame << ": RAM, VRAM and CPU state written to " << folder.string()
              << "\n";
  }
}

}  // namespace talvok
