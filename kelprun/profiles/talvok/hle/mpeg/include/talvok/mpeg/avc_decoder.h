#pragma once
#include <memory>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A decoded 4:2:0 picture with its planes packed (no line padding).
struct DecodedPicture {
  kelprun::i32 width = 0, height = 0;
  std::vector<kelprun::u8> y, cb, cr;
};

// libavcodec's H.264 decoder on one thread, so that a stream gives the same pictures on every
// run. Units go in whole (Annex B); pictures come out in display order.
class AvcDecoder {
 public:
  AvcDecoder();
  ~AvcDecoder();
  AvcDecoder(const AvcDecoder&) = delete;
  AvcDecoder& operator=(const AvcDecoder&) = delete;

  bool usable() const;
  // False when the library refuses the unit.
  bool send(std::span<const kelprun::u8> unit);
  // After the last unit: the pictures the decoder still holds come out of `receive`.
  void drain();
  // True and the next picture, or false when none is ready.
  bool receive(DecodedPicture& picture);
  // Forgets every unit and picture it holds.
  void flush();

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

}  // namespace talvok
