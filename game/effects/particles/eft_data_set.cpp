/*
 * Checks the sections of an effect data set, turns their offsets into addresses in place, binds
 * texture groups to their textures, and gives the rectangle of a cell within a texture.
 * EftDataSetFits reads the offsets while they are still relative, so it has to run before
 * EftDataRelocate. Relocation writes over the same 32-bit words and must run once per loaded set,
 * as a second pass would add the base again. EftCellRect reads a table built at compile time and
 * needs only the group's cell count.
 */
#include "effects/particles/eft_data_set.h"

#include "sdk/format.h"

namespace {

constexpr uint32_t kSectionSizeBack = 12;  // the size word lies 12 bytes before the data
constexpr uint32_t kWord = 4;

uint32_t section_size(const void* data) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data) - kSectionSizeBack);
}

const uint32_t* words(const void* data) { return static_cast<const uint32_t*>(data); }
uint32_t* words(void* data) { return static_cast<uint32_t*>(data); }
uint16_t layout_of(const void* ptl) { return static_cast<const uint16_t*>(ptl)[0]; }

// Where the offsets of a "ptl" section start; false for a layout that gives no definitions.
bool ptl_table_start(const void* ptl, uint32_t* start) {
  const uint16_t layout = layout_of(ptl);
  if (layout != kPtlDense && !EftPtlFirstIndexLayout(layout)) return false;
  *start = layout == kPtlDense ? kPtlDenseTableBytes : kPtlFirstIndexTableBytes;
  return true;
}

// The number of offsets: the word before the table.
uint32_t ptl_count(const void* ptl, uint32_t start) { return words(ptl)[start / kWord - 1]; }

// A record of `bytes` at `offset` lies past the table's end and inside the section.
bool record_fits(uint32_t offset, uint64_t table_end, uint64_t bytes, uint32_t size) {
  // The sum is made in 64 bits so that an offset near the top of the 32-bit range can't wrap and
  // seem to fit.
  return offset % kWord == 0 && offset >= table_end && uint64_t{offset} + bytes <= size;
}

bool ptl_fits(const void* ptl) {
  const uint32_t size = section_size(ptl);
  uint32_t start = 0;
  if (size < kWord) return false;
  // A layout without definitions has no table to check, and EftDataRelocate skips its offsets too.
  if (!ptl_table_start(ptl, &start)) return true;
  if (size < start) return false;
  const uint32_t count = ptl_count(ptl, start);
  const uint64_t table_end = start + uint64_t{count} * kWord;
  if (table_end > size) return false;
  // In a first-index layout the second word plus the count must stay within 32 bits.
  if (EftPtlFirstIndexLayout(layout_of(ptl)) && uint64_t{words(ptl)[1]} + count > 0xFFFFFFFFu) return false;
  const bool dense = layout_of(ptl) == kPtlDense;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = words(ptl)[start / kWord + i];
    // A zero offset is an empty entry in a first-index layout. In a dense table it goes on to
    // record_fits and fails, since it lies before the table's end.
    if (offset == 0 && !dense) continue;
    if (!record_fits(offset, table_end, sizeof(EftpsDef), size)) return false;
  }
  return true;
}

bool txg_fits(const void* txg) {
  const uint32_t size = section_size(txg);
  if (size < kWord) return false;
  const uint32_t count = words(txg)[0];
  const uint64_t table_end = kWord + uint64_t{count} * kWord;
  if (table_end > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = words(txg)[1 + i];
    if (offset != 0 && !record_fits(offset, table_end, sizeof(EftpsTexGroup), size)) return false;
  }
  return true;
}

void add_base(uint32_t* entry, const void* base) {
  *entry += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base));
}

// A table of a count and offsets relative to `base`; the non-zero ones become pointers.
void relocate_counted(uint32_t* count_word, const void* base) {
  for (uint32_t i = 1; i <= *count_word; ++i) {
    if (count_word[i] != 0) add_base(&count_word[i], base);
  }
}

