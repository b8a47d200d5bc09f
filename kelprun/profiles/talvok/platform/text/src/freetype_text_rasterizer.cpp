// Text in the machine's fonts: fontconfig finds the files, HarfBuzz places the glyphs (no
// kerning, no ligatures: TextOutW applies neither), FreeType draws them with grayscale
// anti-aliasing and the font's own hinting. Advances are rounded to whole pixels, and a
// character the face lacks is taken from the first fallback family that has it. A face asked
// for as "@<face>" (GDI's vertical form) runs its lines top to bottom with the vertical glyph
// forms, Japanese characters upright.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "talvok/text/face_table.h"
#include "talvok/text/system_text.h"

namespace talvok {

namespace {

using kelprun::u32;
using kelprun::u8;

// Heights past this open at it: far beyond any screen's text, and inside FreeType's limits.
constexpr int kLargestPixelHeight = 2048;
// HarfBuzz and FT_Load_Glyph both get these flags, so the advances measured belong to the same
// hinted glyphs that are drawn.
constexpr auto kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// One font file's face at one pixel height, with its HarfBuzz font.
struct SizedFace {
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  // The shaper holds its own reference to the face, and FT_Done_Face drops the one taken at
  // opening. Either pointer may still be null when opening or sizing failed.
  ~SizedFace() {
    if (shaper != nullptr) hb_font_destroy(shaper);
    if (face != nullptr) FT_Done_Face(face);
  }
};

// One glyph's coverage, a byte per pixel in rows of exactly width bytes. The top bearing counts
// upward from the baseline. A glyph that could not be drawn stays 0 by 0 and leaves no ink.
struct CachedGlyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<u8> coverage;
};

// An opened font: the face, then the fallback faces; the baseline below the cell's top and
// the family of the face itself (empty when only fall-backs opened).
struct OpenedFont {
  // Borrowed from faces_, which owns them. Empty when the height is below 1 or no file opened.
  std::vector<SizedFace*> chain;
  int ascent = 0;
  std::string family;
  bool vertical = false;
};

// The glyph's origin from the line's start, y downward.
struct PlacedGlyph {
  SizedFace* face;
  u32 glyph;
  int x;
  int y;
};

struct Layout {
  std::vector<int> advances;  // per UTF-16 unit, along the line
  std::vector<PlacedGlyph> glyphs;
};

struct CodePoint {
  u32 code;
  std::size_t unit;  // where it starts in the UTF-16 text
};

std::vector<CodePoint> code_points(std::u16string_view text) {
  std::vector<CodePoint> points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const u32 unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, recorded at the unit
      // of its first half.
      points.push_back({0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u), i});
      ++i;
    } else {
      points.push_back({unit, i});  // a lone surrogate no font has: the face's box
    }
  }
  return points;
}

// Scales the OS/2 table's Windows ascent from font units to pixels; the added half em rounds to
// nearest. An ascent of 1854 in 2048 units at 20 pixels gives (37080 + 1024) / 2048 = 18. Without
// that table the face's own ascender is used, rounded from 26.6 fixed point.
int ascent_of(FT_Face face, int pixel_height) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && face->units_per_EM != 0) {
    return static_cast<int>((static_cast<long>(os2->usWinAscent) * pixel_height + face->units_per_EM / 2) /
                            face->units_per_EM);
  }
  return static_cast<int>((face->size->metrics.ascender + 32) >> 6);
}

// A TextFont is an index into fonts_, which only grows, so an id stays good for the object's life.
// opened() builds a font's chain from faces shared through faces_, lay_out() shapes text with that
// chain, and render() blends the placed glyphs from glyph_of()'s cache. The HarfBuzz buffer, the
// FreeType faces and the last layout are shared by all calls, so calls must not overlap across
// threads.
class FreeTypeTextRasterizer final : public TextRasterizer {
 public:
  explicit FreeTypeTextRasterizer(FT_Library library) : library_(library), buffer_(hb_buffer_create()) {
    const char* names[] = {"-kern", "-liga", "-clig", "vert"};
    for (std::size_t i = 0; i < features_.size(); ++i) hb_feature_from_string(names[i], -1, &features_[i]);
  }
  ~FreeTypeTextRasterizer() override {
    hb_buffer_destroy(buffer_);
    // Faces go before the library: FT_Done_FreeType frees whatever faces remain, and releasing
    // them afterwards would touch freed memory.
    glyphs_.clear();
    faces_.clear();
    FT_Done_FreeType(library_);
  }

