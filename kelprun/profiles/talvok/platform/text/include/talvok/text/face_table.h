#pragma once
#include <span>
#include <string_view>

namespace talvok {

// A Windows face the host screens name, and the Debian family that stands in for it.
struct FaceRow {
  std::string_view windows_face;
  std::string_view family;
  std::string_view package;  // the Debian package that installs the family
  int weight;                // the face's own weight (Semibold, Black), 0 when the request's holds
};

// Every row of the table, and the row of a face (compared without case, as GDI does); null
// for a face the table does not know.
std::span<const FaceRow> face_rows();
const FaceRow* find_face_row(std::string_view windows_face);

// The families tried, in order, for a character the face lacks (GDI's font linking).
std::span<const std::string_view> fallback_families();

}  // namespace talvok
