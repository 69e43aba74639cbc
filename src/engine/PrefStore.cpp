/*
 * Holds typed preferences (integers, floats, strings) in memory and stores them as one JSON
 * document with a format name and a version. Open() resolves links and parses the file, setters
 * mark the store dirty and raise its revision, and Save() writes only when something changed. A
 * string given with a seal function stays pending until GetString() or Text() first needs its
 * stored form. An empty file_ means there is nowhere to save, which is also the state a failed
 * Open() leaves.
 */
#include "engine/PrefStore.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/ContentRead.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* FORMAT_NAME = "orbchain-prefs";
// A save holds a few hundred short values; anything this large is not one of ours.
constexpr std::size_t MAX_FILE_BYTES = 4 << 20;
// Links followed to reach the real file, as the system does before it gives up.
constexpr int MAX_LINKS = 40;

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The file a chain of symbolic links ends at (the path itself when it is no link), so a save
// kept elsewhere through a link is read and replaced where it lives. The end may not exist
// yet. Empty when the links go round in a loop.
fs::path FollowLinks(fs::path file) {
  std::error_code ec;
  // Each pass follows one link and a further pass recognises the end, so a chain of up to 39 links
  // resolves and a longer one counts as a loop.
  for (int hops = 0; hops < MAX_LINKS; ++hops) {
    // A failed check also reads as "not a link", so the path comes back as it is and the later
    // read reports the trouble.
    if (!fs::is_symlink(file, ec)) {
      return file;
    }
    const fs::path target = fs::read_symlink(file, ec);
    if (ec) {
      return file;
    }
    // A relative target counts from the link's own folder: /a/prefs pointing to ../b/prefs gives
    // /a/../b/prefs.
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return {};
}

// JSON has no number for NaN or the infinities, so they are written as strings that
// FloatFromJson() reads back.
json FloatToJson(float value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  return value;
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) {
    // Read as a double first so the range can be tested before narrowing: 1e39 is a fine double
    // but exceeds FLT_MAX, about 3.4e38, and is refused.
    const double number = value.get<double>();
    // A finite number beyond float's range would be undefined to convert.
    if (std::fabs(number) > FLT_MAX) {
      return std::nullopt;
    }
    return static_cast<float>(number);
  }
  if (value == "nan") {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (value == "inf") {
    return std::numeric_limits<float>::infinity();
  }
  if (value == "-inf") {
    return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<std::int32_t> IntFromJson(const json& value) {
  // The unsigned case comes first because is_number_integer() is true for it too, and a huge
  // unsigned value read as int64 could wrap to a negative one that passes the range test.
  // 2147483647 is accepted, 2147483648 is not, and a number written as 1.0 matches neither branch.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
      return static_cast<std::int32_t>(number);
    }
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(number);
    }
  }
  return std::nullopt;
}

}  // namespace

PrefStore& PrefStore::Instance() {
  static PrefStore store;
  return store;
}

bool PrefStore::Open(const fs::path& file, OpenMode mode) {
  // Everything is reset before the file is touched, so each early failure leaves an empty store
  // with no file, and a later Save() cannot overwrite what could not be read.
  values_.clear();
  ++revision_;
  file_.clear();
  diskFile_.clear();
  mode_ = mode;
  dirty_ = false;

  const fs::path diskFile = FollowLinks(file);
  if (diskFile.empty()) {
    Log::Error("cannot read the preference file " + Quoted(file) +
               ": its symbolic links go round in a loop; preferences will not be saved");
    return false;
  }
  std::error_code ec;
  const fs::path temp = TempFileOf(diskFile);
  // A save that died before its rename leaves its copy behind; the main file is still whole.
  if (mode == OpenMode::ReadWrite && fs::remove(temp, ec)) {
    Log::Info("removed " + Quoted(temp) + " left by an interrupted save");
  }

  const FileText read = ReadFileText(diskFile, MAX_FILE_BYTES);
  // No file yet is a normal start: the store is empty but keeps both paths, so a later Save() can
  // create it.
  if (read.failure == ReadFailure::Missing) {
    file_ = file;
    diskFile_ = diskFile;
    return true;
  }
  std::string problem;
  if (read.failure == ReadFailure::TooLarge) {
    // Not a save of ours: set aside like any other broken file, unread.
    problem = read.problem;
  } else if (!read.Ok()) {
    Log::Error("cannot read the preference file " + Quoted(file) + ": " + read.problem +
               "; preferences will not be saved");
    // The content may still be a good save that just could not be read now, so it is neither moved
    // nor adopted as the file to write.
    return false;
  } else {
    try {
      // ParseValues() throws before the assignment happens, so a bad file never leaves half its
      // entries here.
      values_ = ParseValues(read.text);
    } catch (const std::exception& error) {
      problem = error.what();
    }
  }
  if (!problem.empty()) {
    values_.clear();
    if (mode == OpenMode::ReadOnly) {
      Log::Warn(Quoted(file) + " is not a valid preference file (" + problem +
                "); reading it as empty and leaving it in place");
    } else if (!MoveAside(diskFile, problem)) {
      return false;
    }
  }
  // file_ is the path as the caller gave it, used in messages; diskFile_ is the resolved one that
  // is written.
  file_ = file;
  diskFile_ = diskFile;
  return true;
}