  std::optional<TextFont> open_font(std::string_view face, int pixel_height, int weight) override {
    const bool vertical = face.starts_with('@');
    if (vertical) face.remove_prefix(1);
    const FaceRow* row = find_face_row(face);
    if (row == nullptr) return std::nullopt;
    // The table's weight wins over the caller's, as the weight is part of names such as "Segoe UI
    // Black".
    const int wanted = row->weight != 0 ? row->weight : weight;
    const std::optional<MatchedFont> match = match_font_family(row->family, wanted);
    // A different family here means fontconfig substituted another font, which counts as failing
    // to open.
    if (!match || match->family != row->family) return std::nullopt;
    return opened(*match, pixel_height, wanted, vertical);
  }

  TextFont default_font(int pixel_height, int weight) override {
    const std::optional<MatchedFont> match = match_font_family("sans-serif", weight);
    // With no match the empty file name makes sized_face() return null, so the font still gets an
    // id and draws from the fallback faces.
    return opened(match.value_or(MatchedFont{}), pixel_height, weight, false);
  }

  std::vector<int> advances(TextFont font, std::u16string_view text) override {
    return lay_out(font, text).advances;
  }

  int ascent(TextFont font) override {
    const OpenedFont* opened_font = find(font);
    return opened_font == nullptr ? 0 : opened_font->ascent;
  }

  bool has_glyphs(TextFont font, std::u16string_view text) override {
    const OpenedFont* opened_font = find(font);
    if (opened_font == nullptr || opened_font->family.empty()) return false;
    // A non-empty family means the primary face opened, so the chain has a front and it is that
    // face. Fallback faces don't count here, and empty text passes.
    FT_Face face = opened_font->chain.front()->face;
    for (const CodePoint& point : code_points(text)) {
      if (FT_Get_Char_Index(face, point.code) == 0) return false;
    }
    return true;
  }

  std::string face_name(TextFont font) override {
    const OpenedFont* opened_font = find(font);
    if (opened_font == nullptr || opened_font->family.empty()) return std::string();
    return opened_font->vertical ? "@" + opened_font->family : opened_font->family;
  }

  void render(TextFont font, std::u16string_view text, int x, int y, CoverageView raster) override {
    const OpenedFont* opened_font = find(font);
    if (opened_font == nullptr || raster.pixels == nullptr) return;
    // The reference points at last_layout_. It stays good through the loop because glyph_of()
    // never lays out text.
    const Layout& layout = lay_out(font, text);
    for (const PlacedGlyph& placed : layout.glyphs) {
      const CachedGlyph& glyph = glyph_of(placed.face, placed.glyph);
      const long left = static_cast<long>(x) + placed.x + glyph.left;
      const long top = static_cast<long>(y) + placed.y - glyph.top;
      // Clips in the glyph's own coordinates. A glyph 10 wide at left -3 draws columns 3 to 9; at
      // left 195 in a raster 200 wide it draws columns 0 to 4. Fully outside, the range is empty.
      const long r0 = std::max(0L, -top), r1 = std::min<long>(glyph.rows, raster.height - top);
      const long c0 = std::max(0L, -left), c1 = std::min<long>(glyph.width, raster.width - left);
      for (long r = r0; r < r1; ++r) {
        const u8* source = &glyph.coverage[static_cast<std::size_t>(r * glyph.width)];
        u8* target = raster.pixels + (top + r) * raster.width + left;
        // Taking the maximum keeps overlaps from overflowing a byte and makes drawing the same
        // text twice change nothing.
        for (long c = c0; c < c1; ++c) target[c] = std::max(target[c], source[c]);
      }
    }
  }

