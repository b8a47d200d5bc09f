// Model instances over writer-made models in a test pack: part names to part records and
// draw order, bone names to node tables, variants, clones, reloads, attachments and their
// destruction (identity, counts, flags and the heap's blocks), and the queries that pass
// hidden clones.
#include <gtest/gtest.h>

#include <cmath>

#include "instance_guest.h"
#include "instance_models.h"

namespace {

using namespace instance_test;

// ModelInstance's fields.
constexpr u32 kInstanceFlags = 0, kCloneCount = 28, kAttachId = 44, kParent = 48, kEntry = 52, kInstanceModel = 56,
              kInstanceNodes = 72, kNodeCount = 76, kPartCount = 548, kDrawOrder = 552, kParts = 808;
// ModelNode's.
constexpr u32 kNodeOwner = 4, kNodeBone = 8;
constexpr u32 kModelFlag = 0x1;
constexpr u32 kBones = 20;  // GmoModel's bone array
constexpr u32 kBoneLocal = 0x98;  // GmoBone's local matrix

// The tests call the game's own functions by symbol and then read the results straight from guest
// memory at the field offsets above, so a change of the instance layout must be made in those
// constants too. Addresses are plain u32 values, and 0 stands for no instance.
class InstanceTest : public ::testing::Test {
 protected:
  // The files go in before the model system is initialised, and both happen on each call, so one
  // test can load several packs in turn.
  void load(std::vector<std::pair<std::string, std::vector<u8>>> files) {
    g.reset(files);
    g.call(symbols::sym_MdlSystemInit, {});
  }
  // Gives the new instance's guest address, or 0 when the model is refused. The variant is signed
  // in the tests but passed as a plain register word.
  u32 create(const std::string& name, i32 variant = 0, u32 flags = kModelFlag) {
    return g.call(symbols::sym_MdlCreate, {g.string(name), static_cast<u32>(variant), flags});
  }
  // The table is a 16-bit count followed by one signed 16-bit bone index per node number, -1 where
  // the model has no such node. An instance without a table gives an empty vector, which differs
  // from a table filled with -1.
  std::vector<i32> node_table(u32 instance) {
    const u32 table = g.word(instance + kInstanceNodes);
    std::vector<i32> out;
    if (table == 0) return out;
    const i32 n = static_cast<kelprun::i16>(g.runtime().memory.load16(table));
    for (i32 i = 0; i < n; ++i) out.push_back(static_cast<kelprun::i16>(g.runtime().memory.load16(table + 2 + 2 * i)));
    return out;
  }
  // The cache's models and copies released, as the end of a main-loop run does.
  void release_cache() { g.call(symbols::sym_ResReleaseByType, {0xFFFFFFFF, 0, static_cast<u32>(-1)}); }
  u8 byte(u32 address) { return g.runtime().memory.load8(address); }
  // GoogleTest makes a new fixture for each test, so instances and heap counts do not carry over
  // from one test to the next.
  InstanceGuest g;
};

TEST_F(InstanceTest, PartNamesGiveFlagsNumbersBonesTagsLayersAndBillboards) {
  struct Case {
    std::string name;
    u32 flags;
    i32 number;
    u32 bone;
    u32 tags;
    u32 layer;
    u32 billboard;
  };
  // The cases become the parts of one model, so a case's place here is its part index. The draw
  // order checks at the end rely on "GMOP_o02" being part 4; inserting a case above it shifts
  // them.
  const std::vector<Case> cases = {
      {"body", 0, 0, 1, 0, 0, 0},                       // the bone of the same name
      {"L_hand03", 0x40, 3, 0, 0, 0, 0},                 // no bone of that name: 0
      {"kao12_fuku07", 0x500, 7, 0, 0, 0, 0},           // the later key's number
      {"kami5", 0, 0, 0, 0, 0, 0},                      // one digit is no number
      {"GMOP_o02", 0, 0, 0, 0x02000009, 0, 0},
      {"part_o02", 0, 0, 0, 0, 0, 0},                   // no "GMOP": no tags
      {"GMOP_rz0b1", 0, 0, 0, 0x515, 0, 0},
      {"GMOP_rc2z1x", 0, 0, 0, 0x3285, 0, 0},
      {"GMOP_ra1", 0, 0, 0, 0, 0, 0},                   // "a" is not a render letter
      {"GMOP_a17", 0, 0, 0, 0x00110003, 0, 0},
      {"GMOP_cl5", 0, 0, 0, 0x8000, 0x50000000, 0},
      {"GMOP_cl16", 0, 0, 0, 0, 0, 0},                  // layers end at 15
      {"GMOPB_12_bill", 0, 0, 0, 0x4000, 0, 12},
      {"GMOP_bill", 0, 0, 0, 0, 0, 0},                  // a billboard needs "GMOPB"
      {"GMOP_o", 0, 0, 0, 0, 0, 0},                     // a tag ends two before the end
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.name);
  // "body" is bone 1 here, which tells a real match from the 0 that an unmatched name gets.
  load({{"p.gmo", named_model({"root", "body", "arm"}, names)}});
  const u32 instance = create("p");
  ASSERT_NE(instance, 0u);
  ASSERT_EQ(g.word(instance + kPartCount), cases.size());
  const u32 parts = g.word(instance + kParts);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    // Part records are 20 bytes each: flags at 0, the 16-bit number at 4, the bone and billboard
    // bytes at 6 and 7, then the tag word at 8 and the layer word at 12.
    const u32 record = parts + 20 * static_cast<u32>(k);
    EXPECT_EQ(g.word(record), c.flags);
    EXPECT_EQ(static_cast<kelprun::i16>(g.runtime().memory.load16(record + 4)), c.number);
    EXPECT_EQ(byte(record + 6), c.bone);
    EXPECT_EQ(byte(record + 7), c.billboard);
    // Some tags carry their number inside the word: "GMOP_o02" has 2 in the top byte, and
    // "GMOP_a17" has 0x11, which is 17, in the byte below it.
    EXPECT_EQ(g.word(record + 8), c.tags);
    // The layer sits in the top four bits, so "GMOP_cl5" gives 0x50000000, and 15 is the most that
    // fits.
    EXPECT_EQ(g.word(record + 12), c.layer);
  }
  // The one ordered part comes after every other one; its order is the highest value.
  EXPECT_EQ(byte(instance + kDrawOrder), 2u);
  std::vector<u32> order;
  for (std::size_t k = 0; k < cases.size(); ++k) order.push_back(byte(instance + kDrawOrder + 1 + static_cast<u32>(k)));
  EXPECT_EQ(order.back(), 4u) << "GMOP_o02 last";
  // Parts 0 to 3 keep their places and part 4 has moved to the end, so the fifth slot holds part
  // 5.
  EXPECT_EQ(order[4], 5u);
}

