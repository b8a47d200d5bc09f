// make_demo_content: writes one file of the test disc's demo content from its sources.
//   font <glyphs.csv> <out.ttd>                  the text manager's font pack
//   pictures <glyphs.csv> <out.ttd>              the common 2D pictures
//   script <glyphs.csv> <messages.csv> <characters.csv> <in.sq> <out.sq>
//                                                a script with its texts behind it
//   fighter <body> <trim> <out.gmo>              a fighter's body model in two colours
//   faces <body> <trim> <eyes.ttd> <mouths.ttd>  the face sheets of that fighter
//   stage <floor> <ring> <out.gmo>               a stage's model in two colours
//   ground <out.col>                             the stages' ground
//   motions <out.mot>                            the fighters' motion bank
//   sparks <out.par> <out_psp.ttd>               the hit sparks' effect data set
//   movie <out.pmf>                              the movie before the title
//   voices <set> <out.sgd>                       a fighter's voice bank, voice set 0-3
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "face_sheets.h"
#include "font_page.h"
#include "glyphs.h"
#include "messages.h"
#include "models.h"
#include "movie.h"
#include "pictures.h"
#include "sparks.h"
#include "talvok/disc_writer/sound_banks.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string as_text(const std::vector<kelprun::u8>& bytes) { return {bytes.begin(), bytes.end()}; }

// A colour word written in hex (0xAABBGGRR).
kelprun::u32 colour(const std::string& text) { return static_cast<kelprun::u32>(std::stoul(text, nullptr, 16)); }

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "font") {
      write(args[2], as_text(talvok::demo::font_pack(talvok::demo::read_glyphs(args[1]))));
    } else if (args.size() == 3 && args[0] == "pictures") {
      write(args[2], as_text(talvok::demo::common_pictures(talvok::demo::read_glyphs(args[1]))));
    } else if (args.size() == 6 && args[0] == "script") {
      write(args[5], read(args[4]) + talvok::demo::message_source(args[2], talvok::demo::read_glyphs(args[1]),
                                                                  talvok::demo::read_character_names(args[3])));
    } else if (args.size() == 4 && args[0] == "fighter") {
      write(args[3], as_text(talvok::demo::fighter_model(colour(args[1]), colour(args[2]))));
    } else if (args.size() == 5 && args[0] == "faces") {
      write(args[3], as_text(talvok::demo::face_sheet_set(talvok::demo::eye_sheets(colour(args[1]), colour(args[2])))));
      write(args[4], as_text(talvok::demo::face_sheet_set(talvok::demo::mouth_sheets(colour(args[2]), colour(args[1])))));
    } else if (args.size() == 4 && args[0] == "stage") {
      write(args[3], as_text(talvok::demo::stage_model(colour(args[1]), colour(args[2]))));
    } else if (args.size() == 2 && args[0] == "ground") {
      write(args[1], as_text(talvok::demo::stage_ground()));
    } else if (args.size() == 2 && args[0] == "motions") {
      write(args[1], as_text(talvok::demo::fighter_motions()));
    } else if (args.size() == 3 && args[0] == "sparks") {
      write(args[1], as_text(talvok::demo::spark_definitions()));
      write(args[2], as_text(talvok::demo::spark_textures()));
    } else if (args.size() == 2 && args[0] == "movie") {
      write(args[1], as_text(talvok::demo::intro_movie()));
    } else if (args.size() == 3 && args[0] == "voices") {
      write(args[2], talvok::disc_writer::voice_bank(std::stoi(args[1])));
    } else {
      std::cerr << "usage: make_demo_content font|pictures <glyphs.csv> <out.ttd>\n"
                   "       make_demo_content script <glyphs.csv> <messages.csv> <characters.csv> <in.sq> <out.sq>\n"
                   "       make_demo_content fighter|stage <colour> <colour> <out.gmo>\n"
                   "       make_demo_content faces <colour> <colour> <eyes.ttd> <mouths.ttd>\n"
                   "       make_demo_content ground <out.col>\n"
                   "       make_demo_content motions <out.mot>\n"
                   "       make_demo_content sparks <out.par> <out_psp.ttd>\n"
                   "       make_demo_content movie <out.pmf>\n"
                   "       make_demo_content voices <set> <out.sgd>\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "make_demo_content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
