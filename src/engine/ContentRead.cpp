#include "engine/ContentRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Quotes longer than this are cut: a message is one line a player can read.
constexpr std::size_t MAX_EXCERPT = 40;
// The parser's own explanation quotes what it last read, which can be a whole file.
constexpr std::size_t MAX_PARSE_PROBLEM = 160;

FileText Failed(ReadFailure failure, std::string problem) {
  return {"", failure, std::move(problem)};
}

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) {
    text.resize(limit);
    text += "...";
  }
  return text;
}

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Thrown from the parser's callback to stop it before it goes deeper.
struct TooDeep {};

}  // namespace

FileText ReadFileText(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking, so a pipe with no writer cannot hang the open; no effect on regular files.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    return error == ENOENT ? Failed(ReadFailure::Missing, "no such file")
                           : Failed(ReadFailure::Unreadable, std::strerror(error));
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    return Failed(ReadFailure::Unreadable, std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    return Failed(ReadFailure::NotAFile, "is a folder, not a file");
  }
  if (!S_ISREG(info.st_mode)) {
    return Failed(ReadFailure::NotAFile, "not a regular file");
  }
  const std::string tooLarge = "larger than the limit of " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return Failed(ReadFailure::TooLarge, tooLarge);
  }
  // The size on record is only a hint (files under /proc report 0), so read until the end or
  // one byte past the limit, whichever comes first.
  std::string text;
  char buffer[16384];
  while (true) {
    const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - text.size());
    const ssize_t got = ::read(fd.Get(), buffer, wanted);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Failed(ReadFailure::Unreadable, std::strerror(errno));
    }
    if (got == 0) {
      return {std::move(text), ReadFailure::None, ""};
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > maxBytes) {
      return Failed(ReadFailure::TooLarge, tooLarge);
    }
  }
}

JsonDocument ParseJsonText(std::string_view text) {
  const nlohmann::json::parser_callback_t limitDepth =
      [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MAX_JSON_DEPTH) {
          throw TooDeep{};
        }
        return true;
      };
  JsonDocument document;
  try {
    document.value = nlohmann::json::parse(text, limitDepth);
  } catch (const TooDeep&) {
    document.problem = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, or a number beyond a double's range. The library's text without its
    // "[json.exception.parse_error.101] " tag; the rest says where.
    const std::string what = error.what();
    const auto tagEnd = what.find("] ");
    document.problem =
        "not valid JSON: " +
        Cut(tagEnd == std::string::npos ? what : what.substr(tagEnd + 2), MAX_PARSE_PROBLEM);
  }
  return document;
}

std::string Excerpt(const nlohmann::json& value) {
  // Values come from ParseJsonText, so printing recurses at most MAX_JSON_DEPTH times.
  return Cut(value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace), MAX_EXCERPT);
}

std::string TextExcerpt(std::string_view text) {
  return Excerpt(nlohmann::json(std::string(text.substr(0, MAX_EXCERPT + 1))));
}
