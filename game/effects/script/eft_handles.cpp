// The handle registry: three banks of twelve keys, each with a value, and the shared vectors
// and matrices every instance reaches.
#include "effects/script/eft_script.h"
#include "sdk/string.h"

// A row counts only while its in_use entry is set; keys and values of free rows may be stale.
EftScriptShared GameEftScriptShared;

namespace {

bool bank_ok(int32_t bank) { return bank >= 0 && bank < kEftHandleBanks; }

// Testing in_use first matters because removal leaves the old key behind.
int find(uint32_t key, int32_t bank) {
  for (int i = 0; i < kEftHandleEntries; ++i) {
    if (GameEftScriptShared.in_use[i][bank] != 0 && GameEftScriptShared.keys[i][bank] == key) return i;
  }
  return -1;
}

}  // namespace

extern "C" {

// Takes the bank's first free row. Returns 0 for a bad bank, a full bank or a key already present,
// whose value stays unchanged.
int EftHandleAdd(uint32_t key, uint32_t value, int32_t bank) {
  if (!bank_ok(bank) || find(key, bank) >= 0) return 0;
  for (int i = 0; i < kEftHandleEntries; ++i) {
    if (GameEftScriptShared.in_use[i][bank] != 0) continue;
    GameEftScriptShared.in_use[i][bank] = 1;
    GameEftScriptShared.keys[i][bank] = key;
    GameEftScriptShared.values[i][bank] = value;
    return 1;
  }
  return 0;
}

// A result of 0 can mean a bad bank, an absent key or a stored value of 0.
uint32_t EftHandleFind(uint32_t key, int32_t bank) {
  if (!bank_ok(bank)) return 0;
  const int i = find(key, bank);
  return i >= 0 ? GameEftScriptShared.values[i][bank] : 0;
}

int EftHandleRemove(uint32_t key, int32_t bank) {
  if (!bank_ok(bank)) return 0;
  const int i = find(key, bank);
  if (i < 0) return 0;
  GameEftScriptShared.in_use[i][bank] = 0;
  return 1;
}

// Frees every row of every bank but leaves the shared vectors and matrices untouched.
void EftHandlesClear(void) {
  memset(GameEftScriptShared.in_use, 0, sizeof GameEftScriptShared.in_use);
}

}  // extern "C"
