/*
 * Builds the fighters' models, packs and character packages in memory; the character table is the
 * one thing read from a file. Models start as a spec that the asset writer serialises, and the
 * pack wraps those bytes as named members. Packages start as assembly text in which the builders
 * join instructions with labelled .word data, and the assembler resolves the labels, so records
 * can point at one another before their places are known. Nothing is kept between calls.
 */
#include "fighter_assets.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighter_assets {

namespace aw = talvok::asset_writer;

namespace {

// The spec's indices are positions in its own lists: the root draws part 0 and the mesh takes
// material 0, so a part or material put in front would shift what they name.
aw::GmoModelSpec body_spec(kelprun::u32 colour) {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";  // node 0, the root
  root.translation = aw::Vec3{0, 0, 0};
  root.draw_parts = {0};
  m.bones = {root};
  // A board 0.6 wide and 1.6 high across x, facing +x, drawn from both sides.
  std::vector<float> v;
  // The corners go bottom, bottom, top, top, the zigzag a four-vertex strip needs to fill the
  // rectangle. A vertex is six floats, the direction +x and then the position, so the first corner
  // becomes 1, 0, 0, 0, 0.0, -0.3 with its width along z. These six floats are the 24 bytes in the
  // top byte of the part's array word, so the two must change together.
  const float corners[4][2] = {{-0.3f, 0.0f}, {0.3f, 0.0f}, {-0.3f, 1.6f}, {0.3f, 1.6f}};
  for (const auto& c : corners) v.insert(v.end(), {1, 0, 0, 0, c[1], c[0]});
  std::vector<kelprun::u8> vertices(v.size() * 4);
  std::memcpy(vertices.data(), v.data(), vertices.size());
  aw::GmoDrawSpec strip;
  strip.kind = aw::kGmoDrawArrays;
  strip.primitive = 0x104;
  strip.count_a = 4;
  strip.count_b = 1;
  strip.indices = {0};
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  mesh.draws = {strip};
  mesh.overrides = {{3, 0}};
  aw::GmoPartSpec part;
  part.name = "body";
  part.meshes = {mesh};
  part.arrays = {{24u << 24 | 0x1E0, vertices}};
  m.parts = {part};
  aw::GmoMaterialSpec material;
  material.diffuse = aw::GmoColour{std::nullopt, colour};
  m.materials = {material};
  return m;
}

}  // namespace

std::vector<kelprun::u8> one_bone_model(kelprun::u32 colour) { return aw::write_gmo_model(body_spec(colour)); }

// The added bone goes after the root, so the root keeps index 0, which the new bone's parent
// names.
std::vector<kelprun::u8> face_bone_model(kelprun::u32 colour) {
  aw::GmoModelSpec m = body_spec(colour);
  aw::GmoBoneSpec face;
  face.name = "ago";
  face.parent = 0;
  face.translation = aw::Vec3{0, 0, 0};
  m.bones.push_back(face);
  return aw::write_gmo_model(m);
}

std::vector<talvok::disc_writer::FpkMember> fighters_members(const std::optional<aw::ColFile>& room) {
  const std::vector<kelprun::u8> first = one_bone_model(0xFFC0C0C0), second = one_bone_model(0xFF3070E0);
  // Built from iterator pairs, the strings keep the zero bytes inside the binary data.
  std::vector<talvok::disc_writer::FpkMember> members = {{"first.gmo", std::string(first.begin(), first.end()), false},
                                                         {"second.gmo", std::string(second.begin(), second.end()), false}};
  if (room.has_value()) {
    const std::vector<kelprun::u8> col = aw::write_col(*room);
    members.push_back({"room.col", std::string(col.begin(), col.end()), false});
  }
  return members;
}

std::string fighters_pack(const std::optional<aw::ColFile>& room) {
  return talvok::disc_writer::write_fpk(fighters_members(room));
}

// Takes a row's first two columns, so "7,abc,x" maps 7 to "abc". A repeated id keeps its last
// code, a file that cannot be opened gives an empty map, and an id std::stoi cannot convert
// throws.
std::map<int, std::string> character_codes(const std::string& csv_path) {
  std::ifstream csv(csv_path);
  std::map<int, std::string> codes;
  std::string line;
  while (std::getline(csv, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("id,", 0) == 0) continue;
    std::istringstream fields(line);
    std::string id, code;
    std::getline(fields, id, ',');
    std::getline(fields, code, ',');
    codes[std::stoi(id)] = code;
  }
  return codes;
}

std::string holding_package(int words) {
  namespace asm_ = talvok::seq_asm;
  const asm_::Assembly script = asm_::assemble(".program threads=1 globals=" + std::to_string(words) + " stack=4\n  hold\n",
                                               asm_::parse_forms("hold,0,0,\n"));
  return {script.bytes.begin(), script.bytes.end()};
}

namespace {

std::string words_of(const std::vector<long long>& words) {
  std::string out;
  for (long long w : words) out += (out.empty() ? "" : ", ") + std::to_string(w);
  return out;
}

}  // namespace