// All or nothing: one bad entry throws and rejects the whole text. Both callers, Open() and
// LoadText(), turn the exception into a message.
PrefStore::Values PrefStore::ParseValues(const std::string& text) {
  const JsonDocument document = ParseJsonText(text);
  if (!document.Ok()) {
    throw std::runtime_error(document.problem);
  }
  const json& root = document.value;
  // Gives a null value for an absent field, which then fails the comparisons below. It copies what
  // it finds, so the large "values" object is looked up directly instead.
  const auto field = [&root](const char* name) {
    const auto found = root.find(name);
    return found == root.end() ? json() : *found;
  };
  if (!root.is_object() || field("format") != FORMAT_NAME) {
    throw std::runtime_error(std::string("missing \"format\": \"") + FORMAT_NAME + "\"");
  }
  if (field("version") != FORMAT_VERSION) {
    throw std::runtime_error("unsupported \"version\" " + Excerpt(field("version")));
  }
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) {
    throw std::runtime_error("\"values\" is not an object");
  }
  Values parsed;
  for (const auto& [key, entry] : values->items()) {
    // An entry that is not an object gets an empty type, matches no branch and is reported as bad.
    // A "type" that is not a string makes value() throw, which rejects the text as well.
    const std::string type = entry.is_object() ? entry.value("type", "") : "";
    const json value = entry.is_object() ? entry.value("value", json()) : json();
    std::optional<Value> read;
    if (type == "int") {
      if (const auto number = IntFromJson(value)) {
        read = *number;
      }
    } else if (type == "float") {
      if (const auto number = FloatFromJson(value)) {
        read = *number;
      }
    } else if (type == "string" && value.is_string()) {
      // Only the stored text is filled in, so SealedPlain() returns null for a string that came
      // from a file.
      read = StringValue{value.get<std::string>(), {}, {}};
    }
    if (!read) {
      throw std::runtime_error("bad entry " + TextExcerpt(key) + ": " + Excerpt(entry));
    }
    parsed.emplace(key, std::move(*read));
  }
  return parsed;
}

// A false result makes Open() fail with no file set, so the broken file is not overwritten by a
// later save.
bool PrefStore::MoveAside(const fs::path& file, const std::string& reason) const {
  const FileAside moved = SetFileAside(file);
  if (!moved.Ok()) {
    Log::Error(Quoted(file) + " is not a valid preference file (" + reason +
               ") and cannot be moved aside (" + moved.problem +
               "); preferences will not be saved");
    return false;
  }
  Log::Warn(Quoted(file) + " is not a valid preference file (" + reason + "); kept it as " +
            Quoted(moved.aside) + " and starting with empty preferences");
  return true;
}

void PrefStore::Set(const std::string& key, Value value) {
  // The value it already holds changes nothing, so the next save need not write the file (the
  // scenes set some flags each time they start).
  if (const auto found = values_.find(key);
      found != values_.end() && found->second.index() == value.index()) {
    const Value& held = found->second;
    bool same = false;
    if (const auto* number = std::get_if<std::int32_t>(&held)) {
      same = *number == std::get<std::int32_t>(value);
    } else if (const auto* real = std::get_if<float>(&held)) {
      // Comparing bits lets a NaN match itself, which == would not, and keeps 0.0 and -0.0 apart.
      same = std::bit_cast<std::uint32_t>(*real) ==
             std::bit_cast<std::uint32_t>(std::get<float>(value));
    } else {
      const auto& a = std::get<StringValue>(held);
      const auto& b = std::get<StringValue>(value);
      // A string set through SetSealedString() always counts as changed, even after its seal has
      // run, because plain stays set.
      same = !a.seal && !b.seal && !a.plain && !b.plain && a.stored == b.stored;
    }
    if (same) {
      return;
    }
  }
  values_.insert_or_assign(key, std::move(value));
  dirty_ = true;
  ++revision_;
}

void PrefStore::SetInt(const std::string& key, std::int32_t value) {
  Set(key, value);
}
void PrefStore::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
void PrefStore::SetString(const std::string& key, const std::string& value) {
  Set(key, StringValue{value, {}, {}});
}

// The seal is not run here. Setting the key again before the text is needed replaces the pending
// call, so only the last one runs. Whatever the function captures must stay valid until then.
void PrefStore::SetSealedString(const std::string& key, std::string plain,
                                std::function<std::optional<std::string>()> seal) {
  Set(key, StringValue{{}, std::move(plain), std::move(seal)});
}

