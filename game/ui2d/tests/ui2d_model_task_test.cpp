// Model tasks: their place in the task list, their end by message or kill code with every
// block given back, the materials bound, unbound and flagged by texture name, the material
// step, the draw lists by sort key, and the bone step handing rebuilt part matrices to the
// bones (dirty flags sized by the bones, past 64).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "talvok/asset_writer/gmo_model_builder.h"
#include "model_task_models.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace aw = talvok::asset_writer;
namespace symbols = recompiled_game_ui2d_calls::symbols;
using kelprun::u8;

constexpr u32 kTaskList = 5;
// The model file and the name buffer lie 0xE0000 bytes apart, so writing a new name leaves the
// file's bytes alone.
constexpr u32 kFile = GuestCall::kInput + 0x100000;
constexpr u32 kName = GuestCall::kInput + 0x20000;
// Words of the task record.
constexpr u32 kTaskState = 0, kTaskFlags = 4, kBoneParts = 20, kMaterials = 24, kDirty = 32, kDirtyCount = 36;
// A material record is four words: its flags at 0, the bound part at 4 and the sort key at 8 are
// the ones read or written here.
constexpr u32 kMaterialBytes = 16, kMatPart = 4, kMatKey = 8;
// Sixteen floats, with the translation in elements 12 to 14; x is therefore at byte 48 of the
// matrix.
constexpr u32 kPartMatrix = 704;
constexpr u32 kRebuilt = 0x800, kAdvanceWhilePaused = 0x1;

using model_task_models::chain_of_bones;
using model_task_models::drawn_three_bones;

// A guest with one model instance and a layout of four parts, ready for tasks to be made on them.
// The helpers read and write the task's records in guest memory directly, so the offsets above
// must match the guest's layout of those records.
struct ModelScene {
  Ui2dGuest g;
  u32 instance = 0;
  u32 layout = 0;
  u32 heap_before = 0;

