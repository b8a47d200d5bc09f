// Message texts into character records: the code units decoded, the reveal times walked, and
// texts inserted into the slots at the top end of a box's array.
#include "sdk/string.h"
#include "ui2d/txt_manager.h"
#include "ui2d/txt_walk.h"

namespace {

constexpr uint32_t kColours[16] = {0x000000ff, 0xffffffff, 0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff,
                                   0x00ffffff, 0xff00ffff, 0x808080ff, 0x800000ff, 0x008000ff, 0x000080ff,
                                   0x808000ff, 0x008080ff, 0x800080ff, 0};
// Index 15, the zero entry, fails the range test in TxtParse, so a colour code naming it leaves
// the current colour unchanged.
constexpr uint32_t kUsedColours = 15;

// For controls and extended codes, operands is the number of units that follow, not their values;
// TxtParse reads those.
struct Unit {
  uint8_t kind;
  int32_t code;
  uint32_t operands;
};

// The top bit is tested first, so a unit with both marker bits set is extended. Narrow example:
// 0x4701 has bit 14 set, giving control code 7 with one operand unit after it.
Unit decode(uint32_t c, bool wide) {
  if (wide) {
    if ((c & 0x80000000u) != 0) return {kTxtExtended, 0, c & 0xFFFF};
    if ((c & 0x40000000u) != 0) return {kTxtControl, static_cast<int32_t>(c >> 16 & 0x3FFF), c & 0xFFFF};
    return {kTxtCharacter, static_cast<int32_t>(c & 0x3FFFFFFF), 0};
  }
  if ((c & 0x8000) != 0) return {kTxtExtended, static_cast<int32_t>(c >> 8 & 0x7F), c & 0xFF};
  if ((c & 0x4000) != 0) return {kTxtControl, static_cast<int32_t>(c >> 8 & 0x3F), c & 0xFF};
  return {kTxtCharacter, static_cast<int32_t>(c & 0x3FFF), 0};
}

// The index counts units, not bytes. Copying through memcpy lets the text begin at any alignment.
uint32_t unit_at(const void* units, uint32_t i, bool wide) {
  const auto* bytes = static_cast<const uint8_t*>(units);
  if (wide) {
    uint32_t w;
    memcpy(&w, bytes + 4 * i, 4);
    return w;
  }
  uint16_t h;
  memcpy(&h, bytes + 2 * i, 2);
  return h;
}

// A taken entry is refused as well as one past the capacity, which stops a growing main text from
// overwriting the inserted blocks above it.
TxtChar* claim(TxtBox* box, uint32_t entry) {
  if (entry >= box->capacity || box->chars[entry].kind != kTxtEmpty) return nullptr;
  TxtChar* c = &box->chars[entry];
  memset(c, 0, sizeof *c);
  return c;
}

// Colour and scale come in separately because codes 7 and 12 change them partway through a text,
// while the rest stays as the settings have it.
void fill(TxtChar* c, const TxtBoxSettings& s, uint32_t colour, const float* scale) {
  c->font = s.font;
  c->layer = s.layer;
  c->colour = colour;
  c->line_align = s.line_align;
  c->char_float = s.char_float;
  c->scale[0] = scale[0];
  c->scale[1] = scale[1];
}

// The slot's start and end entries point back at the code 8 that enters them.
void link_slot(TxtBox* box, int32_t n, int32_t entry) {
  if (n < 1 || n >= static_cast<int32_t>(kTxtSlots)) return;
  const int32_t start = box->settings.insert_start[n];
  // Start 0 means the slot holds no text; entry 0 is where the main text begins.
  if (start <= 0 || static_cast<uint32_t>(start) >= box->capacity) return;
  TxtChar& head = box->chars[start];
  head.operands[2] = entry;
  const int32_t end = head.operands[0];
  if (end > 0 && static_cast<uint32_t>(end) < box->capacity) box->chars[end].operands[2] = entry;
}

void clear_entries(TxtBox* box, uint32_t first, uint32_t count) {
  for (uint32_t i = first; i < first + count && i < box->capacity; ++i) {
    if (box->chars[i].kind == kTxtCharacter && box->count > 0) --box->count;
    memset(&box->chars[i], 0, sizeof box->chars[i]);
  }
}

// The lowest entry taken by an inserted text (the capacity when none is).
uint32_t inserted_floor(const TxtBox* box) {
  uint32_t floor = box->capacity;
  for (uint32_t n = 1; n < kTxtSlots; ++n) {
    const int32_t start = box->settings.insert_start[n];
    if (start > 0 && static_cast<uint32_t>(start) < floor) floor = static_cast<uint32_t>(start);
  }
  return floor;
}

// Time -1 keeps a character hidden under the typewriter flag. This must run before TxtRevealTimes,
// which overwrites it only for the characters it gives a time.
void hide_all(TxtBox* box) {
  for (uint32_t i = 0; i < box->capacity; ++i) {
    box->chars[i].flags |= kTxtHidden;
    box->chars[i].time = -1;
  }
}

// A speed of 200 percent turns 512 into 256. The product is taken in 64 bits so that it cannot
// overflow, and zero or a negative percentage makes the time 0.
int32_t divide_time(int32_t time, int32_t percent) {
  return percent <= 0 ? 0 : static_cast<int32_t>(int64_t{time} * 100 / percent);
}

}  // namespace

