/*
 * Checks that a draw is paired with its counterpart in the previous frame and, when the motion
 * between them is small, replaced by a copy placed half-way. A test passes draws to
 * in_between_vertices with one InBetweenState, calls rotate_in_between_tables to end the frame,
 * then passes the next frame's draws. A null result means the draw is used as it is; otherwise the
 * result holds the half-way vertices. The statistics add up over both frames, so expected counts
 * include the partnerless draws of the first one. The last test covers sixty_fps_mode, which takes
 * plain conditions and shares no state with the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "talvok/gpu/in_between.h"

namespace talvok {
namespace {

// With this format a vertex is three floats, 12 bytes, which is why the model's addresses below
// are 0x0C apart.
constexpr u32 kFloatPositions = 3u << 7;

// Guest vertices for the 3D cases: float positions at made-up addresses.
struct FakeGuest {
  // Keyed by the exact start address of a vertex; an address inside one, such as start + 4, is not
  // found.
  std::map<u32, std::array<float, 3>> vertices;
  // The returned function holds a pointer to this object, so the object must outlive every call
  // made through it.
  GuestBytesReader reader() const {
    return [this](u32 address, u32 length) -> const kelprun::u8* {
      const auto it = vertices.find(address);
      // An unknown address and a length over 12 bytes both give null, which stands for guest
      // memory that cannot be read.
      if (it == vertices.end() || length > sizeof(it->second)) return nullptr;
      return reinterpret_cast<const kelprun::u8*>(it->second.data());
    };
  }
};

// A sprite is two opposite corners. Position and texture coordinates both span 32, so moving x or
// y leaves the size and the texel scale unchanged.
std::vector<ClipVertex> sprite(float x, float y, float u = 0, float v = 0) {
  ClipVertex a, b;
  a.x = x, a.y = y, a.u = u, a.v = v;
  b.x = x + 32, b.y = y + 32, b.u = u + 32, b.v = v + 32;
  return {a, b};
}

// Everything but the vertex address is fixed, so the same argument builds the same key and a
// different one makes a separate draw.
InBetweenKey key(u32 vertices) { return InBetweenKey{6, 2, 1u << 23, 0x04000000, vertices, 0}; }

// One 2D draw; `moved` receives the in-between vertices when a half-way copy was made.
const std::vector<ClipVertex>* draw_2d(InBetweenState& s, const InBetweenKey& k, const std::vector<ClipVertex>& v,
                                       std::vector<ClipVertex>& copy, bool cinematic = false) {
  InBetweenDraw d;
  d.key = k;
  // Marks the draw as 2D; its record is then found in table_2d, which later tests inspect.
  d.through = true;
  d.vertices = v;
  // The temporary FakeGuest lives until the call has returned, so the pointer inside its reader
  // stays valid. Its map is empty, so a read would give null.
  return in_between_vertices(s, d, FakeGuest{}.reader(), cinematic, copy);
}

// The cases bracket the distance limit: 48 px is still drawn half-way and 60 px is refused.
// Half-way is the plain mean, so x 100 and 110 give 105, and y 50 and 98 give 74.
TEST(InBetweenRecords, SpritesThatMovedALittleAreDrawnHalfWayAndTheOthersAsDrawnNow) {
  struct Case {
    const char* name;
    std::vector<ClipVertex> before, now;
    bool cinematic;
    bool copied;
    float half_x, half_y;
    // In the order used here: draws seen, draws paired, draws without a partner, pairs refused for
    // too large a change, pairs refused for a camera cut, and draws skipped in a cinematic.
    InBetweenStatistics counts;
  };
  // The still sprite counts as paired yet gives null, because a half-way copy would equal the draw
  // itself. A texture shift of 16 is refused like a jump, although the sprite moved by only 1 px.
  const Case cases[] = {
      {"moved 10 px", sprite(100, 50), sprite(110, 50), false, true, 105, 50, {2, 1, 1, 0, 0, 0}},
      {"moved 48 px in y", sprite(100, 50), sprite(100, 98), false, true, 100, 74, {2, 1, 1, 0, 0, 0}},
      {"jumped 60 px", sprite(100, 50), sprite(160, 50), false, false, 0, 0, {2, 0, 1, 1, 0, 0}},
      {"texture coordinates changed", sprite(100, 50, 0, 0), sprite(101, 50, 0, 16), false, false, 0, 0,
       {2, 0, 1, 1, 0, 0}},
      {"still", sprite(100, 50), sprite(100, 50), false, false, 0, 0, {2, 1, 1, 0, 0, 0}},
      {"in a cinematic", sprite(100, 50), sprite(110, 50), true, false, 0, 0, {2, 0, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // A fresh state for each case starts the counts at zero, so a first number of 2 means one draw
    // in each of the two frames.
    InBetweenState s;
    std::vector<ClipVertex> copy;
    // The first frame after the mode is switched on finds no partner and draws as it is.
    EXPECT_EQ(draw_2d(s, key(0x08900000), c.before, copy), nullptr) << c.name;
    // Ends the first frame: what it recorded becomes the table in which the next draw looks for
    // its partner.
    rotate_in_between_tables(s, true);
    const std::vector<ClipVertex>* drawn = draw_2d(s, key(0x08900000), c.now, copy, c.cinematic);
    EXPECT_EQ(s.statistics, c.counts) << c.name;
    ASSERT_EQ(drawn != nullptr, c.copied) << c.name;
    // The result is null from here on when no copy was expected, so it must not be read.
    if (!c.copied) continue;
    EXPECT_EQ((*drawn)[0].x, c.half_x) << c.name;
    EXPECT_EQ((*drawn)[0].y, c.half_y) << c.name;
    // Both corners move by the same amount, so the half-way sprite keeps its width of 32.
    EXPECT_EQ((*drawn)[1].x, c.half_x + 32) << c.name;
    EXPECT_EQ((*drawn)[0].u, c.now[0].u) << c.name;
  }
}

// Games reuse one key for several draws of a frame, so the key alone is ambiguous and the order of
// the draws decides. The second draw, at 220, must pair with 200 and give 210; paired with 0 it
// would count as a jump.
TEST(InBetweenRecords, TheNthDrawOfAKeyIsMatchedWithTheNthOfThePreviousFrame) {
  InBetweenState s;
  std::vector<ClipVertex> copy;
  draw_2d(s, key(0x08900000), sprite(0, 0), copy);
  draw_2d(s, key(0x08900000), sprite(200, 0), copy);
  rotate_in_between_tables(s, true);
  const std::vector<ClipVertex>* first = draw_2d(s, key(0x08900000), sprite(10, 0), copy);
  ASSERT_NE(first, nullptr);
  // Checked before the next draw, which is handed the same copy buffer.
  EXPECT_EQ((*first)[0].x, 5);
  const std::vector<ClipVertex>* second = draw_2d(s, key(0x08900000), sprite(220, 0), copy);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ((*second)[0].x, 210);
  // A third draw of the key had no partner, nor has a draw of another key.
  EXPECT_EQ(draw_2d(s, key(0x08900000), sprite(0, 0), copy), nullptr);
  EXPECT_EQ(draw_2d(s, key(0x08900040), sprite(0, 0), copy), nullptr);
  // Six draws: two in the first frame without partners, two paired, then the surplus third draw
  // and the draw of the other key, which makes four without partners.
  EXPECT_EQ(s.statistics, (InBetweenStatistics{6, 2, 4, 0, 0, 0}));
}

// A record made while the mode was off must not serve as a partner later. Rotating with false
// empties both tables, so the draw at x = 10 finds nothing, although it lies only 10 px from the
// earlier one.
TEST(InBetweenRecords, TheTablesRotateOnlyWhileTheModeWasOn) {
  InBetweenState s;
  std::vector<ClipVertex> copy;
  draw_2d(s, key(0x08900000), sprite(0, 0), copy);
  rotate_in_between_tables(s, false);
  EXPECT_TRUE(s.previous.table_2d.empty());
  EXPECT_TRUE(s.current.table_2d.empty());
  EXPECT_EQ(draw_2d(s, key(0x08900000), sprite(10, 0), copy), nullptr);
  // With the mode on, the record just made moves to the previous table and the count for the new
  // frame starts again at zero.
  rotate_in_between_tables(s, true);
  EXPECT_EQ(s.previous.table_2d.size(), 1u);
  EXPECT_EQ(s.current.recorded, 0u);
}

TEST(InBetweenRecords, PastTheLimitDrawsAreNotRecordedAndHaveNoPartner) {
  InBetweenState s;
  std::vector<ClipVertex> copy;
  draw_2d(s, key(0x08900000), sprite(0, 0), copy);
  rotate_in_between_tables(s, true);
  // Sets the count straight to the limit instead of making that many draws. The previous table
  // still holds a record of this key 10 px away, so a null result shows that the limit also stops
  // the search for a partner.
  s.current.recorded = kInBetweenRecordLimit;
  EXPECT_EQ(draw_2d(s, key(0x08900000), sprite(10, 0), copy), nullptr);
  EXPECT_TRUE(s.current.table_2d.empty());
  EXPECT_EQ(s.current.recorded, kInBetweenRecordLimit);
  EXPECT_EQ(s.statistics, (InBetweenStatistics{2, 0, 2, 0, 0, 0}));
}

// Twelve floats: an identity 3 x 3 part in elements 0 to 8, then the translation in 9 to 11.
std::array<float, 12> translation(float x, float y, float z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }

// The view shifts by the negated eye position, so placed(0, 2) puts -2 in view[11]. The projection
// is the identity, which leaves clip coordinates equal to view coordinates with w = 1.
DrawConstants placed(float world_x, float eye_z = 0) {
  DrawConstants c;
  c.world = translation(world_x, 0, 0);
  c.view = translation(0, 0, -eye_z);
  c.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return c;
}

// A triangle model at three guest addresses, its clip vertices as `constants` place them.
struct Model {
  FakeGuest guest;
  std::vector<u32> addresses{0x08A00000, 0x08A0000C, 0x08A00018};
  VertexFormat format = vertex_format(kFloatPositions);
  Model() {
    guest.vertices = {{addresses[0], {0, 0, 0}}, {addresses[1], {1, 0, 0}}, {addresses[2], {0, 1, 0}}};
  }
  // A shortcut that adds only translations, valid because placed() moves the world along x and the
  // view along z and rotates nothing. Under placed(1) the vertex (1, 0, 0) lands at x = 2.
  std::vector<ClipVertex> clip(const DrawConstants& c) const {
    std::vector<ClipVertex> out;
    for (const u32 a : addresses) {
      const auto& p = guest.vertices.at(a);
      ClipVertex v;
      v.x = p[0] + c.world[9], v.y = p[1] + c.view[10], v.z = p[2] + c.view[11], v.w = 1;
      out.push_back(v);
    }
    return out;
  }
  // Here noted is how many of the three vertex addresses the draw reports; it may be smaller than
  // the number of clip vertices but must not exceed three.
  const std::vector<ClipVertex>* draw(InBetweenState& s, const DrawConstants& c, std::vector<ClipVertex>& copy,
                                      std::size_t noted = 3) {
    const std::vector<ClipVertex> vertices = clip(c);
    // Stored in the model so that the vertices the draw was given outlive this call.
    held = vertices;
    InBetweenDraw d;
    // The key does not depend on the constants, so the same model placed elsewhere in the next
    // frame still finds its partner.
    d.key = InBetweenKey{3, 3, kFloatPositions, 0, addresses[0], 0};
    d.vertices = held;
    d.vertex_addresses = std::span<const u32>(addresses).first(noted);
    d.format = &format;
    d.constants = &c;
    return in_between_vertices(s, d, guest.reader(), false, copy);
  }
  std::vector<ClipVertex> held;
};

// One unit of motion is drawn half-way and seven units are refused. An eye that moved 2 units
// counts both as a refused pair and as a camera cut, hence the two ones in its counts.
TEST(InBetweenRecords, ModelsAreDrawnHalfWayUnlessTheCameraCutOrTheyJumped) {
  struct Case {
    const char* name;
    DrawConstants now;
    std::size_t noted;
    bool copied;
    InBetweenStatistics counts;
  };
  const Case cases[] = {
      {"still", placed(0), 3, false, {2, 1, 1, 0, 0, 0}},
      {"moved 1 unit", placed(1), 3, true, {2, 1, 1, 0, 0, 0}},
      {"moved 7 units", placed(7), 3, false, {2, 0, 1, 1, 0, 0}},
      {"the eye moved 2 units", placed(0, 2), 3, false, {2, 0, 1, 1, 1, 0}},
      // Fewer vertices noted than drawn: nothing is read past them, the draw is as it is.
      {"moved with one vertex noted", placed(1), 1, false, {2, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    InBetweenState s;
    Model model;
    std::vector<ClipVertex> copy;
    const DrawConstants before = placed(0);
    EXPECT_EQ(model.draw(s, before, copy), nullptr) << c.name;
    rotate_in_between_tables(s, true);
    const std::vector<ClipVertex>* drawn = model.draw(s, c.now, copy, c.noted);
    EXPECT_EQ(s.statistics, c.counts) << c.name;
    ASSERT_EQ(drawn != nullptr, c.copied) << c.name;
    if (!c.copied) continue;
    const std::vector<ClipVertex> old_clip = model.clip(before), new_clip = model.clip(c.now);
    for (std::size_t i = 0; i < 3; ++i) {
      // The plain mean holds because the motion is a pure translation and w is 1 in both frames: x
      // = 1 before and 2 now gives 1.5.
      EXPECT_EQ((*drawn)[i].x, (old_clip[i].x + new_clip[i].x) * 0.5f) << c.name << " vertex " << i;
      EXPECT_EQ((*drawn)[i].w, 1) << c.name;
    }
  }
}

// The model moves by one unit between the frames, a distance that is otherwise drawn half-way, so
// only the vertex count of zero can keep the reader from being called.
TEST(InBetweenRecords, AnEmptyModelDrawReadsNothing) {
  InBetweenState s;
  VertexFormat format = vertex_format(kFloatPositions);
  const DrawConstants before = placed(0), now = placed(1);
  InBetweenDraw d;
  d.key = InBetweenKey{3, 0, kFloatPositions, 0, 0x08A00000, 0};
  d.format = &format;
  int reads = 0;
  // Counts calls and returns null, so even a read whose result was discarded would show up in the
  // final check.
  const GuestBytesReader reader = [&reads](u32, u32) -> const kelprun::u8* {
    ++reads;
    return nullptr;
  };
  std::vector<ClipVertex> copy;
  d.constants = &before;
  in_between_vertices(s, d, reader, false, copy);
  rotate_in_between_tables(s, true);
  d.constants = &now;
  EXPECT_EQ(in_between_vertices(s, d, reader, false, copy), nullptr);
  EXPECT_EQ(reads, 0);
}

TEST(InBetweenRecords, TheSixtyFpsModeNeedsEveryPathAndNothingHoldingItBack) {
  // The one combination in which the mode is on; each entry below spoils one of the eleven
  // members.
  const SixtyFpsConditions on{60, true, true, true, true, false, true, true, true, false, false};
  EXPECT_TRUE(sixty_fps_mode(on));
  using Change = void (*)(SixtyFpsConditions&);
  const std::pair<const char*, Change> changes[] = {
      {"30 fps", [](SixtyFpsConditions& c) { c.frame_rate = 30; }},
      {"no Vulkan", [](SixtyFpsConditions& c) { c.vulkan_running = false; }},
      {"no 2D path", [](SixtyFpsConditions& c) { c.draw_2d = false; }},
      {"no native path", [](SixtyFpsConditions& c) { c.native_on = false; }},
      {"not kept", [](SixtyFpsConditions& c) { c.keep_on_gpu = false; }},
      {"verifying", [](SixtyFpsConditions& c) { c.verify = true; }},
      {"no window", [](SixtyFpsConditions& c) { c.window_open = false; }},
      {"software presents", [](SixtyFpsConditions& c) { c.vulkan_presents = false; }},
      {"in the fall-back window", [](SixtyFpsConditions& c) { c.fallback_over = false; }},
      {"re-simulated", [](SixtyFpsConditions& c) { c.next_resimulated = true; }},
      {"60 Hz mode", [](SixtyFpsConditions& c) { c.sixty_hz_mode = true; }},
  };
  for (const auto& [name, change] : changes) {
    // Starts again from the good conditions, so each case fails through its own change alone.
    SixtyFpsConditions c = on;
    change(c);
    EXPECT_FALSE(sixty_fps_mode(c)) << name;
  }
}

}  // namespace
}  // namespace talvok
