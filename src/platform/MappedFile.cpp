/*
 * Maps a regular file for reading and unmaps it on destruction.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return;
  }
  struct stat status {};
  // Mapping zero bytes fails, and a directory has no bytes to map, so both leave the object empty.
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void* mapped = mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    // The members change only on success, so the destructor unmaps nothing else.
    if (mapped != MAP_FAILED) {
      bytes_ = mapped;
      size_ = std::size_t(status.st_size);
    }
  }
  close(file);  // the mapping keeps the file
}

MappedFile::~MappedFile() {
  if (bytes_) {
    munmap(bytes_, size_);
  }
}
