// Command 2: the ring effect made from blocks of the script's data (with its first circle
// placed on a matrix, a node or a point), and its fields while it lives.
#include "battle/battle_state.h"
#include "effects/commands/eft_cmd_objects.h"
#include "effects/system/eft_res_sets.h"
#include "render3d/model/mdl_nodes.h"

namespace {

using eft_cmd::vector_at;

// Applied to the inline words of row 10 only: a word of 10 is stored as 2560, whereas the operand
// form stores its cells without scaling.
constexpr int32_t kFrameTime = 256;
constexpr int kKindFlagsWord = 1;

EftRing* ring_at(const uint32_t* cell) { return reinterpret_cast<EftRing*>(EftAddress(*cell)); }

// The item list is circular and its head sits inside the ring, so a head whose next is itself
// means an empty list. That gives null, which each caller must test.
EftRingItem* first_item(EftRing* r) {
  return r->items.next != &r->items ? static_cast<EftRingItem*>(r->items.next->data) : nullptr;
}

// A null model gives a null matrix instead of stopping the row, so row 13 with no model clears the
// first circle's matrix.
const SdkMat4* node_matrix(ModelInstance* model, uint32_t node) {
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model, static_cast<int32_t>(node)))
                          : nullptr;
}

// The first circle's repeat, scale, x scale and orientation from four words.
void set_circle(EftRingItem* item, const uint32_t* w) {
  // Callers pass the position of the repeat word: w + 4 after a block and an offset, w + 1
  // straight after a block. The scales are read as floats, the other two as plain words.
  item->repeat = static_cast<int32_t>(w[0]);
  item->scale = EftFloat(w + 1);
  item->x_scale = EftFloat(w + 2);
  item->orientation = w[3];
}

// 0-2: owner A, model B with no block, w0, or w0 and w1; 3, 4: the first circle on matrix A or
// on model A's node B; 5: held at point A; 20: oriented, at point A along B.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const int operands = sub == 3 || sub == 5 ? 1 : 2;
  const Instr in = fetch(context, thread, pc, caller, operands);
  const uint32_t* w = in.next;
  // Sub 1 has no inline words, so the word at w already belongs to the next command and must not
  // be resolved as a block.
  uint32_t* block = sub == 1 ? nullptr : EftCmdDataPtr(context, w, caller);
  EftRing* r = nullptr;
  uint32_t* next = in.next;
  if (sub <= 2) {
    r = EftSpawnRing(fighter_at(in.cells[0]), model_at(in.cells[1]), block,
                     sub == 2 ? EftCmdDataPtr(context, w + 1, caller) : nullptr);
    // Words taken: one for sub 0 (the block), none for sub 1, two for sub 2.
    next += sub == 1 ? 0 : sub == 2 ? 2 : 1;
  } else if (sub <= 4) {
    r = EftSpawnRing(nullptr, nullptr, block, nullptr);
    // The first circle is missing when the spawn fails or when the ring has no items; the words
    // are still skipped below, so the script stays in step either way.
    if (EftRingItem* item = r != nullptr ? first_item(r) : nullptr) {
      item->matrix = sub == 3 ? eft_cmd::matrix_at(in.cells[0]) : node_matrix(model_at(in.cells[0]), *in.cells[1]);
      item->offset = {EftFloat(w + 1), EftFloat(w + 2), EftFloat(w + 3)};
      set_circle(item, w + 4);
    }
    // One block word, three for the offset and four for the circle.
    next += 8;
  } else {
    // This flag goes into the script's block before the spawn reads it, while the held flag of sub
    // 5 is set on the finished ring and leaves the block alone.
    if (sub == 20) block[kKindFlagsWord] |= kEftRingOriented;
    r = EftSpawnRing(nullptr, nullptr, block, nullptr);
    if (r != nullptr && sub == 5) r->kind_flags |= kEftRingHeld;
    if (EftRingItem* item = r != nullptr ? first_item(r) : nullptr) {
      // For sub 20 the offset holds the direction B and no matrix is used; sub 5 keeps the matrix
      // and offset the spawn gave the circle.
      if (sub == 20) {
        item->matrix = nullptr;
        item->offset = vector_at(in.cells[1]);
      }
      item->stored = vector_at(in.cells[0]);
      set_circle(item, w + 1);
    }
    next += 5;
  }
  EftCmdSetResults(thread, EftWordOf(r), caller);
  return next;
}

// The operand count and inline words of the changing rows 6-28 (10, 11, 13 and 16 by form).
constexpr RowShape kChanging[] = {{2, 0}, {3, 0}, {3, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 2}, {2, 0}, {1, 3},
                               {1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 3}, {2, 1}, {2, 0},
                               {1, 1}, {2, 0}, {2, 0}, {2, 0}, {2, 0}};

// The rows whose words depend on a form word after A: the extra operands of form 1 (13: any
// form but 0) and the inline words of form 0.
struct FormShape {
  uint32_t sub;
  uint8_t extra_operands, form0_words;
};
// Row 10, for example, reads three more operands in form 1 and skips three inline words in form 0.
constexpr FormShape kForms[] = {{10, 3, 3}, {11, 2, 2}, {13, 1, 1}, {16, 1, 1}};