extern "C" {

// Operand counts past 8 keep 8 and skip the rest, never past the text.
int TxtParse(TxtBox* box, TxtBoxSettings* s, uint32_t first, uint32_t bytes, const void* units) {
  if (box->chars == nullptr) return 0;
  const bool wide = s->wide_codes == 1;
  // The division drops a trailing partial unit: 7 bytes of narrow codes give 3 units.
  const uint32_t n = bytes / (wide ? 4 : 2);
  TxtChar* head = claim(box, first);
  if (head == nullptr) return 0;
  head->kind = kTxtControl;
  head->code = kTxtStart;
  head->operand_count = 2;
  uint32_t colour = s->colour;
  float scale[2] = {s->glyph_scale[0], s->glyph_scale[1]};
  uint32_t entry = first + 1;
  uint32_t characters = 0;
  for (uint32_t u = 0; u < n; ++entry) {
    const Unit unit = decode(unit_at(units, u++, wide), wide);
    TxtChar* c = claim(box, entry);
    if (c == nullptr) return 0;
    c->kind = unit.kind;
    c->code = unit.code;
    fill(c, *s, colour, scale);
    if (unit.kind == kTxtCharacter) {
      TxtGlyphInfo info;
      const int found = TxtGlyph(s->font, unit.code, &info, c->uv);
      // A glyph of class 2 is stored as a break control, so layout and reveal timing treat it as a
      // line end.
      if (found != 0 && info.glyph_class == 2) {
        c->kind = kTxtControl;
        c->code = kTxtBreak;
      } else if (found != 0 && info.glyph_class != 0) {
        c->width = info.width * scale[0];
        c->height = info.height * scale[1];
      }
      ++characters;
      continue;
    }
    // u is already past the code itself. With 10 operands announced and 12 units left, 8 are kept
    // and 10 skipped; with 3 left, 3 are kept and the loop ends.
    const uint32_t available = n - u;
    const uint32_t given = unit.operands < available ? unit.operands : available;
    const uint32_t kept = given < kTxtOperands ? given : kTxtOperands;
    for (uint32_t k = 0; k < kept; ++k) c->operands[k] = static_cast<int32_t>(unit_at(units, u + k, wide));
    c->operand_count = static_cast<int32_t>(kept);
    u += given;
    if (unit.kind != kTxtControl || kept == 0) continue;
    const int32_t a = c->operands[0];
    // The new colour reaches only later records; this one was already filled with the old.
    if (unit.code == kTxtColour && a >= 0 && static_cast<uint32_t>(a) < kUsedColours) colour = kColours[a];
    if (unit.code == kTxtInsert) link_slot(box, a, static_cast<int32_t>(entry));
    if (unit.code == kTxtScale && kept >= 2) {
      // Operands are percentages that replace the box's glyph scale rather than multiply it: 150
      // gives 1.5.
      scale[0] = static_cast<float>(a) / 100.0f;
      scale[1] = static_cast<float>(c->operands[1]) / 100.0f;
    }
  }
  TxtChar* tail = claim(box, entry);
  if (tail == nullptr) return 0;
  tail->kind = kTxtControl;
  tail->code = kTxtEnd;
  tail->operand_count = 3;
  tail->operands[0] = static_cast<int32_t>(first);
  tail->operands[1] = static_cast<int32_t>(entry - first + 1);
  tail->operands[2] = -1;
  head->operands[0] = static_cast<int32_t>(entry);
  head->operands[1] = tail->operands[1];
  box->count += characters;
  return 1;
}

// Each character gets the running time before its own duration is added. With 256 per character
// and 128 per space, "A B" gets 0, 256 and 384, and the total is 640.
uint32_t TxtRevealTimes(TxtBox* box) {
  const TxtBoxSettings& s = box->settings;
  int32_t times[3] = {s.char_time, s.space_time, s.break_time};
  int64_t t = 0;
  TxtWalker w;
  TxtWalkBegin(&w, box, kTxtWalkReveal);
  for (int32_t i = TxtWalkNext(&w); i >= 0; i = TxtWalkNext(&w)) {
    TxtChar& c = box->chars[i];
    if (c.kind == kTxtCharacter) {
      TxtGlyphInfo info;
      float uv[4];
      TxtGlyph(c.font, c.code, &info, uv);
      // Class 0, which TxtGlyph also reports for unknown codes, takes no time and keeps its -1.
      if (info.glyph_class == 0) continue;
      c.time = static_cast<int32_t>(t);
      t += info.glyph_class == 1 ? times[1] : times[0];
    } else if (c.kind == kTxtControl) {
      const int32_t a = c.operand_count > 0 ? c.operands[0] : 0;
      if (c.code == kTxtBreak) t += times[2];
      if (c.code == kTxtPause) t += times[1];
      if (c.code == kTxtWait) t += a;
      if (c.code == kTxtSpeed) {
        // The divided times are stored back, so a later speed code works on the already changed
        // values.
        for (int32_t& time : times) time = divide_time(time, a);
      }
    }
  }
  const uint32_t total = t < 0 ? 0 : t > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(t);
  box->settings.total_time = total;
  return total;
}

int TxtSetText(int32_t index, const TxtMessage* message) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr || box->chars == nullptr) return 0;
  TxtBoxSettings& s = box->settings;
  s.current_time = s.total_time = 0;
  // Clearing stops below the lowest inserted block, so slot texts survive a new main text.
  clear_entries(box, 0, inserted_floor(box));
  int ok = 1;
  if (message != nullptr && message->offset != 0) {
    TxtBoxSettings work = s;
    ok = TxtParse(box, &work, 0, message->bytes, reinterpret_cast<const uint8_t*>(message) + message->offset);
  }
  hide_all(box);
  TxtRevealTimes(box);
  s.layer = 6;
  s.layout_flags &= ~kTxtRevealHeld;
  return ok;
}

