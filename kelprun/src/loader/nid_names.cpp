/*
 * Translates a module and NID pair into a readable function name for messages and reports. The
 * constructor loads the built-in list, and load_nid_csv can add further names from a file. Both go
 * through add, where a later entry replaces an earlier one with the same key, so a CSV loaded
 * afterwards overrides built-in names. Lookups build the same key text as insertions, so nid_key
 * is the one place that decides when two entries are the same.
 */
#include "kelprun/nid_names.h"

#include <fstream>
#include <string>

#include "kelprun/error.h"
#include "kelprun/format.h"

namespace kelprun {
namespace {

// Holds plain literal pointers so the whole list can be a compile-time constant; the constructor
// copies them into owned strings.
struct BuiltinName {
  const char* module;
  const char* name;
  u32 nid;
};

// Rows give the name before the number, whereas add takes the number before the name. If two rows
// shared a module and NID, the lower one would win.
constexpr BuiltinName kBuiltinNames[] = {
    {"IoFileMgrForUser", "sceIoOpen", 0x109F50BC},
    {"IoFileMgrForUser", "sceIoClose", 0x810C4BC3},
    {"IoFileMgrForUser", "sceIoRead", 0x6A638D83},
    {"IoFileMgrForUser", "sceIoWrite", 0x42EC03AC},
    {"IoFileMgrForUser", "sceIoLseek", 0x27EB27B8},
    {"IoFileMgrForUser", "sceIoLseek32", 0x68963324},
    {"IoFileMgrForUser", "sceIoGetstat", 0xACE946E8},
    {"IoFileMgrForUser", "sceIoDevctl", 0x54F5FB11},
    {"IoFileMgrForUser", "sceIoChangeAsyncPriority", 0xB293727F},
    {"IoFileMgrForUser", "sceIoDopen", 0xB29DDF9C},
    {"IoFileMgrForUser", "sceIoDread", 0xE3EB004C},
    {"IoFileMgrForUser", "sceIoDclose", 0xEB092469},
    {"SysMemUserForUser", "sceKernelMaxFreeMemSize", 0xA291F107},
    {"SysMemUserForUser", "sceKernelSetCompiledSdkVersion", 0x7591C7DB},
    {"SysMemUserForUser", "sceKernelSetCompilerVersion", 0xF77D77CB},
    {"SysMemUserForUser", "sceKernelAllocPartitionMemory", 0x237DBD4F},
    {"SysMemUserForUser", "sceKernelFreePartitionMemory", 0xB6D61D02},
    {"SysMemUserForUser", "sceKernelGetBlockHeadAddr", 0x9D9A5BA1},
    {"SysMemUserForUser", "sceKernelPrintf", 0x13A5ABEF},
    {"ThreadManForUser", "sceKernelCreateThread", 0x446D8DE6},
    {"ThreadManForUser", "sceKernelStartThread", 0xF475845D},
    {"ThreadManForUser", "sceKernelExitDeleteThread", 0x809CE29B},
    {"ThreadManForUser", "sceKernelGetThreadId", 0x293B45B8},
    {"ThreadManForUser", "sceKernelDelayThread", 0xCEADEB47},
    {"ThreadManForUser", "sceKernelWaitThreadEnd", 0x278C0DF5},
    {"ThreadManForUser", "sceKernelDelayThreadCB", 0x68DA9E36},
    {"ThreadManForUser", "sceKernelCreateCallback", 0xE81CAF8F},
    {"ThreadManForUser", "sceKernelDeleteCallback", 0xEDBA5844},
    {"ThreadManForUser", "sceKernelCreateSema", 0xD6DA4BA1},
    {"ThreadManForUser", "sceKernelDeleteSema", 0x28B6489C},
    {"ThreadManForUser", "sceKernelSignalSema", 0x3F53E640},
    {"ThreadManForUser", "sceKernelWaitSema", 0x4E3A1105},
    {"ThreadManForUser", "sceKernelUSec2SysClock", 0x110DEC9A},
    {"ThreadManForUser", "sceKernelUSec2SysClockWide", 0xC8CD158C},
    {"ThreadManForUser", "sceKernelSysClock2USec", 0xBA6B92E2},
    {"ThreadManForUser", "sceKernelSysClock2USecWide", 0xE1619D7C},
    {"ThreadManForUser", "sceKernelGetSystemTime", 0xDB738F35},
    {"ThreadManForUser", "sceKernelGetSystemTimeWide", 0x82BC5777},
    {"ThreadManForUser", "sceKernelGetSystemTimeLow", 0x369ED59D},
    {"ThreadManForUser", "sceKernelChangeCurrentThreadAttr", 0xEA748E31},
    {"ThreadManForUser", "sceKernelCreateEventFlag", 0x55C20A00},
    {"ThreadManForUser", "sceKernelDeleteEventFlag", 0xEF9E4C70},
    {"ThreadManForUser", "sceKernelSetEventFlag", 0x1FB15A32},
    {"ThreadManForUser", "sceKernelClearEventFlag", 0x812346E4},
    {"ThreadManForUser", "sceKernelWaitEventFlag", 0x402FCF22},
    {"ThreadManForUser", "sceKernelWaitEventFlagCB", 0x328C546A},
    {"ThreadManForUser", "sceKernelPollEventFlag", 0x30FD48F0},
    {"ThreadManForUser", "sceKernelCreateFpl", 0xC07BB470},
    {"ThreadManForUser", "sceKernelAllocateFpl", 0xD979E9BF},
    {"sceSuspendForUser", "sceKernelPowerLock", 0xEADB1BD7},
    {"sceSuspendForUser", "sceKernelPowerUnlock", 0x3AEE7261},
    {"sceSuspendForUser", "sceKernelPowerTick", 0x090CCB3F},
    {"sceSuspendForUser", "sceKernelVolatileMemLock", 0x3E0271D3},
    {"sceSuspendForUser", "sceKernelVolatileMemTryLock", 0xA14F40B2},
    {"sceSuspendForUser", "sceKernelVolatileMemUnlock", 0xA569E425},
    {"UtilsForUser", "sceKernelGetGPI", 0x37FB5C42},
    {"UtilsForUser", "sceKernelSetGPO", 0x6AD345D7},
    {"UtilsForUser", "sceKernelDcacheInvalidateRange", 0xBFA98062},
    {"UtilsForUser", "sceKernelDcacheWritebackAll", 0x79D1C3FA},
    {"UtilsForUser", "sceKernelDcacheWritebackInvalidateAll", 0xB435DEC5},
    {"UtilsForUser", "sceKernelDcacheWritebackRange", 0x3EE30821},
    {"UtilsForUser", "sceKernelDcacheWritebackInvalidateRange", 0x34B9FA9E},
    {"UtilsForUser", "sceKernelDcacheProbe", 0x80001C4C},
    {"UtilsForUser", "sceKernelDcacheReadTag", 0x16641D70},
    {"UtilsForUser", "sceKernelIcacheProbe", 0x4FD31C9D},
    {"UtilsForUser", "sceKernelIcacheReadTag", 0xFB05FAD0},
    {"UtilsForUser", "sceKernelIcacheInvalidateAll", 0x920F104A},
    {"UtilsForUser", "sceKernelIcacheInvalidateRange", 0xC2DF770E},
    {"sceCtrl", "sceCtrlSetSamplingCycle", 0x6A2774F3},
    {"sceCtrl", "sceCtrlGetSamplingCycle", 0x02BAAD91},
    {"sceCtrl", "sceCtrlSetSamplingMode", 0x1F4011E6},
    {"sceCtrl", "sceCtrlGetSamplingMode", 0xDA6B76A1},
    {"sceCtrl", "sceCtrlPeekBufferPositive", 0x3A622550},
    {"sceCtrl", "sceCtrlPeekBufferNegative", 0xC152080A},
    {"sceCtrl", "sceCtrlReadBufferPositive", 0x1F803938},
    {"sceCtrl", "sceCtrlReadBufferNegative", 0x60B81F86},
    {"sceCtrl", "sceCtrlPeekLatch", 0xB1D0E5CD},
    {"sceCtrl", "sceCtrlReadLatch", 0x0B588501},
    {"sceGe_user", "sceGeEdramGetAddr", 0xE47E40E4},
    {"sceGe_user", "sceGeEdramGetSize", 0x1F6752AD},
    {"sceGe_user", "sceGeEdramSetAddrTranslation", 0xB77905EA},
    {"sceUmdUser", "sceUmdCheckMedium", 0x46EBB729},
    {"sceUmdUser", "sceUmdGetDriveStat", 0x6B4A146C},
    {"sceUmdUser", "sceUmdWaitDriveStat", 0x8EF08FCE},
    {"sceUmdUser", "sceUmdRegisterUMDCallBack", 0xAEE7404D},
    {"sceUmdUser", "sceUmdUnRegisterUMDCallBack", 0xBD2BDE07},
    {"sceUmdUser", "sceUmdActivate", 0xC6183D47},
    {"LoadExecForUser", "sceKernelRegisterExitCallback", 0x4AC57943},
};
// Has to change together with the list: adding or dropping a row without updating the count stops
// the build.
static_assert(std::size(kBuiltinNames) == 88);

// Returns -1 for anything but a hex digit, which parse_nid_field takes as the end of the number.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An optional 0x prefix (only when the field is longer than one character), then hex
// digits up to the first other character. Nothing when no digit or more than 32 bits.
std::optional<u32> parse_nid_field(std::string_view field) {
  if (field.size() > 1 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
    field.remove_prefix(2);
  }
  u64 value = 0;
  std::size_t digits = 0;
  for (char c : field) {
    const int digit = hex_digit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<u64>(digit);
    // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow 64 bits. The limit is on the value, not the length: leading zeros are
    // accepted.
    if (value > 0xFFFFFFFFu) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<u32>(value);
}

}  // namespace

// The module is compared exactly, including case, while the number is formatted here and so does
// not depend on how a CSV wrote it.
std::string nid_key(std::string_view module, u32 nid) {
  return std::string(module) + ":" + format_hex32(nid);
}

NidNameTable::NidNameTable() {
  for (const BuiltinName& builtin : kBuiltinNames) add(builtin.module, builtin.nid, builtin.name);
}

void NidNameTable::add(std::string module, u32 nid, std::string name) {
  // Built first, because the next statement moves module away.
  std::string key = nid_key(module, nid);
  // insert would keep the old name on a duplicate key; insert_or_assign lets the newer one replace
  // it.
  entries_.insert_or_assign(std::move(key), Entry{std::move(module), nid, std::move(name)});
}

// Returns a copy, so the result stays usable after a later add. An unknown pair gives nullopt, and
// callers choose their own substitute: call_hle prints the number, the histogram prints "unknown".
std::optional<std::string> NidNameTable::nid_name(std::string_view module, u32 nid) const {
  const auto it = entries_.find(nid_key(module, nid));
  if (it == entries_.end()) return std::nullopt;
  return it->second.name;
}

// Expects module,nid,name on each line. A bad line throws, but names from the lines before it have
// already been added and remain in the table.
void NidNameTable::load_nid_csv(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw Error("Cannot open NID CSV: " + path.string());
  std::string line;
  u64 number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in an error matches the line in a text
    // editor.
    ++number;
    // getline can leave the carriage return of a CRLF file, which would end up in the name.
    // Removing it first also turns a lone carriage return into an empty line that is skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment needs its # in the first column; after a leading space the line is parsed as data.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(',');
    // With no first comma, npos is passed on, so the one test below covers both a missing first
    // and a missing second comma.
    const std::size_t second = first == std::string::npos ? first : line.find(',', first + 1);
    // The second part rejects an empty name: in "a,1," the second comma is the last character.
    if (second == std::string::npos || second + 1 >= line.size()) {
      throw Error("Invalid NID CSV line " + std::to_string(number));
    }
    // For "sceCtrl,0x3A622550,name" the commas are at 7 and 18, so the field starts at 8 and is 18
    // - 7 - 1 = 10 characters long.
    const auto nid = parse_nid_field(std::string_view(line).substr(first + 1, second - first - 1));
    if (!nid) throw Error("Invalid NID at CSV line " + std::to_string(number));
    // The name is everything after the second comma, so further commas belong to it: "a,1,b,c"
    // gives "b,c".
    add(line.substr(0, first), *nid, line.substr(second + 1));
  }
}

}  // namespace kelprun