 private:
  TextFont opened(const MatchedFont& primary, int pixel_height, int weight, bool vertical) {
    const int height = std::min(pixel_height, kLargestPixelHeight);
    // The key holds the clamped height, so requests for 3000 and 5000 pixels share one id. The
    // vertical flag keeps "@face" apart from the same face laid flat.
    const auto key = std::make_tuple(primary.file, primary.index, height, weight, vertical);
    if (const auto it = font_ids_.find(key); it != font_ids_.end()) return TextFont{it->second};
    OpenedFont font;
    font.vertical = vertical;
    // Below height 1 the font still gets an id, but its empty chain makes it measure 0 and draw
    // nothing.
    if (height >= 1) {
      if (SizedFace* face = sized_face(primary.file, primary.index, height)) {
        font.chain.push_back(face);
        font.family = primary.family;
      }
      for (std::string_view family : fallback_families()) {
        const std::optional<MatchedFont> match = match_font_family(family, weight);
        if (!match || match->family != family) continue;
        SizedFace* face = sized_face(match->file, match->index, height);
        // sized_face() returns the same pointer for the same file, index and height, so this skips
        // a fallback already in the chain, as when the primary face is itself a fallback family.
        if (face != nullptr && std::find(font.chain.begin(), font.chain.end(), face) == font.chain.end()) {
          font.chain.push_back(face);
        }
      }
      // When the primary face failed to open, the baseline comes from the first fallback.
      if (!font.chain.empty()) font.ascent = ascent_of(font.chain.front()->face, height);
    }
    fonts_.push_back(std::move(font));
    const int id = static_cast<int>(fonts_.size() - 1);
    font_ids_.emplace(key, id);
    return TextFont{id};
  }

  // The pointer lasts only until opened() next adds to fonts_, which may move the elements.
  const OpenedFont* find(TextFont font) const {
    if (font.id < 0 || static_cast<std::size_t>(font.id) >= fonts_.size()) return nullptr;
    return &fonts_[static_cast<std::size_t>(font.id)];
  }

  // Failures are stored as null entries, so a file that can't be opened or sized isn't tried
  // again.
  SizedFace* sized_face(const std::string& file, int index, int pixel_height) {
    if (file.empty()) return nullptr;
    const auto key = std::make_tuple(file, index, pixel_height);
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    auto sized = std::make_unique<SizedFace>();
    if (FT_New_Face(library_, file.c_str(), index, &sized->face) != 0) {
      sized->face = nullptr;
      faces_.emplace(key, nullptr);
      return nullptr;
    }
    if (FT_Set_Pixel_Sizes(sized->face, 0, static_cast<FT_UInt>(pixel_height)) != 0) {
      faces_.emplace(key, nullptr);
      return nullptr;
    }
    // The size must be set before this call, since HarfBuzz takes its scale from the face's
    // current size.
    sized->shaper = hb_ft_font_create_referenced(sized->face);
    hb_ft_font_set_load_flags(sized->shaper, kLoadFlags);
    SizedFace* result = sized.get();
    faces_.emplace(key, std::move(sized));
    return result;
  }

  // Needs a non-empty chain. When no face has the character, the primary face is used and shapes
  // it as its missing-glyph box.
  SizedFace* face_for(const OpenedFont& font, u32 code) const {
    for (SizedFace* face : font.chain) {
      if (FT_Get_Char_Index(face->face, code) != 0) return face;
    }
    return font.chain.front();
  }