void TxtClearSlot(int32_t index, int32_t slot) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr || box->chars == nullptr || slot < 1 || slot >= static_cast<int32_t>(kTxtSlots)) return;
  TxtBoxSettings& s = box->settings;
  if (s.insert_start[slot] > 0) clear_entries(box, static_cast<uint32_t>(s.insert_start[slot]), static_cast<uint32_t>(s.insert_count[slot]));
  s.insert_start[slot] = s.insert_count[slot] = 0;
}

// The block is decoded after the main text and then moved just below the blocks inserted
// before it; the slot's link to its code 8 is kept across a replacement.
int TxtInsertText(int32_t index, int32_t slot, const TxtMessage* message) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr || box->chars == nullptr || slot < 1 || slot >= static_cast<int32_t>(kTxtSlots)) return 0;
  TxtBoxSettings& s = box->settings;
  s.current_time = s.total_time = 0;
  int32_t link = -1;
  if (s.insert_start[slot] > 0) {
    // The link must be read before TxtClearSlot, which zeroes the record holding it.
    link = box->chars[s.insert_start[slot]].operands[2];
    TxtClearSlot(index, slot);
  }
  const uint32_t main_end = box->chars[0].kind == kTxtControl && box->chars[0].code == kTxtStart
                                ? static_cast<uint32_t>(box->chars[0].operands[0]) + 1
                                : 0;
  int ok = 0;
  if (message != nullptr && message->offset != 0) {
    TxtBoxSettings work = s;
    const uint32_t before = box->count;
    ok = TxtParse(box, &work, main_end, message->bytes, reinterpret_cast<const uint8_t*>(message) + message->offset);
    const uint32_t used = ok != 0 ? static_cast<uint32_t>(box->chars[main_end].operands[1]) : 0;
    const uint32_t floor = inserted_floor(box);
    // The destination must lie wholly above the decoded block, or the memset below would wipe part
    // of the moved copy. With main_end 10, used 20 and floor 100, the block goes to 80; with floor
    // 45 it would go to 25, below 30, and is refused. The first comparison keeps the unsigned
    // subtraction from wrapping.
    if (ok != 0 && floor >= used && floor - used >= main_end + used) {
      const uint32_t to = floor - used;
      memmove(&box->chars[to], &box->chars[main_end], used * sizeof(TxtChar));
      memset(&box->chars[main_end], 0, used * sizeof(TxtChar));
      // Start and end records hold absolute entries, so both are rewritten after the move; the
      // record count in operand 1 stays valid.
      box->chars[to].operands[0] = static_cast<int32_t>(to + used - 1);
      box->chars[to + used - 1].operands[0] = static_cast<int32_t>(to);
      s.insert_start[slot] = static_cast<int32_t>(to);
      s.insert_count[slot] = static_cast<int32_t>(used);
      box->chars[to].operands[2] = box->chars[to + used - 1].operands[2] = link;
      for (uint32_t i = to; i < to + used; ++i) {  // the moved block's own codes 8 point at their new entries
        const TxtChar& c = box->chars[i];
        if (c.kind == kTxtControl && c.code == kTxtInsert && c.operand_count > 0) {
          link_slot(box, c.operands[0], static_cast<int32_t>(i));
        }
      }
    } else {
      // Decoded where it cannot stay, or not at all: nothing of it is kept.
      for (uint32_t i = main_end; i < box->capacity && i < inserted_floor(box); ++i) {
        // Parsing fills entries without gaps, so the first empty one marks the end of what it
        // wrote.
        if (box->chars[i].kind == kTxtEmpty) break;
        memset(&box->chars[i], 0, sizeof box->chars[i]);
      }
      box->count = before;
      ok = 0;
    }
  }
  // An inserted text can shift the reveal of what follows it, so the times of the whole box are
  // rebuilt.
  hide_all(box);
  TxtRevealTimes(box);
  return ok;
}

}  // extern "C"