TEST_F(InstanceTest, DrawOrderPutsUnorderedPartsFirstThenEachOrderValue) {
  // Two parts share order 3 and stand on either side of the one with order 1, so the test sees
  // both the sorting by value and what happens on a tie.
  load({{"o.gmo", named_model({"a"}, {"GMOP_o03", "plain", "GMOP_o01", "GMOP_o03b", "other"})},
        {"u.gmo", named_model({"a"}, {"x", "y"})}});
  const u32 ordered = create("o");
  // The first byte of the order block is the highest order value, not a count; the part indices
  // start one byte later.
  EXPECT_EQ(byte(ordered + kDrawOrder), 3u);
  std::vector<u32> order;
  for (u32 k = 0; k < 5; ++k) order.push_back(byte(ordered + kDrawOrder + 1 + k));
  // The unordered parts 1 and 4 come first, then part 2 with order 1, then parts 0 and 3 with
  // order 3, equal values keeping their part order.
  EXPECT_EQ(order, (std::vector<u32>{1, 4, 2, 0, 3}));
  const u32 plain = create("u");
  // 0xFF marks a model without ordered parts, whose indices then simply run 0, 1.
  EXPECT_EQ(byte(plain + kDrawOrder), 0xFFu) << "no ordered parts";
  EXPECT_EQ(byte(plain + kDrawOrder + 2), 1u);
}

