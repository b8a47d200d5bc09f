/*
 * Derives a console's MAC, nickname and PSID from its station number alone, so the same station
 * gets the same identity on every run.
 */
#include "talvok/system/console_identity.h"

#include <algorithm>
#include <string_view>

#include "kelprun/sha256.h"

namespace talvok {

namespace {

constexpr std::string_view kPsidLabel = "TalvokNative OpenPSID";

}  // namespace

// The sum is cut to a byte: station 255 would wrap to 0.
ConsoleMac console_mac(kelprun::u8 station) { return {0x02, 0, 0, 0, 0, static_cast<kelprun::u8>(station + 1)}; }

std::string console_nickname(kelprun::u8 station) { return "Player " + std::to_string(station + 1); }

ConsolePsid console_open_psid(kelprun::u8 station) {
  kelprun::Sha256 hash;
  hash.update({reinterpret_cast<const kelprun::u8*>(kPsidLabel.data()), kPsidLabel.size()});
  const ConsoleMac mac = console_mac(station);
  hash.update(mac);
  const std::array<kelprun::u8, 32> digest = hash.finish();
  ConsolePsid psid{};
  // Keeps just the leading digest bytes that fit the PSID.
  std::copy_n(digest.begin(), psid.size(), psid.begin());
  return psid;
}

}  // namespace talvok
