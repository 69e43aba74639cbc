#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Writing the files a player keeps (preferences, the receipt ledger, replays) so that neither a
// crash nor a full disk ever leaves one torn, and setting a broken one aside without losing it.

// The points of a replacement after which a test may simulate the process dying.
enum class WriteStep { TempCreated, TempHalfWritten, TempWritten, TempSynced, Renamed };
// Returns true to stop the replacement right after `step`, leaving the files as a crash would.
using WriteCrashHook = std::function<bool(WriteStep)>;

struct FileWrite {
  std::string problem;  // what went wrong, for "cannot save <file>: <problem>"

  bool Ok() const { return problem.empty(); }
};

// The copy a replacement of `file` writes beside it: "<file>.tmp". One left behind was cut off
// by a crash before its rename, so the file itself is still whole and the copy can go.
std::filesystem::path TempFileOf(const std::filesystem::path& file);

// Replaces `file` with `bytes`: writes a complete copy beside it, makes it durable, then swaps
// it in with one rename, so a crash at any moment leaves the old file or the new one. Creates
// missing folders. On failure the old file is as it was and the copy is removed (unless
// `crashHook` stopped the write, as a crash would).
FileWrite WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                              const WriteCrashHook& crashHook = {});

struct FileAside {
  std::filesystem::path aside;  // where the file now is
  std::string problem;          // why it could not be moved

  bool Ok() const { return problem.empty(); }
};

// Renames a file that cannot be used to "<file>.corrupt-<timestamp>" (with "-1", "-2", ...
// when that name is taken). Never deleted: what it held may still be recovered by hand.
FileAside SetFileAside(const std::filesystem::path& file);