// A table is as long as the highest node number found plus one, and each entry is the index of the
// bone that took that number. The cases cover fixed names, prefixed numbers and names that give no
// node.
TEST_F(InstanceTest, BoneNamesGiveTheNodeTable) {
  struct Case {
    const char* what;
    std::vector<std::string> bones;
    std::vector<i32> table;
  };
  const Case cases[] = {
      {"standard names", {"Y", "hip", "head", "ago"}, [] {
         // "ago" is node 55, so the table has 56 entries although the model has four bones.
         std::vector<i32> t(56, -1);
         t[0] = 0, t[3] = 1, t[7] = 2, t[55] = 3;
         return t;
       }()},
      {"-- is node 22", {"--", "X"}, [] {
         std::vector<i32> t(23, -1);
         t[22] = 0, t[1] = 1;
         return t;
       }()},
      {"the eight prefixes", {"W_1", "w_2", "H_3", "h_4", "J_5", "j_6", "B_7", "b_8"}, [] {
         // Bone i carries the number i + 1, so entry 0 stays at -1 and the eight others count up
         // from 0.
         std::vector<i32> t(9, -1);
         for (int i = 0; i < 8; ++i) t[i + 1] = i;
         return t;
       }()},
      {"b_12 with ten bones", {"b_12", "a", "b", "c", "d", "e", "f", "g", "h", "i"}, [] {
         // A node number may be larger than the bone count: ten bones, but thirteen entries. The
         // single letters name no node.
         std::vector<i32> t(13, -1);
         t[12] = 0;
         return t;
       }()},
      {"numbered parts' bones", {"GMOPB_obj_4", "GMOPB_5", "GMOPBx"}, [] {
         // The number has to follow "GMOPB_" directly, so only bone 1 gets a node and
         // "GMOPB_obj_4" is passed over.
         std::vector<i32> t(6, -1);
         t[5] = 1;
         return t;
       }()},
      {"bad numbers", {"b_x", "b_-3", "b_32767", "b_", "hipx", "b_32766"}, [] {
         // 32766 is the last number accepted: its table has 32767 entries, the most a signed
         // 16-bit count can hold. "hipx" shows that a standard name must match whole, not just at
         // its start.
         std::vector<i32> t(32767, -1);
         t[32766] = 5;
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({{"n.gmo", named_model(c.bones, {})}});
    const u32 instance = create("n");
    ASSERT_NE(instance, 0u);
    EXPECT_EQ(node_table(instance), c.table);
    // The node count is the number of bones, not the table's length; for "b_12" it is 10 where the
    // table has 13 entries.
    EXPECT_EQ(g.word(instance + kNodeCount), c.bones.size());
  }
}

TEST_F(InstanceTest, VariantsTakeTheLowByteOfTheNumber) {
  // The two files differ in their bone count, which is how the test tells which of them was
  // loaded.
  load({{"v.gmo", named_model({"Y"}, {"a"})}, {"v_03.gmo", named_model({"Y", "X"}, {"a"})}});
  const struct {
    i32 variant;
    u32 bones;
  } cases[] = {{0, 1}, {3, 2}, {0x100, 1}, {0x103, 2}};
  // 0x103 has the low byte 3 and so loads "v_03.gmo" with two bones, while 0x100 has the low byte
  // 0 and loads plain "v.gmo".
  for (const auto& c : cases) {
    const u32 instance = create("v", c.variant);
    ASSERT_NE(instance, 0u) << c.variant;
    EXPECT_EQ(g.word(instance + kNodeCount), c.bones) << c.variant;
  }
}

TEST_F(InstanceTest, NodeStatesPointAtTheBonesAndTheRootIsPlaced) {
  // "Y" is deliberately the second bone, so a root chosen by bone index instead of by node number
  // would be caught.
  load({{"s.gmo", named_model({"X", "Y"}, {"a"})}});
  const u32 instance = create("s");
  const u32 states = g.word(instance + kNodeStates);
  // The node states follow the 832 bytes of the instance's fixed part in the same block, one per
  // bone and in bone order.
  EXPECT_EQ(states, instance + 832);
  const u32 model = g.word(instance + kInstanceModel);
  for (u32 i = 0; i < 2; ++i) {
    const u32 state = states + i * kNodeBytes;
    EXPECT_EQ(g.word(state + kNodeOwner), instance);
    // The model holds a pointer to an array of bone pointers, hence the two nested reads.
    EXPECT_EQ(g.word(state + kNodeBone), g.word(g.word(model + kBones) + 4 * i));  // the model's bones array
    EXPECT_EQ(g.floats(state + kNodeMatrix, 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(g.word(state + 16), 0u) << "no scale pointer";
    EXPECT_EQ(g.floats(state + 48, 4), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(g.floats(state + 80, 4), (std::vector<float>{1, 0, 0, 0}));
  }
  // Node 0 is bone 1 ("Y"): the placement root.
  EXPECT_EQ(g.word(states + kNodeBytes) & 0x40u, 0x40u);
  EXPECT_EQ(g.word(states) & 0x40u, 0u);
  EXPECT_EQ(g.word(states) & 0xE00u, 0xE00u);
  // The rest matrix is the bone's local matrix as loaded; flag 0x100 says whether it moves.
  const u32 bone = g.word(states + kNodeBone);
  const auto rest = g.floats(states + 240, 16);
  EXPECT_EQ(rest, g.floats(bone + kBoneLocal, 16));
  // The expected flag is worked out from the matrix itself: any diagonal element off 1, or any of
  // the translation elements 12 to 14 off 0, by more than 1e-5 counts as moving. The other
  // elements are not looked at.
  const bool moves = std::fabs(rest[0] - 1) > 1e-5 || std::fabs(rest[5] - 1) > 1e-5 || std::fabs(rest[10] - 1) > 1e-5 ||
                     std::fabs(rest[12]) > 1e-5 || std::fabs(rest[13]) > 1e-5 || std::fabs(rest[14]) > 1e-5;
  EXPECT_EQ((g.word(states) & 0x100u) != 0, moves);
  // Four matrices of 64 bytes stand one after another in the instance, and a new instance has them
  // all at identity.
  for (u32 m = 0; m < 4; ++m) {
    EXPECT_EQ(g.floats(instance + kMatrices + 64 * m, 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  }
}

// A second instance of a cached model comes from a copy entry: no table, parts or order of
// its own until a clone supplies them, but node states all the same.
TEST_F(InstanceTest, ACopyEntryOutsideACloneStillHasNodeStates) {
  load({{"c.gmo", named_model({"Y", "X"}, {"GMOP_o01", "b"})}});
  const u32 first = create("c");
  const u32 second = create("c");
  ASSERT_NE(second, 0u);
  // The bit 0x1000000 on the cache entry is what marks it as a copy; the model data is still
  // reached through the instance.
  EXPECT_NE(g.word(g.word(second + kEntry)) & 0x1000000u, 0u);
  EXPECT_EQ(g.word(second + kInstanceNodes), 0u);
  const u32 states = g.word(second + kNodeStates);
  ASSERT_NE(states, 0u);
  EXPECT_EQ(g.word(states + kNodeBone), g.word(g.word(g.word(second + kInstanceModel) + kBones)));
  // Part 0 is "GMOP_o01", which would have a non-zero tag word had its name been decoded, so 0
  // here proves that the decoding was left out.
  EXPECT_EQ(g.word(g.word(second + kParts) + 8), 0u) << "no tags decoded";
  EXPECT_NE(first, second);
}

TEST_F(InstanceTest, TooManyBonesOrPartsAreRefused) {
  // One over each limit. A part record keeps its bone in one byte, which reaches 256 bones, and
  // the order block from 552 to 808 has 256 bytes, one for the highest order and 255 for part
  // indices.
  std::vector<std::string> bones(257, "b"), parts(256, "p");
  load({{"big.gmo", named_model(bones, {}, false)}, {"wide.gmo", named_model({"Y"}, parts)},
        {"edge.gmo", named_model(std::vector<std::string>(256, "b"), std::vector<std::string>(255, "p"), false)}});
  const u32 used = g.heap_used();
  EXPECT_EQ(create("big"), 0u);
  EXPECT_EQ(create("wide"), 0u);
  EXPECT_NE(create("edge"), 0u) << "256 bones and 255 parts fit";
  EXPECT_GT(g.heap_used(), used);
}

TEST_F(InstanceTest, ClonesShareTheLayoutAndGoWithTheirSource) {
  load({{"k.gmo", named_model({"Y", "b_4"}, {"GMOP_o01", "b"})}});
  // Taken after the load but before the first instance, so the comparison at the end covers the
  // model's cache entries as well as the instances.
  const u32 before = g.heap_used();
  const u32 source = create("k");
  ASSERT_NE(source, 0u);
  const u32 count_before = g.call(symbols::sym_MdlLiveCount, {});
  // Each mode adds two clones to the same source without replacing the earlier ones, which makes
  // six in all.
  for (i32 mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    const u32 made = g.call(symbols::sym_MdlClone, {source, 2, static_cast<u32>(mode)});
    EXPECT_EQ(made, 2u);
  }
  EXPECT_EQ(g.word(source + kCloneCount), 6u);
  EXPECT_EQ(g.word(source + kInstanceFlags) & 0x10000u, 0x10000u);
  EXPECT_EQ(g.call(symbols::sym_MdlLiveCount, {}), count_before + 6);
  for (i32 n = 1; n <= 6; ++n) {
    // Clones are numbered from 1; index 0 means the source itself.
    const u32 clone = g.call(symbols::sym_MdlGetAttached, {source, static_cast<u32>(n)});
    ASSERT_NE(clone, 0u);
    EXPECT_NE(clone, source);
    EXPECT_EQ(node_table(clone), node_table(source));
    EXPECT_NE(g.word(clone + kInstanceNodes), g.word(source + kInstanceNodes)) << "each keeps its own block";
    // Ten words are the two 20-byte part records of this model, and the 64 words below are the
    // whole 256-byte order block.
    EXPECT_EQ(g.words(g.word(clone + kParts), 10), g.words(g.word(source + kParts), 10));
    EXPECT_EQ(g.words(clone + kDrawOrder, 64), g.words(source + kDrawOrder, 64));
    // The node states rebuilt with the table: node 0 (bone 0, "Y") is the placement root.
    EXPECT_EQ(g.word(g.word(clone + kNodeStates)) & 0x40u, 0x40u);
    EXPECT_EQ(g.word(g.word(clone + kNodeStates) + kNodeBytes) & 0x40u, 0u);
  }
  // A reload adds one more clone beside the six, so the count goes to 7.
  g.call(symbols::sym_MdlCloneReload, {source, 1, 0});
  EXPECT_EQ(g.word(source + kCloneCount), 7u);
  g.call(symbols::sym_MdlDestroy, {source});
  // The earlier count included the source, so one less means that the source and its seven clones
  // are all gone.
  EXPECT_EQ(g.call(symbols::sym_MdlLiveCount, {}), count_before - 1);
  // Destroying instances leaves their models in the cache, so without this the heap would still
  // hold them and the comparison would fail.
  release_cache();
  EXPECT_EQ(g.heap_used(), before) << "every block given back";
}

TEST_F(InstanceTest, DestroyingAllGivesEveryBlockBack) {
  load({{"k.gmo", named_model({"Y", "b_4"}, {"GMOP_o01", "b"})}, {"w.gmo", named_model({"R_hand"}, {"w"})}});
  const u32 used = g.heap_used();
  const u32 source = create("k");
  g.call(symbols::sym_MdlClone, {source, 3, 0});
  const u32 weapon = create("w");
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {source, weapon, 7}), 1u);
  // The second weapon hangs below the first, so the destruction has to deal with clones, an
  // attachment and an attachment of an attachment together.
  g.call(symbols::sym_MdlAttach, {weapon, create("w"), static_cast<u32>(-1)});
  g.call(symbols::sym_MdlDestroyAll, {});
  EXPECT_EQ(g.call(symbols::sym_MdlLiveCount, {}), 0u);
  EXPECT_EQ(g.call(symbols::sym_MdlLiveGet, {0}), 0u);
  EXPECT_EQ(g.call(symbols::sym_instance_heap_check, {}), 1u);
  release_cache();
  EXPECT_EQ(g.heap_used(), used);
}

TEST_F(InstanceTest, AttachmentsCountIdsAndRefuseCycles) {
  load({{"a.gmo", named_model({"Y", "hip"}, {"a"})}, {"w.gmo", named_model({"R_hand", "b_40"}, {"w"})}});
  const u32 body = create("a");
  const u32 sword = create("w");
  const u32 shield = create("w");
  // An id of -1 asks for the next one, which is the parent's attachment count after this call; the
  // shield below gives its own id, 9, instead.
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {body, sword, static_cast<u32>(-1)}), 1u);
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {body, shield, 9}), 1u);
  EXPECT_EQ(g.word(sword + kAttachId), 1u) << "the new count";
  EXPECT_EQ(g.word(shield + kAttachId), 9u);
  EXPECT_EQ(g.word(sword + kParent), body);
  EXPECT_EQ(g.word(body + kInstanceFlags) & 0x40000u, 0x40000u);
  EXPECT_EQ(g.word(sword + kInstanceFlags) & 0x80000u, 0x80000u);
  // Index 0 is the body, 1 and up are its attachments in the order they were made, and an index
  // past the end gives 0. The id is a separate number: the shield is at index 2 with id 9.
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttachment, {body, 0}), body);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttachment, {body, 2}), shield);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttachment, {body, 3}), 0u);
  EXPECT_EQ(g.call(symbols::sym_MdlFindAttachment, {body, 9}), shield);
  // Node 40 is only on the attachments; node 3 (hip) on the body itself.
  EXPECT_EQ(g.call(symbols::sym_MdlNodeValidDeep, {body, 40}), 1u);
  // Both weapons have a node 40, and the one attached first wins. "b_40" is the second bone of its
  // model, hence the step of one node state.
  EXPECT_EQ(g.call(symbols::sym_MdlFindNodeState, {body, 40}), g.word(sword + kNodeStates) + kNodeBytes);
  EXPECT_EQ(g.call(symbols::sym_MdlFindNodeState, {body, 3}), g.word(body + kNodeStates) + kNodeBytes);
  EXPECT_EQ(g.call(symbols::sym_MdlNodeValidDeep, {body, 41}), static_cast<u32>(-1));
  // The longest table among the body and its attachments counts: 41 for node 40, against 4 for the
  // body's own "hip" at node 3.
  EXPECT_EQ(g.call(symbols::sym_MdlMaxNodeCount, {body}), 41u);
  // Both weapons need the flag, since with only the sword left out the search would go on to the
  // shield's node 40.
  g.set_word(sword + kInstanceFlags, g.word(sword + kInstanceFlags) | 0x400000u);
  g.set_word(shield + kInstanceFlags, g.word(shield + kInstanceFlags) | 0x400000u);
  EXPECT_EQ(g.call(symbols::sym_MdlFindNodeState, {body, 40}), 0u) << "left out of node searches";
  // Moving the sword below the shield detaches it first; a cycle is refused.
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {shield, sword, 1}), 1u);
  // With the sword gone the shield moves up from index 2 to index 1.
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttachment, {body, 2}), 0u);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttachment, {body, 1}), shield);
  // The sword now hangs below the shield and the shield below the body, so this would close a
  // loop; the next call tries the shortest loop, an instance on itself.
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {sword, body, 1}), 0u);
  EXPECT_EQ(g.call(symbols::sym_MdlAttach, {body, body, 1}), 0u);
  const u32 live = g.call(symbols::sym_MdlLiveCount, {});
  // The sword is reached only through the shield, so the count also shows that the destruction
  // goes down more than one level.
  g.call(symbols::sym_MdlDestroy, {body});
  EXPECT_EQ(g.call(symbols::sym_MdlLiveCount, {}), live - 3) << "body, shield and sword, once each";
  EXPECT_EQ(g.call(symbols::sym_instance_heap_check, {}), 1u);
}