  explicit ModelScene(u32 bones = 3) {
    const std::vector<u8> file = aw::write_gmo_model(chain_of_bones(bones));
    g.guest().runtime().memory.copy_in(kFile, file);
    instance = g.call(symbols::sym_ui2d_model_instance, {kFile, static_cast<u32>(file.size())});
    layout = g.create(4);
    // Taken after the instance and the layout are made and before any task, so the heap must
    // return to exactly this figure once the tasks have ended.
    heap_before = g.call(symbols::sym_ui2d_heap_used, {});
  }
  u32 create(u32 mask = 0, bool front = false) {
    return g.call(front ? symbols::sym_LytModelTaskCreateFront : symbols::sym_LytModelTaskCreate,
                  {kTaskList, instance, mask});
  }
  // Writes a zero-terminated name for the guest. Every call reuses the same address, so a name
  // holds only until the next one is written and has to be passed on at once.
  u32 name(const std::string& text) {
    std::vector<u8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    g.guest().runtime().memory.copy_in(kName, bytes);
    return kName;
  }
  // Follows the pointer in the task to the material array, then reads one word of record n: the
  // part of material 2 is at 2 * 16 + 4 = 36 bytes into the array.
  u32 material(u32 task, u32 n, u32 offset) { return g.load(g.load(task + kMaterials) + n * kMaterialBytes + offset); }
  // Stores the part's address straight into the task's array of one word per bone. No guest
  // function runs, so no dirty flag changes here.
  void bind_bone(u32 task, u32 bone, u32 part_index) {
    g.store(g.load(task + kBoneParts) + 4 * bone, {g.part(layout, part_index)});
  }
  // Dirty flags are single bytes, one per bone, unlike the word-sized bone parts.
  u32 dirty(u32 task, u32 bone) { return g.guest().runtime().memory.load8(g.load(task + kDirty) + bone); }
  // Message 0 with code 0 runs the task's ordinary step. On a task already told to end, that step
  // is what removes it and gives its blocks back.
  void step(u32 task) { g.call(symbols::sym_ui2d_model_send, {task, 0, 0}); }
  // With which 0 this is the bone's own matrix, with 1 its world matrix. The check is an EXPECT
  // because a fatal assertion cannot be used in a function that returns a value.
  std::array<float, 16> bone(u32 n, u32 which) {
    EXPECT_EQ(g.call(symbols::sym_ui2d_model_bone, {instance, n, which, Ui2dGuest::kOut}), 1u);
    std::array<float, 16> m{};
    for (u32 i = 0; i < 16; ++i) m[i] = as_float(g.load(Ui2dGuest::kOut + 4 * i));
    return m;
  }
  std::array<float, 16> part_matrix(u32 index) {
    std::array<float, 16> m{};
    for (u32 i = 0; i < 16; ++i) m[i] = as_float(g.load(g.part(layout, index) + kPartMatrix + 4 * i));
    return m;
  }
  std::vector<u32> tasks() {
    const u32 n = g.call(symbols::sym_ui2d_task_list, {kTaskList, Ui2dGuest::kOut, 8});
    std::vector<u32> out;
    for (u32 i = 0; i < n; ++i) out.push_back(g.load(Ui2dGuest::kOut + 4 * i));
    return out;
  }
  // Part `index` live at (x, y) and its matrix built by one layout update.
  void place(u32 index, float x, float y) {
    // Only the ops are issued here. Callers place all their parts first and then call update once,
    // which builds the matrices and marks them rebuilt for the next step.
    const u32 p = g.part(layout, index);
    g.op(p, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(p, kSetPos, {0, bits(x)});
    g.op(p, kSetPos, {1, bits(y)});
  }
};

TEST(LytModelTask, TasksTakeTheirPlaceInTheListAndEndByMessageOrKillCode) {
  ModelScene s;
  ASSERT_NE(s.instance, 0u);
  const u32 a = s.create();
  const u32 b = s.create();
  const u32 front = s.create(0, true);
  ASSERT_NE(a, 0u);
  ASSERT_NE(front, 0u);
  // Plain creation appends, so b follows a, while the front variant goes ahead of both although it
  // was made last.
  EXPECT_EQ(s.tasks(), (std::vector<u32>{front, a, b}));
  EXPECT_EQ(s.g.load(a + kTaskFlags), 0x2000u) << "a model with bones";
  EXPECT_EQ(s.g.load(a + kDirtyCount), 64u) << "never fewer than 64 dirty flags";

  s.step(a);
  EXPECT_EQ(s.g.load(a + kTaskState), 1u);
  // The cases run in order on the same tasks: a keeps state 1 through two messages that must do
  // nothing, then ends. Message 0x3 shows that bit 0x1 is tested alone and not the whole value.
  // Tasks b and front have not been stepped yet and can still be ended.
  struct Case {
    u32 task, message, code, state;
  };
  // Message bit 0x1 ends a task; 0x2000 only with the kill code 13; any other does nothing.
  for (const Case c : {Case{a, 0x10, 0, 1}, Case{a, 0x2000, 12, 1}, Case{a, 0x2000, 13, 0xF0}, Case{b, 0x3, 0, 0xF0},
                       Case{front, 0x1, 0, 0xF0}}) {
    SCOPED_TRACE(c.message);
    s.g.call(symbols::sym_ui2d_model_send, {c.task, c.message, c.code});
    EXPECT_EQ(s.g.load(c.task + kTaskState), c.state);
  }
  // Ending takes two stages: the message only sets state 0xF0, and the next step takes the task
  // off the list and frees its blocks.
  for (const u32 task : {a, b, front}) s.step(task);
  EXPECT_TRUE(s.tasks().empty());
  EXPECT_EQ(s.g.call(symbols::sym_ui2d_heap_used, {}), s.heap_before) << "records and tasks all given back";
}

TEST(LytModelTask, AModelWithoutBonesIsMarkedSoAndGetsNoDrawLists) {
  ModelScene s(0);
  ASSERT_NE(s.instance, 0u);
  const u32 task = s.create();
  ASSERT_NE(task, 0u);
  EXPECT_EQ(s.g.load(task + kTaskFlags), 0x4000u);
  // The step runs first, so the empty draw list is the result of a task that has run and not of
  // one still untouched.
  s.step(task);
  EXPECT_EQ(s.g.call(symbols::sym_ui2d_model_draw_list, {task, 0, Ui2dGuest::kOut}), 0u);
}

// The model's materials are skin, glass, skin and one without a texture. Binding reaches all
// materials of a name, so p1 lands on 0 and 2. The names "none" and "ski" are tried with p2: a
// prefix match would replace p1, and a loose match on the untextured material would fill record 3.
TEST(LytModelTask, MaterialsAreBoundUnboundAndFlaggedByTextureName) {
  ModelScene s;
  const u32 task = s.create();
  const u32 p1 = s.g.part(s.layout, 1), p2 = s.g.part(s.layout, 2);
  s.g.call(symbols::sym_LytModelBindMatPart, {task, p1, s.name("skin")});
  s.g.call(symbols::sym_LytModelBindMatPart, {task, p2, s.name("glass")});
  s.g.call(symbols::sym_LytModelBindMatPart, {task, p2, s.name("none")});
  s.g.call(symbols::sym_LytModelBindMatPart, {task, p2, s.name("ski")});
  EXPECT_EQ(s.material(task, 0, kMatPart), p1);
  EXPECT_EQ(s.material(task, 1, kMatPart), p2);
  EXPECT_EQ(s.material(task, 2, kMatPart), p1);
  EXPECT_EQ(s.material(task, 3, kMatPart), 0u) << "no texture: never matched";

  // The second argument chooses between setting the given bits and clearing them. Skin gets 0x5
  // and then loses 0x1, which leaves 0x4, so the other bits survive both calls.
  s.g.call(symbols::sym_LytModelSetMatFlags, {0x5, 1, task, s.name("skin")});
  s.g.call(symbols::sym_LytModelSetMatFlags, {0x4, 1, task, s.name("glass")});
  s.g.call(symbols::sym_LytModelSetMatFlags, {0x1, 0, task, s.name("skin")});
  EXPECT_EQ(s.material(task, 0, 0), 0x4u);
  EXPECT_EQ(s.material(task, 1, 0), 0x4u);
  EXPECT_EQ(s.material(task, 3, 0), 0u);

  s.g.call(symbols::sym_LytModelUnbindMat, {task, s.name("glass")});
  EXPECT_EQ(s.material(task, 1, kMatPart), 0u);
  EXPECT_EQ(s.material(task, 0, kMatPart), p1) << "other names keep their parts";
}


TEST(LytModelTask, NodeBindsTakeTheFirstNamedMaterialUnderTheNodeAndReleaseLetsAllGo) {
  Ui2dGuest g;
  const std::vector<u8> file = aw::write_gmo_model(drawn_three_bones());
  g.guest().runtime().memory.copy_in(kFile, file);
  const u32 instance = g.call(symbols::sym_ui2d_model_instance, {kFile, static_cast<u32>(file.size())});
  ASSERT_NE(instance, 0u);
  const u32 layout = g.create(4);
  const u32 task = g.call(symbols::sym_LytModelTaskCreate, {kTaskList, instance, 0});
  ASSERT_NE(task, 0u);
  const auto name = [&](const std::string& text) {
    std::vector<u8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    g.guest().runtime().memory.copy_in(kName, bytes);
    return kName;
  };
  const auto material_part = [&](u32 n) { return g.load(g.load(task + kMaterials) + n * kMaterialBytes + kMatPart); };
  const u32 p1 = g.part(layout, 1), p2 = g.part(layout, 2), p3 = g.part(layout, 3);
  // The two skins are told apart by their node: bone 1 owns material 2 and bone 2 owns material 0.
  // All four binds that must fail use p3, so a wrong match would show as p3 in some material.
  struct Case {
    u32 part, node;
    const char* name;
  };
  // Node 0 draws nothing; node 3 and -1 lie outside the three bones.
  for (const Case c : {Case{p1, 1, "skin"}, Case{p2, 2, "skin"}, Case{p3, 0, "skin"}, Case{p3, 3, "skin"},
                       Case{p3, static_cast<u32>(-1), "skin"}, Case{p3, 1, "none"}}) {
    g.call(symbols::sym_LytModelBindNodeMatPart, {task, c.part, c.node, name(c.name)});
  }
  EXPECT_EQ(material_part(2), p1) << "bone 1's skin";
  EXPECT_EQ(material_part(0), p2) << "bone 2's skin";
  EXPECT_EQ(material_part(1), 0u) << "glass is not named";
  EXPECT_EQ(material_part(3), 0u);

  // The array holds three bone words and a zero word as its end, which is why four words are
  // compared. Marking sets at least 64 flag bytes, enough to run over all four if the two shared a
  // block.
  const u32 bone_parts = g.load(task + kBoneParts);
  g.store(bone_parts + 4, {p3});
  g.call(symbols::sym_LytModelMarkBonesDirty, {task});
  EXPECT_EQ((std::vector<u32>{g.load(bone_parts), g.load(bone_parts + 4), g.load(bone_parts + 8),
                              g.load(bone_parts + 12)}),
            (std::vector<u32>{0, p3, 0, 0}))
      << "the dirty flags are a block of their own: the bone parts and their end stay as they were";
  // Releasing clears the bone links as well as the material links, while the task itself stays.
  g.call(symbols::sym_LytModelReleaseLinks, {task});
  EXPECT_EQ(g.load(bone_parts + 4), 0u);
  for (u32 n = 0; n < 4; ++n) EXPECT_EQ(material_part(n), 0u) << n;
}

TEST(LytModelTask, TheMaterialStepTakesAwayTheImagesOfMarkedMaterialsParts) {
  struct Case {
    u32 material_bits, task_flags;
    int32_t image;
  };
  // Material bit 0x4 takes the image away, bit 0x1 does not, and task flag 0x1000 holds the step
  // back even for a marked material.
  for (const Case c : {Case{0x4, 0, -1}, Case{0x1, 0, 7}, Case{0x4, 0x1000, 7}}) {
    SCOPED_TRACE(c.material_bits + c.task_flags);
    ModelScene s;
    const u32 task = s.create();
    const u32 part = s.g.part(s.layout, 1);
    // Two different values show that both image words become -1 together or both stay as they
    // were.
    s.g.store(part + kImageWord, {7, 9});
    s.g.store(task + kTaskFlags, {s.g.load(task + kTaskFlags) | c.task_flags});
    s.g.call(symbols::sym_LytModelBindMatPart, {task, part, s.name("glass")});
    s.g.call(symbols::sym_LytModelSetMatFlags, {c.material_bits, 1, task, s.name("glass")});
    s.step(task);
    EXPECT_EQ(static_cast<int32_t>(s.g.load(part + kImageWord)), c.image);
    EXPECT_EQ(static_cast<int32_t>(s.g.load(part + kImageWord + 4)), c.image == -1 ? -1 : 9) << "the word after it";
  }
}

TEST(LytModelTask, DrawListsSortByKeyLowerFirstTiesInMaterialOrder) {
  ModelScene s;
  const u32 task = s.create();
  // Material 1 has the second lowest key but carries flag 0x1, so it moves to the translucent
  // list. The rest sort as 5, 50, 50, giving 2, 0, 3, with the tie in material order. Keys and
  // flags must be in place before the step whose lists are read.
  const std::array<u32, 4> keys = {50, 10, 5, 50};
  for (u32 i = 0; i < 4; ++i) {
    s.g.store(s.g.load(task + kMaterials) + i * kMaterialBytes + kMatKey, {keys[i]});
  }
  s.g.call(symbols::sym_LytModelSetMatFlags, {0x1, 1, task, s.name("glass")});
  s.step(task);
  auto list = [&](u32 translucent) {
    const u32 n = s.g.call(symbols::sym_ui2d_model_draw_list, {task, translucent, Ui2dGuest::kOut});
    std::vector<u32> out;
    for (u32 i = 0; i < n; ++i) out.push_back(s.g.load(Ui2dGuest::kOut + 4 * i));
    return out;
  };
  EXPECT_EQ(list(0), (std::vector<u32>{2, 0, 3}));
  EXPECT_EQ(list(1), (std::vector<u32>{1}));
}

TEST(LytModelTask, BonesTakeTheirPartsRebuiltMatricesAndChildrenFollow) {
  ModelScene s;
  const u32 task = s.create();
  // Bones 0 and 1 get parts and bone 2 is left without one, as the case that must never become
  // dirty.
  s.bind_bone(task, 0, 0);
  s.bind_bone(task, 1, 1);
  s.place(0, 10.0f, 20.0f);
  s.place(1, 1.0f, 2.0f);
  // The update comes before the step because it builds the part matrices and sets the rebuilt flag
  // that the step looks for and then clears.
  s.g.update(s.layout);
  s.step(task);
  EXPECT_EQ(s.bone(0, 0), s.part_matrix(0));
  EXPECT_EQ(s.bone(1, 0), s.part_matrix(1));
  // The world matrix adds the parent's translation to the child's own: 10 + 1 = 11 and 20 + 2 =
  // 22.
  const std::array<float, 16> world = s.bone(1, 1);
  EXPECT_FLOAT_EQ(world[12], 11.0f) << "the child's world matrix follows its parent";
  EXPECT_FLOAT_EQ(world[13], 22.0f);
  EXPECT_EQ(s.g.load(s.g.part(s.layout, 0) + kPartFlags) & kRebuilt, 0u) << "the part's rebuilt flag is taken";
  EXPECT_EQ(s.dirty(task, 0), 1u);
  EXPECT_EQ(s.dirty(task, 2), 0u) << "no part: never dirty";

  // A matrix not rebuilt is not taken again, unless every bone is dirty each frame.
  s.g.store(s.g.part(s.layout, 0) + kPartMatrix + 48, {bits(99.0f)});
  s.step(task);
  EXPECT_FLOAT_EQ(s.bone(0, 0)[12], 10.0f);
  s.g.call(symbols::sym_LytModelMarkBonesDirty, {task});
  s.step(task);
  EXPECT_FLOAT_EQ(s.bone(0, 0)[12], 10.0f) << "marked dirty, the bone still waits for a rebuilt matrix";
  // Task flag 0x40 makes the step take matrices that carry no rebuilt flag, so the 99 written by
  // hand now arrives. In the dirty bytes a 2 marks a take still owed: bone 0 has had its own,
  // while flag 63 belongs to no part and keeps it.
  s.g.store(task + kTaskFlags, {s.g.load(task + kTaskFlags) | 0x40});
  s.step(task);
  EXPECT_FLOAT_EQ(s.bone(0, 0)[12], 99.0f);
  EXPECT_EQ(s.dirty(task, 0), 0u) << "its take flag is cleared once taken";
  EXPECT_EQ(s.dirty(task, 63), 2u) << "a bone without part keeps it";
}

TEST(LytModelTask, PartsFlagged0x20FaceTheCameraWhenRebuiltTheirTranslationKept) {
  ModelScene s;
  const u32 task = s.create();
  s.bind_bone(task, 0, 0);
  s.place(0, 10.0f, 20.0f);
  // The camera turned a quarter about z: x to y, y to -x.
  const std::array<float, 16> world = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  for (u32 i = 0; i < 16; ++i) s.g.store(Ui2dGuest::kArgs + 4 * i, {bits(world[i])});
  s.g.call(symbols::sym_ui2d_set_view, {Ui2dGuest::kArgs});
  const u32 part = s.g.part(s.layout, 0);
  s.g.update(s.layout);
  // The bit is added after the update and must not replace the other flags, since the step turns
  // the part only while the rebuilt flag from that update is still set.
  s.g.store(part + kPartFlags, {s.g.load(part + kPartFlags) | 0x20});
  s.step(task);
  const std::array<float, 16> bone = s.bone(0, 0);
  // The rotation is the camera's, but the translation stays the part's 10, 20, 0 and not the
  // camera's 5, 6, 7.
  const std::array<float, 16> turned = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
  for (u32 i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(bone[i], turned[i]) << i;
  EXPECT_NE(s.g.load(part + kPartFlags) & 0x400, 0u) << "marked changed";

  // Not rebuilt again, the part is not turned again.
  s.step(task);
  // A second quarter turn would leave -1 and 0 in these two elements.
  EXPECT_FLOAT_EQ(s.part_matrix(0)[0], 0.0f);
  EXPECT_FLOAT_EQ(s.part_matrix(0)[1], 1.0f);
}

TEST(LytModelTask, NoBoneIsTakenWhileSuspendedSkippedOrPaused) {
  struct Case {
    u32 task_flags;
    int32_t pause;
    u32 root_flags;
    float x;
  };
  // Task flags 0x80 and 0x400 each stop the take, and so does a pause of 15 unless the part has
  // its advance-while-paused bit. The last case, with nothing set, shows that the same scene does
  // move the bone to 10. An x of 0 is the bone's place before any take.
  for (const Case c : {Case{0x80, 0, 0, 0.0f}, Case{0x400, 0, 0, 0.0f}, Case{0, 15, 0, 0.0f},
                       Case{0, 15, kAdvanceWhilePaused, 10.0f}, Case{0, 0, 0, 10.0f}}) {
    SCOPED_TRACE(c.task_flags + c.pause + c.root_flags);
    ModelScene s;
    const u32 task = s.create();
    s.bind_bone(task, 0, 0);
    s.place(0, 10.0f, 20.0f);
    s.g.update(s.layout);
    const u32 root = s.g.part(s.layout, 0);
    // Both flag words are extended and not overwritten; losing the part's rebuilt flag here would
    // stop the take for the wrong reason.
    s.g.store(root + kPartFlags, {s.g.load(root + kPartFlags) | c.root_flags});
    s.g.store(task + kTaskFlags, {s.g.load(task + kTaskFlags) | c.task_flags});
    s.g.call(symbols::sym_ui2d_set_pause, {static_cast<u32>(c.pause)});
    s.step(task);
    EXPECT_FLOAT_EQ(s.bone(0, 0)[12], c.x);
  }
}

TEST(LytModelTask, DirtyFlagsPast64BonesBelongToTheirBones) {
  ModelScene s(70);
  ASSERT_NE(s.instance, 0u);
  const u32 task = s.create();
  ASSERT_NE(task, 0u);
  EXPECT_EQ(s.g.load(task + kDirtyCount), 70u);
  s.g.call(symbols::sym_LytModelMarkBonesDirty, {task});
  // These are the first and last bones and the two on either side of the 64 mark, where a fixed
  // block of 64 flags would end.
  for (u32 bone : {0u, 63u, 64u, 69u}) EXPECT_EQ(s.dirty(task, bone), 1u) << bone;
  s.bind_bone(task, 69, 1);
  s.place(1, 5.0f, 6.0f);
  s.g.update(s.layout);
  s.g.store(task + kTaskFlags, {s.g.load(task + kTaskFlags) | 0x40});
  s.step(task);
  EXPECT_EQ(s.bone(69, 0), s.part_matrix(1)) << "bone 69 takes its part's matrix";
  // Ending the task must also give back the larger flag block, so the heap returns to its figure
  // from before the task.
  s.g.call(symbols::sym_ui2d_model_send, {task, 1, 0});
  s.step(task);
  EXPECT_EQ(s.g.call(symbols::sym_ui2d_heap_used, {}), s.heap_before);
}

}  // namespace
}  // namespace ui2d_test
