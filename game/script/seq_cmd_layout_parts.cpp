// Group 43: single parts of the current layout: their picture, layer and draw mode, texture
// coordinates and size, flags, parent links, user words, copies and resets, and the queries
// that hand a part's address, flags or picture size back to the script. Part indexes and
// ranges are checked against the layout; user-word numbers follow the library's rule.
#include "script/seq_layout_access.h"
#include "core/base/seq_numbers.h"
#include "sdk/string.h"
#include "ui2d/layout.h"
#include "ui2d/tex_packs.h"

namespace {

// Lets a script change and query single layout parts: SeqGroupLytParts runs a row of kPartRows,
// whose handler reads the command's words through a Values cursor, resolves the part, calls the
// layout library or touches the part's fields, and returns the cursor as the next command. Since
// reading a value moves the cursor, words must be read in command order. C++ leaves the order of
// function arguments open, so a handler puts earlier reads in statements of their own and leaves
// at most one inside a call. Reads also come before an early return, or the script would resume in
// the middle of a command.
enum : uint32_t { kCornersGiven = 0xE000, kPictureQueried = kLytChanged | kLytLive };
// Scripts pass these numbers directly, and part_track_busy accepts the span from the first to the
// last, so the order and the lack of gaps matter.
enum TrackKind : int32_t { kPosKind, kScaleKind, kRotKind };
// Stored in the arg column of kPartRows to tell the three part_link_outside rows apart.
enum LinkKind : uint8_t { kLinkObject, kLinkBone, kLinkAux };

using Values = SeqLayoutValues;

Values inline_values(const SeqCmd& cmd) { return Values{cmd, cmd.pc + 1}; }

uint32_t* part_setup(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const int32_t image = v.i();
  const uint32_t mode = v.u();
  const int32_t layer = v.i();
  LytPartSetup(part, image, mode, layer, v.u());
  return v.at;
}

// A part and one value handed to a setter.
template <typename T, void (*set)(LayoutPart*, T)>
uint32_t* part_value(const SeqCmd& cmd) {
  // The setter is a template argument, so a new command of this shape needs only a row in the
  // table. The word is read unsigned and then cast, which keeps negative layers and counters
  // intact.
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  set(part, static_cast<T>(v.u()));
  return v.at;
}

template <void (*op)(LayoutPart*)>
uint32_t* part_only(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  op(v.part());
  return v.at;
}

uint32_t* part_link_part(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const int32_t parent = v.i();
  LytPartLinkPart(part, parent, v.u());
  return v.at;
}

uint32_t* part_set_place_bits(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t bits = v.u();
  LytPartSetAttr(part, bits, v.u());
  return v.at;
}

uint32_t* part_address(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const LayoutPart* part = v.part();
  // The matrix lies inside the part or is reached through it, so arg 1 hands back the address that
  // part->matrix yields, not a copy of its values.
  SeqSetResult(cmd.thread, cmd.arg == 0 ? SeqWordOf(part) : SeqWordOf(part->matrix));
  return v.at;
}

// Gives a plain field write the signature part_value expects. part_set_link_data fills the same
// field, but with the address of package data instead of a literal word.
void set_link_word(LayoutPart* part, uint32_t word) { part->kind_data = word; }

uint32_t* part_copy(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const int32_t dst = v.i(), src = v.i();
  // The library call takes indexes, so these two lookups serve only to check them and their
  // results are dropped.
  SeqPartOf(cmd, dst);
  SeqPartOf(cmd, src);
  LytCopyPart(SeqLayoutOf(cmd), dst, src);
  return v.at;
}

// Parts [dst, dst + count) and [src, src + count) inside the layout; overlaps as memmove.
uint32_t* parts_copy_range(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const int32_t dst = v.i(), src = v.i(), count = v.i();
  SeqCheckPartRange(cmd, dst, count);
  SeqCheckPartRange(cmd, src, count);
  LytCopyParts(SeqLayoutOf(cmd), dst, src, count);
  return v.at;
}

uint32_t* part_set_user_int(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t n = v.u();
  LytPartSetUserInt(part, n, v.i());
  return v.at;
}

uint32_t* part_set_user_data(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t n = v.u();
  LytPartSetUserInt(part, n, static_cast<int32_t>(SeqWordOf(v.data())));
  return v.at;
}

// Operand A alone, then the part and the user word's number.
uint32_t* part_set_user_reg(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  // SeqOp1 returns the address just past operand A, and the inline words are read from there.
  Values v{cmd, SeqOp1(cmd, &a)};
  LayoutPart* part = v.part();
  const uint32_t n = v.u();
  if (cmd.arg == 0) {
    LytPartSetUserInt(part, n, static_cast<int32_t>(*a));
  } else {
    // Converts the number rather than reusing its bits: a register holding 3 is stored as 3.0.
    LytPartSetUserFloat(part, n, static_cast<float>(static_cast<int32_t>(*a)));
  }
  return v.at;
}

// The part, the number, then A as an operand word holding a data offset.
uint32_t* part_set_user_data_reg(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t n = v.u();
  const uint32_t* a = v.operand();
  // The offset comes from a register, so it is turned into an address when the command runs;
  // part_set_user_data takes its data from the command's own words instead.
  LytPartSetUserInt(part, n, static_cast<int32_t>(SeqWordOf(PkgDataPtr(cmd.context, *a))));
  return v.at;
}

// A holds an object, B a number (or nothing); the part and a word follow. The row's arg is
// the link kind.
uint32_t* part_link_outside(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  Values v{cmd, SeqOp2(cmd, &a, &b)};
  LayoutPart* part = v.part();
  const uint32_t bits = v.u();
  switch (cmd.arg) {
    case kLinkObject: LytPartLinkMatrix(part, reinterpret_cast<const float*>(*a), bits); break;
    // B is read only for the bone and aux links; for an object A alone is used, as the address of
    // a float matrix.
    case kLinkBone: LytPartLinkBone(part, *a, *b, bits); break;
    default: LytPartLinkModelAux(part, *a, *b, bits); break;
  }
  return v.at;
}

uint32_t* part_set_uv(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  // A and B are decoded but their values are not used here; decoding them is what brings the
  // cursor to the part and the coordinates.
  Values v{cmd, SeqOp2(cmd, &a, &b)};
  LayoutPart* part = v.part();
  const float u0 = v.inline_float(), v0 = v.inline_float(), u1 = v.inline_float();
  LytPartSetUV(part, u0, v0, u1, v.inline_float());
  return v.at;
}

// A picture of zero width or height would divide by zero: nothing then.
uint32_t* part_set_uv_pixels(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  Values v{cmd, SeqOp2(cmd, &a, &b)};
  LayoutPart* part = v.part();
  const float x0 = v.f(), y0 = v.f(), x1 = v.f(), y1 = v.f();
  const TexImage* image = TexFindImage(part->image);
  // The command's words have been consumed by now, so a skipped call still returns the right next
  // command.
  if (image != nullptr && image->width != 0.0f && image->height != 0.0f) LytPartSetRectPx(part, x0, y0, x1, y1);
  return v.at;
}

uint32_t* part_set_size(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  Values v{cmd, SeqOp2(cmd, &a, &b)};
  LayoutPart* part = v.part();
  const float w = v.f();
  LytPartSetSize(part, w, v.f());
  return v.at;
}

// The row's arg: 0 resets first ... last, 1 sets then clears flags on them.
uint32_t* parts_range(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const int32_t first = v.i(), last = v.i();
  const uint32_t set = cmd.arg != 0 ? v.u() : 0, clear = cmd.arg != 0 ? v.u() : 0;
  // An empty range is accepted and does nothing, even if its indexes lie outside the layout,
  // because this test comes before the range check.
  if (first > last) return v.at;
  // The count is computed in 64 bits because last is inclusive: 0 to 2147483647 makes 2147483648
  // parts, which would overflow an int32_t.
  SeqCheckPartRange(cmd, first, int64_t{last} - first + 1);
  Layout* layout = SeqLayoutOf(cmd);
  for (int32_t k = first; k <= last; ++k) {
    LayoutPart* part = &layout->parts[k];
    if (cmd.arg == 0) {
      LytPartInit(part);
      continue;
    }
    // Setting comes before clearing, so a flag named in both words ends up clear.
    LytPartSetFlags(part, set);
    LytPartClearFlags(part, clear);
  }
  return v.at;
}

uint32_t* part_set_link_data(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  part->kind_data = SeqWordOf(v.data());
  return v.at;
}

uint32_t* part_has_image(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  // The query also changes the part: both flags are raised even when it has no picture.
  part->flags |= kPictureQueried;
  SeqSetResult(cmd.thread, part->image == kTexNoImage ? 0 : 1);
  return v.at;
}

uint32_t* part_set_user_float(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t n = v.u();
  LytPartSetUserFloat(part, n, v.inline_float());
  return v.at;
}

uint32_t* part_set_corners(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  for (float& word : part->uv) word = v.inline_float();
  part->flags |= kCornersGiven;
  return v.at;
}

// The row's arg: 0 a user int, 1 a user float's bits, 2 the picture, 3 the flags.
uint32_t* part_get(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const LayoutPart* part = v.part();
  uint32_t result = 0;
  // Only args 0 and 1 read a user word number. The picture and flags commands end after the part,
  // and reading one more word for them would swallow the start of the next command.
  switch (cmd.arg) {
    case 0: result = static_cast<uint32_t>(LytPartGetUserInt(part, v.u())); break;
    case 1: {
      const float f = LytPartGetUserFloat(part, v.u());
      // Copies the bits without converting, so 1.0 reaches the script as 0x3F800000 and can be
      // used there as a float.
      memcpy(&result, &f, sizeof result);
      break;
    }
    case 2: result = static_cast<uint32_t>(part->image); break;
    default: result = part->flags; break;
  }
  SeqSetResult(cmd.thread, result);
  return v.at;
}

// r21 = 1 while the track's mode word is not 0; an axis outside reads as idle.
uint32_t* part_track_busy(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const LayoutPart* part = v.part();
  const int32_t kind = v.i();
  const uint32_t axis = v.u();
  if (kind < kPosKind || kind > kRotKind) SeqFatal(cmd.context, cmd.pc, "unknown track kind");
  uint32_t mode = 0;
  // The axis is unsigned, so a negative number from the script becomes a huge one and fails this
  // test too.
  if (axis < kLytAxes) {
    mode = kind == kPosKind ? part->pos[axis].mode : kind == kScaleKind ? part->scale[axis].mode : part->rot[axis].mode;
  }
  cmd.thread->r[kSeqCondition] = mode != 0 ? 1 : 0;
  return v.at;
}

// A part without a picture gives 0.
uint32_t* part_image_rect(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  const LayoutPart* part = v.part();
  const int32_t what = v.i();
  if (what < 0 || what > 3) SeqFatal(cmd.context, cmd.pc, "unknown picture measure");
  const TexImage* image = TexFindImage(part->image);
  int32_t result = 0;
  if (image != nullptr) {
    // Words 0 and 1 of uv are the top left corner, 6 and 7 the bottom right, as fractions of the
    // picture. Both edges are truncated before subtracting: a picture 128 wide with uv[0] = 0.25
    // and uv[6] = 0.75 gives left 32 and width 96 - 32 = 64.
    const int32_t left = SeqTruncate(image->width * part->uv[0]);
    const int32_t top = SeqTruncate(image->height * part->uv[1]);
    switch (what) {
      case 0: result = left; break;
      case 1: result = top; break;
      case 2: result = SeqTruncate(image->width * part->uv[6]) - left; break;
      default: result = SeqTruncate(image->height * part->uv[7]) - top; break;
    }
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(result));
  return v.at;
}

// The four edges by number: the destination corners' coordinate words and the source's word.
struct UvEdge {
  uint8_t first, second, source;
};
// Rows are left, top, right and bottom. The uv words are x, y pairs for the top left, bottom left,
// top right and bottom right corners, so the left edge is the x of words 0 and 2, and the top edge
// the y of words 1 and 5.
constexpr UvEdge kUvEdges[] = {{0, 2, 0}, {1, 5, 1}, {4, 6, 4}, {3, 7, 3}};

uint32_t* part_copy_uv_edge(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* dst = v.part();
  const LayoutPart* src = v.part();
  const int32_t what = v.i();
  if (what < 0 || what > 4) SeqFatal(cmd.context, cmd.pc, "unknown texture edge");
  for (int32_t e = 0; e < 4; ++e) {
    if (what != 4 && what != e) continue;
    const UvEdge& edge = kUvEdges[e];
    // One source word goes to both corners, which makes the edge straight: edge 2 copies the
    // source's word 4 into words 4 and 6. The edges share no words, so with 4, meaning the whole
    // set, their order does not matter even when both parts are the same.
    dst->uv[edge.first] = dst->uv[edge.second] = src->uv[edge.source];
  }
  return v.at;
}

// The middle column becomes cmd.arg and selects the variant where rows share a handler, so it must
// match that handler's own cases. Numbers jump from 0x2A to 0x32, so a row's position is not its
// sub number.
constexpr SeqSubRow kPartRows[] = {
    {0x00, 0, part_setup},
    {0x01, 0, part_value<int32_t, LytPartSetImage>},
    {0x02, 0, part_value<uint32_t, LytPartSetDrawMode>},
    {0x03, 0, part_value<int32_t, LytPartSetLayer>},
    {0x04, 0, part_link_part},
    {0x05, 0, part_only<LytPartUnlink>},
    {0x06, 0, part_only<LytPartInit>},
    {0x07, 0, part_set_place_bits},
    {0x08, 0, part_value<uint32_t, LytPartSetFlags>},
    {0x09, 0, part_address},
    {0x0A, 0, part_value<int32_t, LytPartSetCounter>},
    {0x0B, 0, part_value<int32_t, LytPartAddCounter>},
    {0x0C, 0, part_copy},
    {0x0D, 0, part_set_user_int},
    {0x0E, kLinkObject, part_link_outside},
    {0x0F, 0, part_set_uv},
    {0x10, 0, part_set_uv_pixels},
    {0x11, 0, part_set_size},
    {0x12, kLinkBone, part_link_outside},
    {0x13, kLinkAux, part_link_outside},
    {0x14, 0, part_value<uint32_t, LytPartClearFlags>},
    {0x15, 0, part_value<uint32_t, LytPartClearFlip>},
    {0x16, 0, part_value<uint32_t, LytPartClearAnchor>},
    {0x17, 0, part_set_user_data},
    {0x18, 0, part_set_user_reg},
    {0x19, 0, parts_range},
    {0x1A, 0, parts_copy_range},
    {0x1B, 0, part_set_user_data_reg},
    {0x1C, 0, parts_range},
    {0x1D, 0, part_set_link_data},
    {0x1E, 0, part_has_image},
    {0x1F, 0, part_set_user_float},
    {0x20, 1, part_set_user_reg},
    {0x21, 0, part_set_corners},
    {0x22, 0, part_get},
    {0x23, 1, part_get},
    {0x24, 0, part_value<int32_t, LytPartSetLife>},
    {0x25, 2, part_get},
    {0x26, 3, part_get},
    {0x27, 1, part_address},
    {0x28, 1, parts_range},
    {0x29, 0, part_value<uint32_t, set_link_word>},
    {0x2A, 0, part_track_busy},
    {0x32, 0, part_image_rect},
    {0x33, 0, part_copy_uv_edge},
};
constexpr SeqSubTable kPartTable = SeqSubTableOf(kPartRows);

}  // namespace

extern "C" uint32_t* SeqGroupLytParts(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kPartTable, context, thread, pc);
}