TEST_F(InstanceTest, QueriesPassHiddenClones) {
  load({{"q.gmo", named_model({"Y"}, {"a"})}});
  const u32 source = create("q");
  g.call(symbols::sym_MdlClone, {source, 3, 0});
  const u32 c1 = g.call(symbols::sym_MdlGetAttached, {source, 1});
  const u32 c2 = g.call(symbols::sym_MdlGetAttached, {source, 2});
  const u32 c3 = g.call(symbols::sym_MdlGetAttached, {source, 3});
  // The bit 0x20000 hides an instance. With the source and the first clone hidden, the queries
  // have to skip two to find a visible one.
  g.set_word(source + kInstanceFlags, g.word(source + kInstanceFlags) | 0x20000u);
  g.set_word(c1 + kInstanceFlags, g.word(c1 + kInstanceFlags) | 0x20000u);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, 0}), c2) << "the source hidden: its first visible clone";
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, static_cast<u32>(-1)}), c2);
  // Asking for a clone by its number does not skip: a hidden one gives 0, as does a number past
  // the last clone.
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, 1}), 0u);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, 3}), c3);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, 4}), 0u);
  // The search starts at the given number and includes it: from 1 it passes the hidden first clone
  // to 2, and from 3 it stops at once.
  EXPECT_EQ(g.call(symbols::sym_MdlFirstVisibleClone, {source, 1}), 2u);
  EXPECT_EQ(g.call(symbols::sym_MdlFirstVisibleClone, {source, 3}), 3u);
  g.set_word(c3 + kInstanceFlags, g.word(c3 + kInstanceFlags) | 0x20000u);
  g.set_word(c2 + kInstanceFlags, g.word(c2 + kInstanceFlags) | 0x20000u);
  // No clone is visible any more, and 0 says so, which cannot be confused with a clone because
  // they are numbered from 1.
  EXPECT_EQ(g.call(symbols::sym_MdlFirstVisibleClone, {source, 1}), 0u);
  // A clone destroyed alone leaves its source's ring.
  g.call(symbols::sym_MdlDestroy, {c2});
  EXPECT_EQ(g.word(source + kCloneCount), 2u);
  EXPECT_EQ(g.call(symbols::sym_MdlGetAttached, {source, 2}), 0u) << "c3, hidden, is second now";
}

