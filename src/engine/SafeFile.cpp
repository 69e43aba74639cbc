/*
 * Replaces files whole and moves broken ones out of the way. A write goes to a temporary
 * neighbour, is flushed to disk and renamed over the target, and then the folder is synced; that
 * order keeps a half-written copy from taking the target's place. Failures come back as text in
 * the result, and a test hook can stop the write between steps.
 */
#include "engine/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// "20250114-093015" in local time: sorts by age and is safe in file names.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Makes a rename durable: without this a crash can forget the rename after the write returned.
bool SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

fs::path TempFileOf(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

FileWrite WriteFileAtomically(const fs::path& file, std::string_view bytes,
                              const WriteCrashHook& crashHook) {
  const auto crashes = [&crashHook](WriteStep step) { return crashHook && crashHook(step); };
  const auto died = [] { return FileWrite{"stopped by a simulated crash"}; };

  std::error_code ec;
  const fs::path dir = file.parent_path();
  if (!dir.empty()) {
    // The error is not checked here, since without the folder the fopen below fails and reports
    // it.
    fs::create_directories(dir, ec);
  }
  const fs::path temp = TempFileOf(file);
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) {
    return {Quoted(temp) + ": " + ErrnoText()};
  }
  // The argument is built before this body runs, so fclose and remove cannot change the errno it
  // describes.
  const auto abandon = [&](std::string problem) {
    std::fclose(out);
    fs::remove(temp, ec);
    return FileWrite{std::move(problem)};
  };
  const auto closeAndDie = [&] {
    std::fclose(out);
    return died();
  };
  if (crashes(WriteStep::TempCreated)) {
    return closeAndDie();
  }
  // Two writes give the hook a point with part of the data handed over: 5 bytes go as 2, then 3.
  const std::size_t half = bytes.size() / 2;
  if (std::fwrite(bytes.data(), 1, half, out) != half) {
    return abandon(ErrnoText());
  }
  if (crashes(WriteStep::TempHalfWritten)) {
    return closeAndDie();
  }
  if (std::fwrite(bytes.data() + half, 1, bytes.size() - half, out) != bytes.size() - half) {
    return abandon(ErrnoText());
  }
  if (crashes(WriteStep::TempWritten)) {
    return closeAndDie();
  }
  // fflush hands the stdio buffer to the system and fsync then forces it to disk; syncing first
  // would miss buffered bytes.
  if (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0) {
    return abandon(ErrnoText());
  }
  if (std::fclose(out) != 0) {
    // The stream is gone even when fclose fails, so abandon, which closes it again, must not be
    // used here.
    const std::string problem = ErrnoText();
    fs::remove(temp, ec);
    return {problem};
  }
  if (crashes(WriteStep::TempSynced)) {
    return died();
  }
  fs::rename(temp, file, ec);
  if (ec) {
    const std::string problem = ec.message();
    fs::remove(temp, ec);
    return {problem};
  }
  if (crashes(WriteStep::Renamed)) {
    return died();
  }
  if (!SyncDirectory(dir)) {
    Log::Warn("wrote " + Quoted(file) + " but could not sync its folder: " + ErrnoText());
  }
  return {};
}

FileAside SetFileAside(const fs::path& file) {
  const fs::path base = fs::path(file) += ".corrupt-" + Timestamp();
  fs::path aside = base;
  std::error_code ec;
  // When exists fails it returns false, which ends the loop and leaves rename to report the
  // problem.
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = fs::path(base) += "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    return {{}, ec.message()};
  }
  return {aside, {}};
}
