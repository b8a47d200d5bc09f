// Group 68's items: the equipped-item slots and the obtained and new marks of the save
// record, the loadouts' fields and flags, the materials' bytes, the player-made sets, the
// counting of the items a menu lists, the battle entries' equipment and two player-slot fields.
#include "battle/attach/attach_custom.h"
#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_loadouts.h"
#include "battle/attach/attach_names.h"
#include "battle/attach/attach_tables.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "gamedata/id_list.h"
#include "network/save_items.h"
#include "network/save_record.h"
#include "script/seq_progress_rows.h"
#include "shared/fighter_object.h"

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }
// Drops the upper half and the sign with it, so -1 becomes 65535.
uint32_t low16(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFF; }

// ---- counting the listed items

struct ItemRange {
  // Both ends belong to the range, so {476, 476} is a single item.
  int16_t first, last;
};
constexpr ItemRange kOrdinary[] = {{1, 252}};
constexpr ItemRange kSpecial[] = {{464, 473}, {476, 476}};
// The ordinary range followed by the special ones. nth_item walks those two apart when ordering by
// class, so the three tables must be changed together.
constexpr ItemRange kListed[] = {{1, 252}, {464, 473}, {476, 476}};
// The order of the entries is the order in which the classes are listed.
constexpr uint32_t kAllClasses[] = {0x8142, 0x8128, 0x8181, 0x8804, 0x8110};
// The same order without 0x8804.
constexpr uint32_t kOrdinaryClasses[] = {0x8142, 0x8128, 0x8181, 0x8110};
constexpr int32_t kLoadoutKinds = 6;

// Qualifying items in the order they are walked: how many so far, and the `wanted`-th one.
// An item qualifies when it is obtained; no set restriction of a rule battle is kept, so
// every obtained item is usable.
struct ItemWalk {
  // Positions count from 1. A value of -1 is never reached, so the walk runs to the end and leaves
  // the total in seen.
  int32_t wanted;
  // Kept from one walk to the next, which lets several passes number their items as one list.
  int32_t seen = 0;
  // Stays 0 when the wanted position lies beyond the last qualifying item.
  int32_t found = 0;

  // Returns true as soon as the wanted item is reached, so a caller running several passes knows
  // to stop.
  template <size_t N, typename Pick>
  bool walk(const ItemRange (&ranges)[N], Pick pick) {
    for (const ItemRange& r : ranges) {
      for (int32_t id = r.first; id <= r.last; ++id) {
        // The obtained test comes first, so pick is asked about obtained items only and the others
        // take up no position.
        if (SaveTestItemFlagA(id) == 0 || !pick(id)) continue;
        if (++seen == wanted) {
          found = id;
          return true;
        }
      }
    }
    return false;
  }
  template <size_t N>
  bool walk(const ItemRange (&ranges)[N]) {
    return walk(ranges, [](int32_t) { return true; });
  }
};

enum ItemOrder : int32_t { kById, kByKind, kByClass };

// Finds the n-th obtained item in the chosen order by walking the ranges once per kind or class,
// without building a sorted list. It gives 0 for an unknown order or a position that does not
// exist.
template <size_t R, size_t C>
int32_t nth_item(int32_t order, int32_t n, const ItemRange (&ranges)[R], const uint32_t (&classes)[C],
                 bool with_special) {
  ItemWalk w{n};
  if (n <= 0) return 0;
  switch (order) {
    case kById: w.walk(ranges); break;
    case kByKind:
      // With three obtained items of kind 0 and two of kind 1, position 4 is the first of kind 1,
      // because seen enters the second pass at 3.
      for (int32_t kind = 0; kind < kLoadoutKinds; ++kind) {
        if (w.walk(ranges, [kind](int32_t id) { return low16(AttachGetLoadoutKind(id)) == uint32_t(kind); })) break;
      }
      break;
    case kByClass: {
      bool done = false;
      for (const uint32_t flags : classes) {
        // The flags must equal the class value as a whole, so an ordinary item whose flags match
        // no listed class has no place in this order.
        done = w.walk(kOrdinary, [flags](int32_t id) { return AttachGetLoadoutFlags(id) == flags; });
        if (done) break;
      }
      // Special items follow the classes in id order. They are walked only if the position was not
      // reached before.
      if (!done && with_special) w.walk(kSpecial);
      break;
    }
    default: return 0;
  }
  return w.found;
}

enum ItemCountForm : int32_t { kCountListed, kNthListed, kCountOrdinary, kNthOrdinary };

// ---- the equipped-item slots