TEST_F(InstanceTest, FlagOperationsAndTheRotationTable) {
  const u32 word = InstanceGuest::kData;
  // The word 0xF0 and the operand 0x0F share no bit, so op 0 leaves the operand alone, 1 and 5
  // leave both, 2 leaves nothing, and 3 and 4 leave the word as it was.
  const struct {
    i32 op;
    u32 want;
  } cases[] = {{0, 0x0F}, {1, 0xFF}, {2, 0x00}, {3, 0xF0}, {4, 0xF0}, {5, 0xFF}};
  for (const auto& c : cases) {
    // Written again for each case, because the operation changes the word in place.
    g.set_word(word, 0xF0);
    g.call(symbols::sym_MdlFlagOp, {word, 0x0F, static_cast<u32>(c.op)});
    EXPECT_EQ(g.word(word), c.want) << c.op;
  }
  load({{"cmn/rotbl.seq", std::vector<u8>(64, 7)}});
  g.call(symbols::sym_MdlLoadRotationTable, {});
  const u32 entry = g.call(symbols::sym_MdlRotationTable, {});
  ASSERT_NE(entry, 0u);
  // The low bits, 0x40, equal the file's 64 bytes.
  EXPECT_EQ(g.word(entry), 0x8000040u);
}

// The pass draw's hooks exist for passes 0-7, 100 and 101 and leave the instance as it was;
// the debug primitive calls queue nothing (no heap block, their inputs untouched) and answer 0.
TEST_F(InstanceTest, PassHooksAndDebugPrimitivesLeaveEverythingAlone) {
  load({{"p.gmo", named_model({"Y", "X"}, {"body"})}});
  const u32 instance = create("p");
  ASSERT_NE(instance, 0u);
  // The fixed part and the node states of the two bones, so that the comparison covers the whole
  // instance.
  const u32 bytes = 832 + 2 * kNodeBytes;
  const std::vector<u32> before = g.words(instance, bytes / 4);
  const u32 blocks = g.heap_used();
  // The passes on both sides of each edge: 7 and 8, 99 and 100, 101 and 102, with -1 for a
  // negative one.
  const struct {
    i32 pass;
    bool hooked;
  } passes[] = {{0, true}, {7, true}, {8, false}, {9, false}, {99, false}, {100, true}, {101, true},
                {102, false}, {-1, false}};
  for (const auto& c : passes) {
    EXPECT_EQ(g.call(symbols::sym_instance_pass_hook, {static_cast<u32>(c.pass), instance, 0x12345}),
              c.hooked ? 1u : 0u)
        << c.pass;
  }
  EXPECT_EQ(g.words(instance, bytes / 4), before);
  const u32 in = g.put_floats(InstanceGuest::kData, {1, 2, 3, 4, 5, 6});
  const std::vector<u32> inputs = g.words(InstanceGuest::kData, 6);
  // The pair calls take two vectors of three floats, so the second starts 12 bytes into the same
  // six.
  const u32 second = InstanceGuest::kData + 12;
  // The guest call is made while the arguments are evaluated, so the heap is measured after it has
  // returned.
  const auto queues_nothing = [&](const char* call, u32 result) {
    EXPECT_EQ(result, 0u) << call;
    EXPECT_EQ(g.heap_used(), blocks) << call;
  };
  queues_nothing("kind 4", g.call(symbols::sym_DbgPrimVector, {4, in, 1, 2}));
  queues_nothing("kind 5", g.call(symbols::sym_DbgPrimVector, {5, in, 1, 2}));
  queues_nothing("kind 7", g.call(symbols::sym_DbgPrimPair, {7, in, second, 1, 2}));
  queues_nothing("kind 8", g.call(symbols::sym_DbgPrimPair, {8, in, second, 1, 2}));
  queues_nothing("kind 11", g.call(symbols::sym_DbgPrimWords, {in}));
  queues_nothing("the allocator", g.call(symbols::sym_DbgPrimAlloc, {7}));
  // Checked once after all six calls, since each of them that reads vectors uses the same six
  // words.
  EXPECT_EQ(g.words(InstanceGuest::kData, 6), inputs);
}

}  // namespace