// The pointer leads into the stored entry, so it must not be kept past the next change to that
// key. Null means the key is absent, is not a string or was set without sealing.
const std::string* PrefStore::SealedPlain(const std::string& key) const {
  const auto found = values_.find(key);
  const auto* value = found == values_.end() ? nullptr : std::get_if<StringValue>(&found->second);
  return value && value->plain ? &*value->plain : nullptr;
}

const std::string* PrefStore::StoredText(Values::iterator entry) const {
  auto& value = std::get<StringValue>(entry->second);
  if (value.seal) {
    // The function is taken out of the entry before it is called, so it runs at most once per
    // SetSealedString().
    std::optional<std::string> sealed = std::exchange(value.seal, {})();
    if (!sealed) {
      // A failed seal removes the entry and invalidates the caller's iterator. Neither dirty_ nor
      // revision_ changes here.
      values_.erase(entry);
      return nullptr;
    }
    value.stored = std::move(*sealed);
  }
  return &value.stored;
}

// Types are not converted: asking for an integer under a key that holds the float 1.0 gives the
// default. GetFloat() and GetString() are equally strict.
std::int32_t PrefStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  const auto found = values_.find(key);
  const auto* value = found == values_.end() ? nullptr : std::get_if<std::int32_t>(&found->second);
  return value ? *value : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto found = values_.find(key);
  const auto* value = found == values_.end() ? nullptr : std::get_if<float>(&found->second);
  return value ? *value : defaultValue;
}

// For a sealed string this returns the sealed text, not the plain one, and may run the pending
// seal. If sealing fails, the default is returned and the key is gone.
std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end() || !std::holds_alternative<StringValue>(found->second)) {
    return defaultValue;
  }
  const std::string* stored = StoredText(found);
  return stored ? *stored : defaultValue;
}

// True for a string whose seal is still pending, though the key disappears if that seal later
// fails.
bool PrefStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

std::optional<PrefStore::Kind> PrefStore::KindOf(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    return std::nullopt;
  }
  // The variant's alternatives are declared in the order of Kind.
  return static_cast<Kind>(found->second.index());
}

void PrefStore::DeleteKey(const std::string& key) {
  // Deleting an absent key leaves the store clean, so it causes no write.
  if (values_.erase(key) > 0) {
    dirty_ = true;
    ++revision_;
  }
}

void PrefStore::DeleteAll() {
  if (!values_.empty()) {
    values_.clear();
    dirty_ = true;
    ++revision_;
  }
}

// Returns copies, so a caller may set or delete keys while going through the list.
std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) {
    keys.push_back(entry.first);
  }
  return keys;
}

std::string PrefStore::Text(int indent) const {
  json values = json::object();
  for (auto entry = values_.begin(); entry != values_.end();) {
    const auto& [key, value] = *entry;
    // Taken before StoredText() runs, because a failed seal erases the current entry. This relies
    // on erasing one entry leaving iterators to the others valid. After a failure no branch is
    // entered, so the erased key is not used.
    const auto next = std::next(entry);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      values[key] = {{"type", "int"}, {"value", *number}};
    } else if (const auto* real = std::get_if<float>(&value)) {
      values[key] = {{"type", "float"}, {"value", FloatToJson(*real)}};
    } else if (const std::string* stored = StoredText(entry)) {
      values[key] = {{"type", "string"}, {"value", *stored}};
    }
    entry = next;
  }
  const json root = {{"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"values", values}};
  // Text that is not valid UTF-8 gets replacement characters; the library's default handler would
  // throw instead and stop the save.
  return root.dump(indent, ' ', false, json::error_handler_t::replace);
}

bool PrefStore::LoadText(const std::string& text, std::string& error) {
  try {
    // If parsing throws, the assignment is skipped and the old values, dirty_ and revision_ stay
    // untouched. On success the new values replace the whole set and wait for the next Save().
    values_ = ParseValues(text);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  dirty_ = true;
  ++revision_;
  return true;
}

bool PrefStore::Save() {
  // Having no file counts as success, though nothing is written.
  if (file_.empty()) {
    return true;
  }
  // Checked before dirty_, so saving a read-only store fails even when nothing changed.
  if (mode_ == OpenMode::ReadOnly) {
    Log::Error(Quoted(file_) + " was opened read-only; preferences not saved");
    return false;
  }
  if (!dirty_) {
    return true;
  }

  // Where the file itself lives, which a symbolic link may put in another folder.
  const FileWrite written = WriteFileAtomically(diskFile_, Text(2) + "\n", crashHook_);
  if (!written.Ok()) {
    Log::Error("cannot save preferences to " + Quoted(file_) + ": " + written.problem);
    // dirty_ stays set after a failed write, so the next Save() tries again.
    return false;
  }
  dirty_ = false;
  return true;
}