constexpr int32_t kEmptySlot = kSaveItemSlotEmpty;

// Loadout field forms 0-5 as the loadout records number them; forms 0, 2, 3 and 5 give 16 bits.
constexpr int32_t kLoadoutFields[] = {0, 4, 1, 2, 3, 5};
// Indexed by form, in step with the table above. Form 0 turns -1 into 65535, while form 1 passes
// it on as -1.
constexpr bool kLoadoutFieldCut[] = {true, false, true, true, false, true};

constexpr int32_t kNameForm = 1, kItemFlagMax = 478;

}  // namespace

// One scratch name shared by the item and name commands. SeqItemName overwrites it, as does
// reading the codes of an item or material name, and SeqCustomSetName and SeqSavedTeamStore take
// their name from it. A script must use the name before the next command that fills the list.
GAME_PIN(SEQ_NAME_SCRATCH) IdList SeqNameScratch;

// The common range check for player slots; some callers use it for the check alone and drop the
// reference.
PlayerSlot& SeqPlayerSlot(const SeqCmd& cmd, int32_t slot) {
  if (slot < 0 || slot >= kBattlePlayers) SeqFatal(cmd.context, cmd.pc, "player slot outside 0-3");
  return GameBattle.player_slots[slot];
}

// A third operand of 0 or more stores that item in the slot; a negative one reads the slot.
uint32_t* SeqItemSlot(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  if (o.v[2] >= 0) {
    SeqSetResult(cmd.thread, result(SaveSetItemSlot(o.v[0], o.v[1], o.v[2])));
    return o.next;
  }
  const int32_t item = SaveGetItemSlot(o.v[0], o.v[1]);
  // Reading can also write: if the item in the slot is not marked obtained, the slot is emptied in
  // the save record and the empty value is returned.
  if (SaveTestItemFlagA(item) == 0) {
    SaveSetItemSlot(o.v[0], o.v[1], kEmptySlot);
    SeqSetResult(cmd.thread, kEmptySlot);
  } else {
    SeqSetResult(cmd.thread, result(item));
  }
  return o.next;
}

uint32_t* SeqLoadoutField(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const int32_t form = o.v[0];
  if (form < 0 || form >= 6) SeqFatal(cmd.context, cmd.pc, "loadout field form outside 0-5");
  // The form is translated to the record's own field number: form 1 reads field 4, and form 4
  // reads field 3.
  const int32_t value = AttachGetLoadoutField(o.v[1], kLoadoutFields[form], o.v[2]);
  SeqSetResult(cmd.thread, kLoadoutFieldCut[form] ? low16(value) : result(value));
  return o.next;
}

// Builds the name in the scratch list whatever the form. Form 1 answers its length in codes, up to
// the end mark or the full list, and other forms answer 0.
uint32_t* SeqItemName(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  IdListClear(&SeqNameScratch);
  AttachGetItemName(&SeqNameScratch, o.v[0], o.v[1]);
  int32_t length = 0;
  while (length < kIdListEntries && SeqNameScratch.codes[length] != kIdListEnd) ++length;
  SeqSetResult(cmd.thread, o.v[2] == kNameForm ? result(length) : 0);
  return o.next;
}

uint32_t* SeqMaterialByte(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  if (o.v[1] != 0 && o.v[1] != 1) SeqFatal(cmd.context, cmd.pc, "material byte form outside 0-1");
  const AttachMaterial* m = AttachGetMaterial(o.v[0]);
  // A material that is not found gives 0 in both forms.
  const int32_t value = m == nullptr ? 0 : o.v[1] == 0 ? m->rank_points : m->byte_69;
  SeqSetResult(cmd.thread, result(value));
  return o.next;
}

// The answer is 1 whatever AttachCustomClear did.
uint32_t* SeqCustomClear(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  AttachCustomClear(o.v[0]);
  SeqSetResult(cmd.thread, 1);
  // Slots in the save record that still hold the cleared set are emptied too, so none of them goes
  // on naming it.
  for (int16_t& slot : GameSave.item_slots) {
    if (slot == o.v[0]) slot = kEmptySlot;
  }
  return o.next;
}

uint32_t* SeqCustomSetItem(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  SeqSetResult(cmd.thread, AttachCustomSetMaterial(o.v[0], o.v[1], o.v[2]) != nullptr ? 1 : 0);
  return o.next;
}

uint32_t* SeqCustomSetValue(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  SeqSetResult(cmd.thread, AttachCustomSetStyle(o.v[0], static_cast<uint32_t>(o.v[1])) != nullptr ? 1 : 0);
  return o.next;
}

