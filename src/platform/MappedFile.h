#pragma once

#include <cstddef>
#include <string>

// A file's bytes mapped read-only: only the pages something reads take memory, and those are
// the system's cached pages of the file rather than a copy. Empty when the file cannot be
// read (or holds nothing).
class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data() const { return static_cast<const char*>(bytes_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void* bytes_ = nullptr;
  std::size_t size_ = 0;
};
