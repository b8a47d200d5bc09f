// Model textures bound by name to a dictionary's: the eye and mouth textures noted by their
// names' beginnings, a name the dictionary lacks left unbound, the references that keep a
// bound texture alive past its dictionary, textures copied to a second instance, and the
// name chunk of a texture chunk.
#include <gtest/gtest.h>

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace texdict_test {
namespace {

namespace aw = talvok::asset_writer;
using kelprun::u16;

constexpr u32 kEyeWord = 80, kMouthWord = 84;

std::vector<u8> small_gim(u8 shade) {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = 4;
  plane.pixels = {std::vector<u8>(64, shade)};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

// Textures named "eye00a", "mouth007", "eye0", "nothere" and one without a name.
std::vector<u8> face_model() {
  aw::GmoModelSpec m;
  for (const char* name : {"eye00a", "mouth007", "eye0", "nothere"}) m.textures.push_back({std::string(name), {}});
  m.textures.push_back({std::nullopt, {}});
  return aw::write_gmo_model(m);
}

std::vector<u8> face_dictionary() {
  return aw::write_ttd({{"eye00a", small_gim(1)}, {"mouth007", small_gim(2)}, {"eye0", small_gim(3)}});
}

TEST(ModelTextures, NamesBindTheDictionarysTexturesAndMarkTheEyeAndMouth) {
  TexDictGuest guest;
  guest.reset({{"2d/face.ttd", face_dictionary()}});
  const u32 before = guest.heap_used();
  const u32 dict = guest.load_file("2d/face.ttd");
  ASSERT_NE(dict, 0u);
  const std::vector<Item> items = guest.items(dict);
  const u32 instance = guest.instance(0, face_model());
  ASSERT_NE(instance, 0u);
  guest.bind(instance, dict);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(guest.model_image(instance, i), items[i].texture) << i;
    EXPECT_EQ(guest.model_image_refs(instance, i), 2u) << "the dictionary's and the model's, " << i;
  }
  EXPECT_EQ(guest.model_image(instance, 3), 0u) << "a name the dictionary lacks stays unbound";
  EXPECT_EQ(guest.model_image(instance, 4), 0u) << "a texture without a name stays unbound";
  EXPECT_EQ(static_cast<int>(guest.word(instance + kEyeWord)), 0) << "\"eye00a\" begins with eye00";
  EXPECT_EQ(static_cast<int>(guest.word(instance + kMouthWord)), 1) << "\"mouth007\" begins with mouth00";

  // A second instance takes the first one's textures; binding again changes nothing.
  const u32 copy = guest.instance(1, face_model());
  ASSERT_NE(copy, 0u);
  guest.copy_ids(copy, instance);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guest.model_image(copy, i), guest.model_image(instance, i)) << i;
  guest.bind(instance, dict);
  EXPECT_EQ(guest.model_image_refs(instance, 0), 3u);

  // The dictionary freed, the models keep the textures; released, every block is back.
  EXPECT_EQ(guest.free(dict, 0), 1);
  EXPECT_EQ(guest.model_image_refs(instance, 1), 2u);
  EXPECT_EQ(guest.slots_used(), 0u);
  guest.release_instance(instance);
  guest.release_instance(copy);
  for (u32 slot = 0; slot < 6; ++slot) EXPECT_EQ(guest.image_blocks(slot), 0) << slot;
  EXPECT_EQ(guest.heap_used(), before);
}

TEST(ModelTextures, AnEyeNameOfFourCharactersIsNotTheEyeTexture) {
  TexDictGuest guest;
  guest.reset({{"2d/face.ttd", face_dictionary()}});
  const u32 dict = guest.load_file("2d/face.ttd");
  aw::GmoModelSpec m;
  m.textures = {{std::string("eye0"), {}}, {std::string("mouth00"), {}}};
  const u32 instance = guest.instance(0, aw::write_gmo_model(m));
  ASSERT_NE(instance, 0u);
  guest.bind(instance, dict);
  EXPECT_EQ(static_cast<int>(guest.word(instance + kEyeWord)), -1);
  EXPECT_EQ(static_cast<int>(guest.word(instance + kMouthWord)), 1);
  EXPECT_EQ(guest.model_image(instance, 0), guest.items(dict)[2].texture);
}

// A texture chunk (type 0x0A) with short children of the given types and data.
std::vector<u8> texture_chunk(const std::vector<std::pair<u16, std::string>>& children) {
  std::vector<u8> body;
  for (const auto& [type, data] : children) {
    std::string padded = data;
    padded.resize((data.size() + 3) & ~std::size_t{3}, '\0');
    const u32 size = static_cast<u32>(8 + padded.size());
    const u8 head[8] = {static_cast<u8>(type), static_cast<u8>(type >> 8 | 0x80), 8, 0, static_cast<u8>(size),
                        static_cast<u8>(size >> 8), 0, 0};
    body.insert(body.end(), head, head + 8);
    body.insert(body.end(), padded.begin(), padded.end());
  }
  const u32 size = static_cast<u32>(16 + body.size());
  std::vector<u8> chunk = {0x0A, 0, 16, 0, static_cast<u8>(size), static_cast<u8>(size >> 8), 0, 0,
                           16, 0, 0, 0, 16, 0, 0, 0};
  chunk.reserve(size);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

TEST(ModelTextures, ATexturesNameIsItsLastNameChunk) {
  TexDictGuest guest;
  guest.reset({{"2d/none.ttd", aw::write_ttd({})}});
  using std::string_literals::operator""s;
  EXPECT_EQ(guest.texture_name(texture_chunk({{0x12, "first\0"s}, {0x13, "img"}, {0x12, "last\0"s}})), "last");
  EXPECT_EQ(guest.texture_name(texture_chunk({{0x13, "img"}})), "") << "no name chunk: null";
  // A name that runs to its chunk's end without a terminator is no name.
  EXPECT_EQ(guest.texture_name(texture_chunk({{0x12, "good\0"s}, {0x12, "abcd"}})), "");
}

}  // namespace
}  // namespace texdict_test