// Works out where the next command starts before it looks at the ring, because the length of these
// rows is known only once the form word and any extra operands have been read. Only then does it
// change the ring.
uint32_t* change_by_form(void* context, void* thread, uint32_t* pc, const FormShape& shape, int caller) {
  const bool model_row = shape.sub == 13;
  Instr in = fetch(context, thread, pc, caller, model_row ? 2 : 1);
  EftRing* r = ring_at(in.cells[0]);
  const uint32_t form = in.next[0];
  const bool operand_form = model_row ? form != 0 : form == 1;
  uint32_t* cells[3] = {};
  uint32_t* next = in.next + 1;
  if (operand_form) {
    // Each call returns the position after the operand it read, so the operands must be read in
    // order and next carried from one to the next.
    for (int i = 0; i < shape.extra_operands; ++i) next = EftCmdOperand(context, thread, &cells[i], next, caller);
  } else if (model_row || form == 0) {
    next += shape.form0_words;
  }
  // For rows 10, 11 and 16 a form other than 0 or 1 changes nothing and takes just the form word.
  // Row 13 accepts every form.
  if (r == nullptr || (!operand_form && !(model_row || form == 0))) return next;
  const uint32_t* w = in.next + 1;
  EftRingItem* item = first_item(r);
  switch (shape.sub) {
    case 10:
      if (operand_form) {
        r->fade_in = EftInt(cells[0]);
        r->life = *cells[1];
        r->fade_out = EftInt(cells[2]);
      } else {
        r->fade_in = static_cast<int32_t>(w[0]) * kFrameTime;
        r->life = w[1] * kFrameTime;
        r->fade_out = static_cast<int32_t>(w[2]) * kFrameTime;
      }
      break;
    case 11:
      r->inner_colour = operand_form ? *cells[0] : w[0];
      r->outer_colour = operand_form ? *cells[1] : w[1];
      break;
    case 13:
      if (item != nullptr) item->matrix = node_matrix(model_at(in.cells[1]), operand_form ? *cells[0] : w[0]);
      break;
    default:  // 16
      if (operand_form) {
        // Form 1 scales every circle of the ring, form 0 only the first.
        for (EftObjLink* link = r->items.next; link != &r->items; link = link->next) {
          static_cast<EftRingItem*>(link->data)->scale = EftFloat(cells[0]);
        }
      } else if (item != nullptr) {
        item->scale = EftFloat(w);
      }
      break;
  }
  return next;
}

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  for (const FormShape& f : kForms) {
    if (f.sub == sub) return change_by_form(context, thread, pc, f, caller);
  }
  // The table starts at row 6, so row 12 reads entry 6: one operand and two inline words. Entry
  // 14, for sub 20, is only a filler, since that sub-code creates.
  const RowShape shape = kChanging[sub - 6];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftRing* r = ring_at(in.cells[0]);
  const uint32_t* w = in.next;
  // The operands are already behind in.next, so a null ring has only its inline words left to
  // skip.
  if (r == nullptr) return in.next + shape.words;
  EftRingItem* item = first_item(r);
  // Rows with a single operand have no second cell. Where the second operand is a fighter or a
  // matrix, b is just its raw word and the row reads the cell again in its own way.
  const uint32_t b = in.cells[1] != nullptr ? *in.cells[1] : 0;
  switch (sub) {
    case 6: r->flags = b; break;
    case 7:
    case 8:
      // Row 7 takes the id from a fighter, row 8 takes it as a plain number; both take the code
      // from the third operand.
      r->kill_id = sub == 7 ? ChrOwnerId(fighter_at(in.cells[1])) : static_cast<int32_t>(b);
      r->kill_code = EftInt(in.cells[2]);
      break;
    case 9: r->owner = fighter_at(in.cells[1]); break;
    case 12:
      r->u_scale = EftFloat(w);
      r->v_scale = EftFloat(w + 1);
      break;
    case 14:
      if (item != nullptr) item->offset = {EftFloat(w), EftFloat(w + 1), EftFloat(w + 2)};
      break;
    case 15:
      if (item != nullptr) item->repeat = static_cast<int32_t>(w[0]);
      break;
    case 17: r->flags |= kEftObjAskFade; break;
    case 18: r->flags |= kEftObjAskEnd; break;
    case 19: r->segments = w[0]; break;
    case 21: {
      const TexDictItem* tex = EftResTexEntry(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2]));
      // An entry that is not found clears the texture; the old one is not kept.
      r->texture = tex != nullptr ? &tex->texture : nullptr;
      break;
    }
    case 22:
      // Latches the action the fighter is in at this moment; a null fighter leaves both fields as
      // they were.
      if (const FighterObject* f = fighter_at(in.cells[1])) {
        r->action_latch = f->action;
        r->end_at_once = static_cast<uint8_t>(w[0]);
      }
      break;
    case 23: r->flags |= b; break;
    case 24:
      if (item != nullptr) item->node_index = static_cast<int32_t>(w[0]);
      break;
    case 25: r->options |= b; break;
    case 26: r->flags &= ~b; break;
    case 27:
      if (item != nullptr) item->matrix = eft_cmd::matrix_at(in.cells[1]);
      break;
    default: r->options &= ~b; break;  // 28
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdRing(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  // Sub 20 has to be caught here, before the range test below would send it to the changing rows.
  if (sub <= 5 || sub == 20) return create(context, thread, pc, sub, caller);
  if (sub <= 28) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 2");
}
