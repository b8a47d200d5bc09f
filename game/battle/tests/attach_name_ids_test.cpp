// The attachment fuzzer reads the names of only some ids (name_ids): those left out would not
// have changed the name list, so it ends as after reading every id, for files that end before
// an id's first field, inside an entry, or hold every id.
#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

#include "../fuzz/attach_tables_input.h"

namespace battle_test {
namespace {

using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kNameListBytes = 24;  // twelve codes

// Name file bytes without the 0xFFFF end code, so that every read inside the file writes codes.
std::vector<u8> name_file(std::size_t size) {
  std::vector<u8> bytes(size);
  u32 seed = 5;
  for (u8& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<u8>((seed >> 16) & 0x7F);
  }
  return bytes;
}

std::vector<u8> list_after(GuestCall& guest, const std::vector<u8>& file, const std::vector<u32>& ids) {
  guest.back_to_start();
  const u32 at = guest.put(0, file);
  attach_tables_fuzz::read_names(guest, at, static_cast<u32>(file.size()), ids);
  std::vector<u8> list(kNameListBytes);
  guest.runtime().memory.copy_out(attach_tables_fuzz::kList, list);
  return list;
}

TEST(AttachNameIds, TheListEndsAsAfterReadingEveryId) {
  GuestCall guest(game_battle_calls_program());
  attach_tables_fuzz::set_up(guest);
  std::vector<u32> every(attach_tables_fuzz::kNameIds);
  std::iota(every.begin(), every.end(), 0u);
  // no field inside, id 0's name alone, id 1 short of its name, id 1's name, ids 0-11, a
  // material past the named sets, the last set, every id
  for (const std::size_t size : {23u, 24u, 191u, 192u, 2000u, 168u * 310 + 24, 168u * 479 + 24, 90000u}) {
    SCOPED_TRACE(::testing::Message() << size << " bytes");
    const std::vector<u8> file = name_file(size);
    const std::vector<u8> whole = list_after(guest, file, every);
    EXPECT_EQ(list_after(guest, file, attach_tables_fuzz::name_ids(static_cast<u32>(size))), whole);
  }
}

}  // namespace
}  // namespace battle_test