  // The line laid out; a screen measures a line and then draws it, so the last one is kept.
  const Layout& lay_out(TextFont font, std::u16string_view text) {
    // The result is overwritten by the next call with another font or text. The initial id -1 and
    // empty text agree with the initially empty layout.
    if (font.id == last_font_ && text == last_text_) return last_layout_;
    last_font_ = font.id;
    last_text_ = text;
    Layout& layout = last_layout_;
    layout.advances.assign(text.size(), 0);
    layout.glyphs.clear();
    const OpenedFont* opened_font = find(font);
    if (opened_font == nullptr || opened_font->chain.empty()) return layout;
    const std::vector<CodePoint> points = code_points(text);
    hb_buffer_t* buffer = buffer_;
    // The pen moves right along a horizontal line and down a vertical one (font units run y
    // upward), whose glyphs come placed from their vertical origins on the line.
    int pen = 0;
    const bool vertical = opened_font->vertical;
    const unsigned feature_count = static_cast<unsigned>(features_.size()) - (vertical ? 0 : 1);
    // HarfBuzz shapes with one font at a time, so the line is cut into runs of neighbouring code
    // points served by the same face.
    for (std::size_t start = 0; start < points.size();) {
      SizedFace* face = face_for(*opened_font, points[start].code);
      std::size_t end = start + 1;
      while (end < points.size() && face_for(*opened_font, points[end].code) == face) ++end;
      hb_buffer_clear_contents(buffer);
      // The cluster value is the index into points, which leads each shaped glyph back to its
      // UTF-16 unit.
      for (std::size_t i = start; i < end; ++i) hb_buffer_add(buffer, points[i].code, static_cast<unsigned>(i));
      hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
      hb_buffer_set_direction(buffer, vertical ? HB_DIRECTION_TTB : HB_DIRECTION_LTR);
      // Fills in only what is still unset, such as the script; the direction chosen above stays.
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(face->shaper, buffer, features_.data(), feature_count);
      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      for (unsigned g = 0; g < count; ++g) {
        const hb_glyph_position_t& at = positions[g];
        // Positions are 26.6 fixed point: 600 is 9.375 pixels, and (600 + 32) >> 6 = 9. Downward
        // advances are negative in HarfBuzz, hence the sign change.
        const int advance = ((vertical ? -at.y_advance : at.x_advance) + 32) >> 6;
        if (vertical) {
          // Offsets run upward, so the sign flips here too: a y_offset of -640 gives 672 >> 6 = 10
          // pixels below the pen.
          layout.glyphs.push_back({face, infos[g].codepoint, (at.x_offset + 32) >> 6, pen + ((32 - at.y_offset) >> 6)});
        } else {
          layout.glyphs.push_back({face, infos[g].codepoint, pen + ((at.x_offset + 32) >> 6), opened_font->ascent});
        }
        // Adds up because one cluster may yield several glyphs. Units that start no cluster keep
        // 0: a surrogate pair at units 8 and 9 has its whole advance at 8.
        layout.advances[points[infos[g].cluster].unit] += advance;
        pen += advance;
      }
      start = end;
    }
    return layout;
  }

  // Map nodes don't move, so the reference survives later insertions. A glyph that fails to load
  // is cached empty and not retried.
  const CachedGlyph& glyph_of(SizedFace* face, u32 glyph) {
    const auto key = std::make_pair(face, glyph);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    CachedGlyph cached;
    FT_GlyphSlot slot = face->face->glyph;
    const bool drawn = FT_Load_Glyph(face->face, glyph, kLoadFlags) == 0 &&
                       FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
                       (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO);
    if (drawn) {
      const FT_Bitmap& bitmap = slot->bitmap;
      cached.left = slot->bitmap_left;
      cached.top = slot->bitmap_top;
      cached.width = static_cast<int>(bitmap.width);
      cached.rows = static_cast<int>(bitmap.rows);
      // The slot's bitmap is reused by the face's next load, so the pixels are copied out.
      cached.coverage.resize(static_cast<std::size_t>(cached.width) * cached.rows);
      for (int r = 0; r < cached.rows; ++r) {
        // Rows are pitch bytes apart, which may include padding beyond the width.
        const u8* row = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        for (int c = 0; c < cached.width; ++c) {
          // Monochrome bitmaps pack eight pixels a byte, highest bit first: column 10 is byte 1
          // shifted right by 5. A set bit becomes 255.
          const u8 value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1) * 255
                                                                   : row[c];
          cached.coverage[static_cast<std::size_t>(r) * cached.width + c] = value;
        }
      }
    }
    return glyphs_.emplace(key, std::move(cached)).first->second;
  }

  FT_Library library_;
  hb_buffer_t* buffer_;
  std::array<hb_feature_t, 4> features_{};  // the last, the vertical forms, for vertical lines only
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFace>> faces_;
  std::vector<OpenedFont> fonts_;
  std::map<std::tuple<std::string, int, int, int, bool>, int> font_ids_;
  // Keyed by face address, which is sound only while faces_ keeps every face alive; dropping one
  // early could let a new face inherit its glyphs.
  std::map<std::pair<SizedFace*, u32>, CachedGlyph> glyphs_;
  int last_font_ = -1;
  std::u16string last_text_;
  Layout last_layout_;
};

}  // namespace

// Returns null when FreeType can't start; otherwise the rasterizer takes over the library and
// closes it.
std::unique_ptr<TextRasterizer> make_system_text_rasterizer() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return std::make_unique<FreeTypeTextRasterizer>(library);
}

}  // namespace talvok
