#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/SafeFile.h"

// The persistent key/value preference store: 32-bit integers, floats and strings by key. Values
// live in memory and reach disk only on Save(), which replaces the file atomically, so a crash
// at any moment leaves either the previous file or the new one, never a torn mix.
//
// File format (UTF-8 JSON, keys sorted):
//   {"format": "orbchain-prefs", "version": 1,
//    "values": {"coins": {"type": "string", "value": "..."},
//               "Noads_active": {"type": "int", "value": 5},
//               "volume": {"type": "float", "value": 0.5}}}
// Floats that are not finite are written as the strings "nan", "inf" and "-inf" because JSON
// numbers cannot hold them. Strings are UTF-8; invalid byte sequences are saved as U+FFFD.
class PrefStore {
 public:
  enum class Kind { Int, Float, String };
  enum class OpenMode {
    ReadWrite,  // a broken file is renamed aside, Save() writes the file
    ReadOnly,   // nothing on disk is touched; Save() refuses
  };
  static constexpr int FORMAT_VERSION = 1;

  // The process-wide store: starts empty, in memory, with no file.
  static PrefStore& Instance();

  // Replaces the contents with those of `file`. A missing file gives an empty store. A file
  // that is not a valid preference file is renamed to "<file>.corrupt-<timestamp>" (ReadWrite)
  // with a warning and the store starts empty. A stale "<file>.tmp" from an interrupted save is
  // removed. Returns false only when the file exists but cannot be read (or a broken file
  // cannot be moved aside); the store is then empty and detached, so Save() cannot overwrite
  // data it never saw. When `file` is a symbolic link, everything happens where the link
  // leads: the link stays and keeps pointing at the saved file.
  bool Open(const std::filesystem::path& file, OpenMode mode = OpenMode::ReadWrite);

  void SetInt(const std::string& key, std::int32_t value);
  // Each getter returns `defaultValue` when the key is missing or holds another kind.
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
  void SetFloat(const std::string& key, float value);
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // A string whose stored text is costly to make (an encrypted value): `seal` makes it when
  // something first reads the stored text (GetString, Text, Save), so a run that never shows
  // nor saves its store never pays for it. Until the value is replaced, SealedPlain gives
  // `plain` without sealing. A value whose sealing fails (none) is dropped as it is read.
  void SetSealedString(const std::string& key, std::string plain,
                       std::function<std::optional<std::string>()> seal);
  // The plain text a sealed string was set with; none for any other value.
  const std::string* SealedPlain(const std::string& key) const;

  bool HasKey(const std::string& key) const;
  std::optional<Kind> KindOf(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted
  // Changes whenever a value may have changed (set, deleted, loaded), so a reader can keep what
  // it decoded until then.
  std::uint64_t Revision() const { return revision_; }

  // The store as its file would hold it; indent -1 puts it on one line.
  std::string Text(int indent = -1) const;
  // Replaces the values with those of a file's text, keeping the file the store is tied to
  // (nothing is written until Save()). False with the reason when the text is not one.
  bool LoadText(const std::string& text, std::string& error);

  // Writes the store to its file if anything changed since the last load or save. True without
  // a file; false (with a logged error) when writing failed, and the old file stays as it was.
  bool Save();

  const std::filesystem::path& File() const { return file_; }

  // Test seam: simulates an interruption of Save() (see WriteCrashHook). Empty turns it off.
  void SetCrashHookForTest(WriteCrashHook hook) { crashHook_ = std::move(hook); }

 private:
  // A string value: its stored text, or what seals it on the first read of that text.
  struct StringValue {
    std::string stored;
    std::optional<std::string> plain;                  // what a sealed string says
    std::function<std::optional<std::string>()> seal;  // empty once `stored` is made
  };
  using Value = std::variant<std::int32_t, float, StringValue>;  // in the order of Kind
  using Values = std::map<std::string, Value>;

  // The values of a file's text; throws std::exception saying what is wrong with it.
  static Values ParseValues(const std::string& text);
  void Set(const std::string& key, Value value);
  // The stored text of a string value, sealing it first if it waits; none (and the value
  // dropped) when sealing fails.
  const std::string* StoredText(Values::iterator entry) const;
  bool MoveAside(const std::filesystem::path& file, const std::string& reason) const;

  // Sealing a string on its first read changes how it is kept, never what the store holds.
  mutable Values values_;
  std::filesystem::path file_;
  std::filesystem::path diskFile_;  // file_ with its symbolic links followed
  OpenMode mode_ = OpenMode::ReadWrite;
  bool dirty_ = false;
  std::uint64_t revision_ = 0;
  WriteCrashHook crashHook_;
};
