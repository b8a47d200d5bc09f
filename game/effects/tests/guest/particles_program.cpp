// The effect random numbers and the effect data sets as a guest program: seeds drawn and
// folded, then each input ".par" checked, loaded into its slot, its batches built from the
// input's specs and freed again, every step reported. The file, heap and owner lie at fixed
// addresses, so both builds report the same words.
#include "core/base/heap.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "files/res_cache.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMark = 0xEEEE0000u;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kDraws = 10000;
constexpr uint32_t kFileBytes = 64u << 10;
constexpr uint32_t kMaxSpecs = 256;
constexpr uint32_t kReported = 48;  // definitions and groups reported per set
constexpr uint32_t kExtraAt = 48u << 10;  // where a case's extra table lies in the file buffer

// What a case does after building its batches once.
enum CaseOps : uint32_t { kBuildTwice = 1, kWithOwner = 2, kFillCheck = 4, kFreeAll = 8 };

FIXED_ADDRESS alignas(64) uint8_t arena[256u << 10];
FIXED_ADDRESS alignas(16) uint8_t file[kFileBytes];
FIXED_ADDRESS EftBatchSpec specs[kMaxSpecs];
FIXED_ADDRESS FighterObject owner;

uint32_t fnv(uint32_t hash, uint32_t word) {
  for (int i = 0; i < 4; ++i) hash = (hash ^ ((word >> (8 * i)) & 0xFF)) * 16777619u;
  return hash;
}

uint32_t bits(float value) {
  uint32_t out;
  memcpy(&out, &value, 4);
  return out;
}

// Each kind of draw folded over 10,000 draws, from reset seeds and from seeds written in the
// middle of a run, as a rollback does.
void report_draws() {
  EftRandReset();
  uint32_t unit = 2166136261u, ranged = 2166136261u, integer = 2166136261u, wide = 2166136261u;
  for (uint32_t i = 0; i < kDraws; ++i) unit = fnv(unit, bits(effect_rand_unit()));
  for (uint32_t i = 0; i < kDraws; ++i) ranged = fnv(ranged, bits(effect_rand(-3.0f, 5.0f)));
  for (uint32_t i = 0; i < kDraws; ++i) integer = fnv(integer, static_cast<uint32_t>(EftRandInt(-7, 1000)));
  GameEftSeeds.a = 0x89ABCDEFu;
  for (uint32_t i = 0; i < kDraws; ++i) wide = fnv(wide, static_cast<uint32_t>(EftRandInt(-40000, 70000)));
  const uint32_t folded[] = {unit, ranged, integer, wide, GameEftSeeds.a, GameEftSeeds.b};
  for (const uint32_t w : folded) result_put(w);
  EftRandReset();
  result_put(GameEftSeeds.a | GameEftSeeds.b);
  result_put(kMark);
}

// Cell rectangles by cell count and number: counts past 16 and cells past a layout included.
void report_cells() {
  const uint32_t cases[][2] = {{1, 0}, {2, 1}, {3, 2}, {3, 3}, {4, 3}, {5, 6}, {16, 15}, {16, 20}, {20, 5}, {0, 0}};
  for (const auto& c : cases) {
    EftpsTexGroup group = {};
    group.cells = c[0];
    const EftCell* cell = EftCellRect(&group, c[1]);
    const float corners[] = {cell->u0, cell->v0, cell->u1, cell->v1};
    for (const float v : corners) result_put(bits(v));
  }
  result_put(kMark);
}

uint32_t relative(const void* p) {
  return p != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(p) - file) : kNone;
}

void report_slot(uint32_t slot) {
  const EftDataSlot* s = EftDataSlotGet(slot);
  result_put(s->def_count);
  result_put(s->group_count);
  for (uint32_t i = 0; i < s->def_count && i < kReported; ++i) result_put(relative(EftDataSlotDef(slot, i)));
  for (uint32_t i = 0; i < s->group_count && i < kReported; ++i) {
    const EftpsTexGroup* g = EftDataSlotGroup(slot, i);
    result_put(relative(g));
  }
}

uint32_t batch_ordinal(const EftpsBatch* batch) {
  uint32_t n = 0;
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next, ++n) {
    if (l->owner == batch) return n;
  }
  return kNone;
}