// Both levels of offsets count from the start of the extra block, not from the inner table. The
// outer entry has to become an address first, because the inner table is read through it.
void relocate_extra(uint32_t* extra, uint32_t groups) {
  for (uint32_t i = 1; i <= groups; ++i) {
    if (extra[i] == 0) continue;
    add_base(&extra[i], extra);
    uint32_t* inner = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(extra[i]));
    for (uint32_t k = 1; k <= inner[0]; ++k) {
      if (inner[k] != 0) add_base(&inner[k], extra);
    }
  }
}

// The cell layouts by cell count: 1 x 1, 2 x 1, 2 x 2, 4 x 2 and 4 x 4, row by row from the
// top left; a count uses the first cells of its grid.
struct CellGrid {
  uint8_t columns, rows;
};
constexpr CellGrid kGrids[kTexGroupMaxCells + 1] = {
    {0, 0}, {1, 1}, {2, 1}, {2, 2}, {2, 2}, {4, 2}, {4, 2}, {4, 2}, {4, 2},
    {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};

struct CellTable {
  EftCell cells[kTexGroupMaxCells + 1][kTexGroupMaxCells];
};

constexpr CellTable make_cells() {
  CellTable table{};
  for (uint32_t count = 1; count <= kTexGroupMaxCells; ++count) {
    const CellGrid grid = kGrids[count];
    for (uint32_t c = 0; c < count; ++c) {
      const float column = static_cast<float>(c % grid.columns), row = static_cast<float>(c / grid.columns);
      // Three cells use the 2 x 2 grid, so cell 2 is column 0, row 1 and spans (0, 0.5) to (0.5,
      // 1).
      table.cells[count][c] = {column / grid.columns, row / grid.rows, (column + 1) / grid.columns,
                               (row + 1) / grid.rows};
    }
  }
  return table;
}

constexpr CellTable kCells = make_cells();

}  // namespace

extern "C" {

uint32_t EftSectionSize(const void* data) { return section_size(data); }

int EftDataSetFits(const EftDataSet* set) {
  if (set == nullptr || set->ptl == nullptr || set->txg == nullptr) return 0;
  // If ptl and txg were one section, its words would be relocated twice. Both are known to be
  // non-null here, so a null ref passes.
  if (set->ptl == set->txg || set->ptl == set->ref || set->txg == set->ref) return 0;
  return ptl_fits(set->ptl) && txg_fits(set->txg) ? 1 : 0;
}

void EftDataRelocate(EftDataSet* set) {
  uint32_t start = 0;
  if (ptl_table_start(set->ptl, &start)) {
    uint32_t* offsets = words(set->ptl) + start / kWord;
    const uint32_t count = ptl_count(set->ptl, start);
    for (uint32_t i = 0; i < count; ++i) {
      if (offsets[i] != 0 || layout_of(set->ptl) == kPtlDense) add_base(&offsets[i], set->ptl);
    }
  }
  uint32_t* groups = words(set->txg);
  relocate_counted(groups, set->txg);
  for (uint32_t i = 0; i < groups[0]; ++i) {
    if (groups[1 + i] == 0) continue;
    EftpsTexGroup* group = reinterpret_cast<EftpsTexGroup*>(static_cast<uintptr_t>(groups[1 + i]));
    char name[16];
    // Group 7 looks for the item named 1007; with no dictionary or no such item its texture
    // becomes null.
    snprintf(name, sizeof name, "1%03d", static_cast<int>(i));
    const TexDictItem* item = set->textures != nullptr ? TexDictFind(name, set->textures) : nullptr;
    group->texture = item != nullptr ? item->texture : nullptr;
  }
  if (set->extra != nullptr) relocate_extra(set->extra, groups[0]);
}

const EftCell* EftCellRect(const EftpsTexGroup* group, uint32_t cell) {
  const uint32_t count = group->cells > uint32_t{kTexGroupMaxCells} ? uint32_t{kTexGroupMaxCells} : group->cells;
  // A group of no cells gets the whole texture.
  if (count == 0) return &kCells.cells[1][0];
  // A cell past the end gives the last one: with 3 cells, cell 5 gives cell 2.
  return &kCells.cells[count][cell < count ? cell : count - 1];
}

}  // extern "C"
