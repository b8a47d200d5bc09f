/*
 * Gives one read interface over a disc image, whether it is a file or a string in memory. A read
 * names its own offset and either fills the whole buffer or fails, so calls do not depend on a
 * shared position.
 */
#include "talvok/disc/image_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace talvok {
namespace {

class FileImage : public ImageSource {
 public:
  FileImage(int fd, u64 size) : fd_(fd), size_(size) {}
  ~FileImage() override { ::close(fd_); }
  // The object owns the descriptor; a copy would close it a second time.
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;

  u64 size() const override { return size_; }

  bool read(u64 offset, std::span<u8> out) override {
    std::size_t done = 0;
    while (done < out.size()) {
      const u64 at = offset + done;
      // A larger offset would turn negative when cast to a signed off_t.
      if (at > static_cast<u64>(INT64_MAX)) return false;
      const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(at));
      // A call interrupted by a signal has read nothing and is repeated; end of file before the
      // buffer is full counts as failure.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  u64 size_;
};

class MemoryImage : public ImageSource {
 public:
  explicit MemoryImage(std::string bytes) : bytes_(std::move(bytes)) {}
  u64 size() const override { return bytes_.size(); }
  bool read(u64 offset, std::span<u8> out) override {
    // The offset is tested first so that the subtraction cannot wrap.
    if (offset > bytes_.size() || bytes_.size() - offset < out.size()) return false;
    std::copy_n(bytes_.data() + offset, out.size(), reinterpret_cast<char*>(out.data()));
    return true;
  }

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<ImageSource> open_image_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info{};
  // A failed fstat still gives a readable image, with its size marked unknown.
  const u64 size = ::fstat(fd, &info) == 0 ? static_cast<u64>(info.st_size) : ImageSource::kUnknownSize;
  return std::make_unique<FileImage>(fd, size);
}

std::unique_ptr<ImageSource> memory_image(std::string bytes) {
  return std::make_unique<MemoryImage>(std::move(bytes));
}

}  // namespace talvok