// Takes the name from the scratch list, which must have been filled beforehand; of its operands,
// only the set's number is used.
uint32_t* SeqCustomSetName(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  SeqSetResult(cmd.thread, AttachCustomSetName(o.v[0], &SeqNameScratch) != nullptr ? 1 : 0);
  return o.next;
}

// The first operand picks a total or the n-th item, over the listed or the ordinary items. Order
// and position matter only to the n-th forms.
uint32_t* SeqItemCount(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const int32_t order = o.v[1], n = o.v[2];
  int32_t value = 0;
  switch (o.v[0]) {
    case kCountListed: {
      ItemWalk w{-1};
      w.walk(kListed);
      value = w.seen;
      break;
    }
    case kCountOrdinary: {
      ItemWalk w{-1};
      w.walk(kOrdinary);
      value = w.seen;
      break;
    }
    case kNthListed: value = nth_item(order, n, kListed, kAllClasses, true); break;
    // Passes the shorter class list and no special items, so ordering by class stays within the
    // ordinary range.
    case kNthOrdinary: value = nth_item(order, n, kOrdinary, kOrdinaryClasses, false); break;
    default: SeqFatal(cmd.context, cmd.pc, "item count form outside 0-3");
  }
  SeqSetResult(cmd.thread, result(value));
  return o.next;
}

// Operands are the mark, the operation and the item. A first operand of 0 selects the obtained
// marks, and any other value selects the second set.
uint32_t* SeqItemFlagOp(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const int32_t item = o.v[2];
  if (item < 0 || item > kItemFlagMax) SeqFatal(cmd.context, cmd.pc, "item flag outside 0-478");
  // Written first so that setting, clearing and unknown operations answer 0; the test replaces it.
  SeqSetResult(cmd.thread, 0);
  const bool obtained = o.v[0] == 0;
  switch (o.v[1]) {
    case 0: obtained ? SaveSetItemFlagA(item) : SaveSetItemFlagB(item); break;
    case 1: obtained ? SaveClearItemFlagA(item) : SaveClearItemFlagB(item); break;
    case 2: SeqSetResult(cmd.thread, result(obtained ? SaveTestItemFlagA(item) : SaveTestItemFlagB(item))); break;
    default: break;
  }
  return o.next;
}

uint32_t* SeqEntryItemsCheck(const SeqCmd& cmd) {
  uint32_t* unused = nullptr;
  // The operand is decoded only to find the command that follows.
  uint32_t* next = SeqOp1(cmd, &unused);
  SeqSetResult(cmd.thread, result(AttachResolveCancels()) & 0xFF);
  return next;
}

uint32_t* SeqEntryItemsSetup(const SeqCmd& cmd) {
  uint32_t* players = nullptr;
  uint32_t* next = SeqOp1(cmd, &players);
  SeqSetResult(cmd.thread, result(AttachEquipPlayers(SeqInt(players))) & 0xFF);
  return next;
}

uint32_t* SeqLoadoutFlags(const SeqCmd& cmd) {
  uint32_t* id = nullptr;
  uint32_t* next = SeqOp1(cmd, &id);
  SeqSetResult(cmd.thread, AttachGetLoadoutFlags(SeqInt(id)));
  return next;
}

// Whether a material of the fighter fires now on the channel's trigger bits against its
// target: 1 only for a material that fires (a spent once-only one answers 2, which is 0 here).
uint32_t* SeqStatModCheck(const SeqCmd& cmd) {
  uint32_t *fighter = nullptr, *channel = nullptr;
  uint32_t* next = SeqOp2(cmd, &fighter, &channel);
  // The operand word holds the fighter's address and may be 0; the null test below keeps f->target
  // from being read in that case.
  auto* f = reinterpret_cast<FighterObject*>(*fighter);
  const bool fires =
      f != nullptr && AttachTriggerCheck(f, reinterpret_cast<FighterObject*>(f->target), nullptr, *channel, 0) == 1;
  SeqSetResult(cmd.thread, fires ? 1 : 0);
  return next;
}

// The third operand chooses the field: 0 the character, 1 the item. Values are cut to 16 bits, and
// other choices leave the slot unchanged.
uint32_t* SeqSlotFieldSet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  PlayerSlot& slot = SeqPlayerSlot(cmd, o.v[0]);
  if (o.v[2] == 0) slot.character = static_cast<int16_t>(o.v[1]);
  else if (o.v[2] == 1) slot.item_b = static_cast<uint16_t>(o.v[1]);
  return o.next;
}
