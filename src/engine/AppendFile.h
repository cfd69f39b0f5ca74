#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A text file that lines are appended to (the log, local analytics). Opened with O_NOFOLLOW,
// so a link planted at its name is refused rather than written through; every Append goes
// straight to the kernel, so a killed process leaves each line it wrote; past maxBytes the file
// is renamed to "<path>.1" (replacing the older one) and a new file is started.
class AppendFile {
  public:
    static constexpr size_t kDefaultMaxBytes = 1u << 20;

    explicit AppendFile(std::string path, size_t maxBytes = kDefaultMaxBytes);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // False with the reason when the file cannot be opened.
    bool Open(std::string& problem);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes all of text; false when the write failed (the file is then closed).
    bool Append(std::string_view text);
    const std::string& path() const { return path_; }

  private:
    bool OpenFd(std::string& problem);
    void Rotate();

    std::string path_;
    size_t maxBytes_;
    size_t size_ = 0;
    int fd_ = -1;
};

}  // namespace engine
