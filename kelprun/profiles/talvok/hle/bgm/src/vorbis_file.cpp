/*
 * Decodes Ogg Vorbis held in memory into 16-bit stereo frames, with libvorbisfile reading the
 * bytes through three callbacks. The library keeps a pointer to the source inside the heap-held
 * state, so that state must stay at one address while a file is open. A successful open comes
 * before seeking and reading; both then move one shared decoder position.
 */
#include "vorbis_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace talvok {

namespace {

struct MemorySource {
  std::span<const kelprun::u8> bytes;
  std::size_t position = 0;
};

size_t read_memory(void* to, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  // Whole items only: with 10 bytes left, size 4 and count 5 this gives 2 items, and the last 2
  // bytes stay unread.
  const std::size_t n = std::min((s->bytes.size() - s->position) / size, count);
  std::memcpy(to, s->bytes.data() + s->position, n * size);
  s->position += n * size;
  return n;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemorySource*>(source);
  const ogg_int64_t size = static_cast<ogg_int64_t>(s->bytes.size());
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position) : size;
  // The offset is bounded before it is added to a base within 0..size, so the sum cannot overflow.
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t to = base + offset;
  // Landing exactly on the end is allowed; anything beyond would make the unsigned "bytes left" in
  // read_memory wrap.
  if (to < 0 || to > size) return -1;
  s->position = static_cast<std::size_t>(to);
  return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

}  // namespace

struct VorbisFile::State {
  MemorySource source;
  OggVorbis_File file{};
  bool open = false;
  std::vector<kelprun::i16> scratch;  // one read's samples of every channel
};

VorbisFile::VorbisFile() : state_(std::make_unique<State>()) {}

VorbisFile::~VorbisFile() {
  if (state_->open) ov_clear(&state_->file);
}

int VorbisFile::open(std::span<const kelprun::u8> bytes) {
  // The old decoder is released before its source is replaced, and the flag stays false unless the
  // new open succeeds, so ov_clear runs once for each opened file.
  if (state_->open) ov_clear(&state_->file);
  state_->open = false;
  state_->source = MemorySource{bytes, 0};
  // No close callback: the bytes are borrowed, so ov_clear has nothing to release there.
  const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
  const int result = ov_open_callbacks(&state_->source, &state_->file, nullptr, 0, callbacks);
  if (result != 0) return result;
  state_->open = true;
  // Room for one refill of every channel, made once.
  state_->scratch.resize(2048 * static_cast<std::size_t>(std::max(channels(), 1)));
  return 0;
}

bool VorbisFile::is_open() const { return state_->open; }

kelprun::i64 VorbisFile::rate() const {
  const vorbis_info* info = ov_info(&state_->file, -1);
  return info == nullptr ? 0 : info->rate;
}

int VorbisFile::channels() const {
  const vorbis_info* info = ov_info(&state_->file, -1);
  return info == nullptr ? 0 : info->channels;
}

kelprun::i64 VorbisFile::length() {
  // Link -1 sums all the logical streams of a chained file.
  return ov_pcm_total(&state_->file, -1);
}

std::vector<std::pair<std::string, std::string>> VorbisFile::comments() const {
  std::vector<std::pair<std::string, std::string>> out;
  const vorbis_comment* c = ov_comment(&state_->file, -1);
  if (c == nullptr) return out;
  for (int i = 0; i < c->comments; ++i) {
    const std::string text(c->user_comments[i], static_cast<std::size_t>(std::max(c->comment_lengths[i], 0)));
    // Only the first "=" splits: "A=b=c" gives "A" and "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    out.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  return out;
}

bool VorbisFile::seek(kelprun::u64 sample) {
  return ov_pcm_seek(&state_->file, static_cast<ogg_int64_t>(sample)) == 0;
}

long VorbisFile::read_stereo(kelprun::i16* out, long frames) {
  const int channels = std::max(this->channels(), 1);
  const std::size_t wanted = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  if (state_->scratch.size() < wanted) state_->scratch.resize(wanted);
  long done = 0;
  // ov_read may return fewer bytes than asked, so it is called until the request is filled or the
  // data ends.
  while (done < frames) {
    int section = 0;
    const long bytes = ov_read(&state_->file, reinterpret_cast<char*>(state_->scratch.data()),
                               static_cast<int>((frames - done) * channels * 2), 0, 2, 1, &section);
    // An error after some frames returns those frames; the code itself comes back only when
    // nothing was decoded in this call.
    if (bytes < 0) return done > 0 ? done : bytes;
    if (bytes == 0) break;
    // Bytes to frames: 4096 bytes of stereo are 2048 samples, so 1024 frames.
    const long got = bytes / 2 / channels;
    for (long i = 0; i < got; ++i) {
      const kelprun::i16* frame = state_->scratch.data() + i * channels;
      out[2 * (done + i)] = frame[0];
      out[2 * (done + i) + 1] = frame[channels > 1 ? 1 : 0];
    }
    done += got;
  }
  return done;
}

}  // namespace talvok
