/*
 * Maps Windows face names to the font family that stands in for each, the package that supplies it
 * and a weight. Lookups scan one constexpr table in order, ignoring ASCII case, and hand out
 * pointers or views into static storage, so callers free nothing. A separate short list gives the
 * families to try, in order, for characters the chosen face lacks.
 */
#include "talvok/text/face_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace talvok {

namespace {

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kNarrow = "Liberation Sans Narrow";
constexpr std::string_view kSerif = "Liberation Serif";
constexpr std::string_view kGothic = "Noto Sans CJK JP";
constexpr std::string_view kMincho = "Noto Serif CJK JP";
constexpr std::string_view kLiberation = "fonts-liberation";
constexpr std::string_view kNoto = "fonts-noto-cjk";

// A weight of 0 keeps the weight the caller asked for; any other value replaces it, so "Arial
// Black" opened at 400 still looks for 900.
constexpr std::array kRows = {
    FaceRow{"Segoe UI", kSans, kLiberation, 0},
    FaceRow{"Segoe UI Semibold", kSans, kLiberation, 600},
    FaceRow{"Segoe UI Black", kSans, kLiberation, 900},
    FaceRow{"Arial", kSans, kLiberation, 0},
    FaceRow{"Arial Black", kSans, kLiberation, 900},
    FaceRow{"Tahoma", kSans, kLiberation, 0},
    FaceRow{"Arial Narrow", kNarrow, kLiberation, 0},
    FaceRow{"Bahnschrift SemiCondensed", kNarrow, kLiberation, 0},
    FaceRow{"Times New Roman", kSerif, kLiberation, 0},
    FaceRow{"Georgia", kSerif, kLiberation, 0},
    FaceRow{"Yu Gothic", kGothic, kNoto, 0},
    FaceRow{"Meiryo", kGothic, kNoto, 0},
    FaceRow{"MS Gothic", kGothic, kNoto, 0},
    FaceRow{"Yu Mincho", kMincho, kNoto, 0},
    FaceRow{"MS Mincho", kMincho, kNoto, 0},
    FaceRow{"HGS行書体", kMincho, kNoto, 0},
    FaceRow{"HG行書体", kMincho, kNoto, 0},
    FaceRow{"HG正楷書体-PRO", kMincho, kNoto, 0},
    FaceRow{"HGS教科書体", kMincho, kNoto, 0},
};

constexpr std::array<std::string_view, 2> kFallbacks = {"DejaVu Sans", kGothic};

// The casts matter because tolower is undefined for negative values, which the bytes of the
// Japanese names can be as plain char. Lengths are compared too.
bool same_without_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const FaceRow> face_rows() { return kRows; }

const FaceRow* find_face_row(std::string_view windows_face) {
  for (const FaceRow& row : kRows) {
    if (same_without_case(row.windows_face, windows_face)) return &row;
  }
  return nullptr;
}

std::span<const std::string_view> fallback_families() { return kFallbacks; }

}  // namespace talvok