// Two commands give the list 0, 0, code0, 0, 0, code1, -1, where -1 ends it. The hold stands
// before the data, so the script never runs into the words.
CommandPackage commands_package(const std::vector<std::vector<kelprun::u32>>& commands) {
  namespace asm_ = talvok::seq_asm;
  std::string list = "cmds: .word ", code;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    list += "0, 0, code" + std::to_string(i) + ", ";
    std::vector<long long> words;
    // The signed cast writes 0xFFFFFFFF as -1 and leaves words below 0x80000000 as they are.
    for (kelprun::u32 w : commands[i]) words.push_back(static_cast<kelprun::i32>(w));
    code += "code" + std::to_string(i) + ": .word " + words_of(words) + "\n";
  }
  const asm_::Assembly script = asm_::assemble(
      ".program threads=1 globals=2928 stack=4\n  hold\n" + list + "-1\n" + code, asm_::parse_forms("hold,0,0,\n"));
  return {{script.bytes.begin(), script.bytes.end()}, script.labels.at("cmds")};
}

namespace {

// The float's bit pattern as a signed word, for .word data and immediates: 1.0f gives 0x3F800000,
// which is 1065353216.
long long bits_of(float v) {
  kelprun::u32 b;
  std::memcpy(&b, &v, 4);
  return static_cast<kelprun::i32>(b);
}

// The forms the shooting script uses.
constexpr const char* kShootingForms =
    "hold,0,0,\njmp,1,50,c\njz,1,51,c\nitest,4,3,2\nchr_set_wait_a,71,6,2\nchr_wait_a,71,7,1\n"
    "shot_fire,88,0,2wwwww\nshot_set_word,88,5,2\nrow_b_set,88,6,1wp\nrow_a_set,88,7,1wp\n";

// The definition's records behind labels of its column: its parameter source (168 bytes:
// behaviour flags +8, damage +48, hit-stop +76, hit limit +92, volume scale 1 +132, the volume list +160),
// kind 0's block (72 bytes: the root as anchor and aim node, the start offset, the launch
// pitch, life, speed, factor 1, limits 0 and 10 an update, the vertical speed and change) and
// its volume list.
std::string shot_records(const ShotDefinition& shot, const std::string& column) {
  // An index here is the byte offset divided by 4, so damage at +48 is word 12. These 40 words
  // fill 160 bytes; the volume label and a zero appended below complete the 168.
  std::vector<long long> source(40, 0);
  source[0] = static_cast<kelprun::i32>(shot.class_flags);
  source[2] = 0x40 | 0x200 | shot.behaviour_flags;
  source[12] = shot.damage;
  source[19] = shot.hit_stop;
  source[23] = shot.hit_limit;
  source[33] = bits_of(1.0f);
  // Lengths given as integers are in hundredths, so the limit 1000 is 10 an update, while the
  // factor and the vertical values are stored as float bits.
  std::vector<long long> block(18, 0);
  for (int i = 0; i < 3; ++i) block[2 + i] = shot.start_offset[i];
  block[6] = shot.pitch;
  block[10] = shot.life;
  block[12] = shot.speed;
  block[13] = bits_of(1.0f);
  block[15] = 1000;
  block[16] = bits_of(shot.vertical_speed);
  block[17] = bits_of(shot.vertical_change);
  return "def" + column + ": .word " + words_of(source) + ", vol" + column + ", 0\n" +
         "blk" + column + ": .word " + words_of(block) + "\n" +
         "vol" + column + ": .word 1, 0, 0, 0, " + std::to_string(shot.radius) + ", -1\n";
}

}  // namespace

// A shot's place in the list is its column in both row tables and the suffix of its labels, which
// keeps the labels of several shots apart.
std::string shooting_package(int slot, const std::vector<ShotDefinition>& shots, int fire_after) {
  namespace asm_ = talvok::seq_asm;
  std::string fires, def_row, block_row, records;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const std::string column = std::to_string(i);
    fires += "  shot_fire h44, #0, -1, 0, 0, " + column + ", " + column + "\n";
    // Placed right after its own fire and before the next one, so that the factor goes to this
    // shot.
    if (shots[i].contact_factor != 0.0f) fires += "  shot_set_word r19, #" + std::to_string(bits_of(shots[i].contact_factor)) + "\n";
    def_row += "def" + column + ", ";
    block_row += "blk" + column + ", ";
    records += shot_records(shots[i], column);
  }
  // With 0 or more the script waits, fires the whole list once and holds. A negative value gives
  // the loop, which waits a frame before looking again and jumps back while the masked input word
  // is zero.
  const std::string trigger = fire_after >= 0 ? "  chr_set_wait_a h44, #" + std::to_string(fire_after) +
                                                    "\n  chr_wait_a h44\n" + fires + "  hold\n"
                                              : "look:\n"
                                                "  chr_set_wait_a h44, #1\n"
                                                "  chr_wait_a h44\n"
                                                "  itest [h44+7036], #0xF0\n"
                                                "  jz look\n" +
                                                    fires + "  jmp look\n";
  const std::string row = "#" + std::to_string(slot);
  // The rows are set before the trigger because the fires pick their records by column. Both forms
  // of the trigger end in a hold or a jump, which keeps control out of the data behind them.
  const std::string source_text = ".program threads=1 globals=2928 stack=4\n"
                                  "  row_b_set " + row + ", 0, srow\n"
                                  "  row_a_set " + row + ", 0, arow\n" + trigger +
                                  "srow: .word " + def_row + "-1\n"
                                  "arow: .word " + block_row + "-1\n" + records;
  const asm_::Assembly script = asm_::assemble(source_text, asm_::parse_forms(kShootingForms));
  return {script.bytes.begin(), script.bytes.end()};
}

}  // namespace fighter_assets
