/*
 * Finds a picture by name in a dictionary's bytes and decodes the TIM2 data behind its record
 * head; false means not found or not decodable.
 */
#include "talvok/menu_pictures/ttd_pictures.h"

#include "talvok/disc/fpk.h"
#include "talvok/menu_pictures/tim2_decode.h"

namespace talvok {

bool find_ttd_picture(const std::vector<u8>& dictionary, const std::string& name, MenuPicture& out) {
  const auto record = find_picture(dictionary, name);
  if (!record) return false;
  return decode_tim2(dictionary.data() + record->offset + kPictureHeadSize,
                     static_cast<std::size_t>(record->length - kPictureHeadSize), out);
}

}  // namespace talvok