void report_batches(uint32_t slot) {
  uint32_t count = 0;
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) ++count;
  result_put(count);
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) {
    const EftpsBatch* b = static_cast<const EftpsBatch*>(l->owner);
    for (uint32_t w = 0; w < kBatchKeyWords; ++w) result_put(reinterpret_cast<const uint32_t*>(b)[w]);
    result_put(static_cast<uint32_t>(b->capacity));
    result_put(static_cast<uint32_t>(b->owner_id));
  }
  const EftDataSlot* s = EftDataSlotGet(slot);
  result_put(static_cast<uint32_t>(s->uses));
  for (uint32_t i = 0; i < s->batch_table_size && i < kReported; ++i) result_put(batch_ordinal(s->batches[i]));
}

// How many particles the first definition's batch takes before it is full.
void report_fill(uint32_t slot) {
  uint32_t taken = 0;
  while (taken < 1000 && EftpsBatchAcquire(slot, 0) != nullptr) ++taken;
  result_put(taken);
}

bool read_case(uint32_t* ops, uint32_t* size, uint32_t* extra) {
  uint32_t head[4];
  if (guest_input_read(head, sizeof head) == 0 || head[1] > kExtraAt || head[2] > kMaxSpecs ||
      head[3] > kFileBytes - kExtraAt) {
    return false;
  }
  *ops = head[0];
  *size = head[1];
  *extra = head[3];
  memset(file, 0, kFileBytes);
  memset(specs, 0, sizeof specs);
  return guest_input_read(file, (head[1] + 3) & ~3u) != 0 &&
         guest_input_read(specs, head[2] * sizeof(EftBatchSpec)) != 0 && guest_input_read(file + kExtraAt, head[3]) != 0;
}

// The extra table as the slot sees it, every pointer relative to the file buffer.
void report_extra(uint32_t slot) {
  const EftDataSlot* s = EftDataSlotGet(slot);
  result_put(relative(s->extra));
  if (s->extra == nullptr) return;
  for (uint32_t g = 0; g < s->group_count; ++g) {
    const uint32_t* list = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(s->extra[g]));
    result_put(relative(list));
    if (list == nullptr) continue;
    result_put(list[0]);
    for (uint32_t k = 1; k <= list[0]; ++k) result_put(relative(reinterpret_cast<const void*>(static_cast<uintptr_t>(list[k]))));
  }
}

void run_case(uint32_t ops, uint32_t size, uint32_t extra) {
  EftDataSet set = {nullptr, file, ResParChunk(file, size, "ptl"), ResParChunk(file, size, "ref"),
                    ResParChunk(file, size, "txg"), extra != 0 ? reinterpret_cast<uint32_t*>(file + kExtraAt) : nullptr};
  const int fits = EftDataSetFits(&set);
  result_put(static_cast<uint32_t>(fits));
  if (fits == 0) return;
  const int32_t slot = EftDataLoad(&set);
  result_put(static_cast<uint32_t>(slot));
  if (slot < 0) return;
  report_slot(static_cast<uint32_t>(slot));
  if (extra != 0) report_extra(static_cast<uint32_t>(slot));
  const FighterObject* who = (ops & kWithOwner) != 0 ? &owner : nullptr;
  EftpsBuildBatches(&set, who, specs, -1);
  if ((ops & kBuildTwice) != 0) EftpsBuildBatches(&set, who, specs, -1);
  report_batches(static_cast<uint32_t>(slot));
  if ((ops & kFillCheck) != 0) report_fill(static_cast<uint32_t>(slot));
  // A slot built twice needs two frees; the first leaves every batch.
  for (uint32_t round = 0; round < ((ops & kBuildTwice) != 0 ? 2u : 1u); ++round) {
    if ((ops & kFreeAll) != 0) {
      EftpsFreeAllBatches();
    } else if ((ops & kWithOwner) != 0) {
      EftpsFreeBatchesByOwner(owner.slot + 100);
    } else {
      EftpsFreeBatchesBySlot(slot);
    }
    result_put(EftpsBatchList()->next == EftpsBatchList() ? 0u : 1u);
  }
  result_put(static_cast<uint32_t>(EftDataSlotInUse(static_cast<uint32_t>(slot))));
  HeapCheck(&MainHeap);
  result_put(HeapUsedBlocks(&MainHeap));
}

}  // namespace

extern "C" void test_main(void) {
  report_draws();
  report_cells();
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  EftpsBatchesInit();
  owner.slot = 3;
  uint32_t ops = 0, size = 0, extra = 0;
  while (read_case(&ops, &size, &extra)) {
    run_case(ops, size, extra);
    result_put(kMark);
  }
  result_put(kMark + 1);
}
