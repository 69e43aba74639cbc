#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Log.h"

// The loaders read from files, as the game does, so each input is written to a file first, in a
// folder of its own per process so that parallel fuzz jobs share nothing. scripts/fuzz points
// TMPDIR at a scratch folder in memory.
class FuzzFile {
 public:
  explicit FuzzFile(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("orbchain-fuzz-" + std::to_string(::getpid()))),
        path_(dir_ / name) {
    std::filesystem::create_directories(dir_);
  }
  ~FuzzFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  const std::filesystem::path& Path() const { return path_; }

  // Replaces the file's contents with the input's bytes.
  void Write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    if (!out) {
      std::perror(path_.c_str());
      std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, out) != size) {
      std::perror(path_.c_str());
      std::abort();
    }
    std::fclose(out);
  }

  // A failed load must say which file it was; an input that breaks this is a finding.
  void ExpectNamedIn(const std::string& error) const {
    if (error.find(path_.string()) == std::string::npos) {
      std::fprintf(stderr, "error message does not name %s: %s\n", path_.c_str(), error.c_str());
      std::abort();
    }
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

// Warnings about unknown keys and undecodable values would flood the fuzzer's output.
inline void SilenceLog() {
  Log::SetSink([](Log::Level, std::string_view) {});
}
