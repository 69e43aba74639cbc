// orbchain-prefs: reads and edits the game's saved preferences with the game's own code, so
// what it shows and writes is exactly what the game reads.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// Turns the command line into one action on the game's preference store and an exit status. Run
// splits the arguments into options and words, checks the command and its argument count, and for
// a set builds the write as a closure, all before the store is opened. It then opens the shared
// PrefStore and goes to Dump, to Get, or to the closure followed by a save. Dump and Get both rely
// on Describe to classify an entry. Bad usage travels as a UsageError to main, which maps it to
// status 2, while other failures end in status 1.
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = R"(usage: orbchain-prefs [--data-dir DIR] COMMAND [ARGS]

Reads and edits the game's saved preferences, DIR/prefs.json.

Commands:
  dump                 every key with its stored form, its readable value and its stored text
  get KEY              the readable value of KEY
  set KEY TYPE VALUE   stores VALUE under KEY as the game would and saves; TYPE is
                         int, bool, float, string  encrypted (bool takes true/false/1/0)
                         double                    plain round-trip text
                         plainint                  a plain integer of the store

Options:
  --data-dir DIR       the folder holding prefs.json; by default the game's data folder,
                       $XDG_DATA_HOME/orbchain or else ~/.local/share/orbchain
  --help               shows this text

Exit status: 0 done, 1 failed (unreadable file, missing or undecryptable key), 2 bad usage.
)";

// Not derived from std::exception, so main needs its own handler for it. The message carries
// neither the program name nor the hint at --help, since main adds both.
struct UsageError {
  std::string message;
};

// The folder the game's SDL_GetPrefPath("", "orbchain") resolves to on Linux.
std::optional<fs::path> DefaultDataDir() {
  // An empty variable counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the result is
  // /home/u/.local/share/orbchain.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) {
    return fs::path(dataHome) / "orbchain";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) {
    return fs::path(home) / ".local/share/orbchain";
  }
  return std::nullopt;
}

// One line per value even when the text holds tabs, newlines or other control characters.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // The backslash itself is doubled so the output stays unambiguous: a real tab prints as \t,
    // while a backslash followed by the letter t prints as \\t.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // A carriage return becomes \x0d, four characters and a terminator, which fits the buffer.
      // The casts to unsigned char matter where char is signed: without them the bytes of UTF-8
      // text from 0x80 up would be negative, count as below 0x20 and be escaped too.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// An entry without a value differs from one whose value is empty: Get fails on the first and
// prints an empty line for the second.
struct Entry {
  std::string form;                  // how the value sits in the store
  std::string stored;                // the store's text of it
  std::optional<std::string> value;  // readable value; none when it cannot be decrypted
};

// The key must exist, because the result of KindOf is dereferenced unchecked. Get tests HasKey
// first, and Dump passes only keys the store has just listed.
Entry Describe(const std::string& key) {
  const PrefStore& store = PrefStore::Instance();
  switch (*store.KindOf(key)) {
    case PrefStore::Kind::Int: {
      const std::string text = std::to_string(store.GetInt(key));
      return {"plain int", text, text};
    }
    case PrefStore::Kind::Float: {
      const std::string text = CPlayerPrefs::FloatText(store.GetFloat(key));
      return {"plain float", text, text};
    }
    case PrefStore::Kind::String:
      break;
  }
  const std::string stored = store.GetString(key);
  // Decryption is tried before the number test, so text that decrypts is reported as encrypted and
  // only the rest can count as a double.
  if (auto text = CPlayerPrefs::DecryptedText(key)) {
    return {"encrypted", stored, std::move(text)};
  }
  // Doubles are stored as plain text; no encrypted text can parse as a number.
  if (stored.empty() || CPlayerPrefs::ParseDouble(stored)) {
    return {"plain double", stored, stored};
  }
  return {"undecryptable", stored, std::nullopt};
}

// Escaping keeps each entry to one line of four tab-separated fields. An entry that cannot be
// decrypted is marked in its line and does not change the exit status, unlike in Get.
int Dump() {
  for (const std::string& key : PrefStore::Instance().Keys()) {
    const Entry entry = Describe(key);
    std::cout << Escaped(key) << '\t' << entry.form << '\t'
              << (entry.value ? Escaped(*entry.value) : "(cannot decrypt)") << '\t'
              << Escaped(entry.stored) << '\n';
  }
  return EXIT_SUCCESS;
}

int Get(const std::string& key) {
  if (!PrefStore::Instance().HasKey(key)) {
    std::cerr << "orbchain-prefs: no key '" << key << "'\n";
    return EXIT_FAILURE;
  }
  const Entry entry = Describe(key);
  if (!entry.value) {
    std::cerr << "orbchain-prefs: '" << key
              << "' cannot be decrypted (stored text: " << Escaped(entry.stored) << ")\n";
    return EXIT_FAILURE;
  }
  // Printed raw, unlike in Dump, so a value holding newlines spans several lines.
  std::cout << *entry.value << '\n';
  return EXIT_SUCCESS;
}

// Unwraps a parse result or throws; text and type serve only the error message.
template <class T>
T Parsed(const std::optional<T>& value, const std::string& text, const std::string& type) {
  if (!value) {
    throw UsageError{"'" + text + "' is not a valid " + type};
  }
  return *value;
}

// Checks TYPE and VALUE before the store is opened, so bad usage changes nothing.
std::function<void()> SetterFor(const std::string& key, const std::string& type,
                                const std::string& text) {
  if (type == "int") {
    const auto value = Parsed(CPlayerPrefs::ParseInt(text), text, type);
    // Captures by copy, as do the other setters, because the closure runs after this function has
    // returned.
    return [=] { CPlayerPrefs::SetInt(key, value); };
  }
  if (type == "bool") {
    // Other spellings such as TRUE or yes are refused here; otherwise the comparison below would
    // quietly turn them into false.
    if (text != "true" && text != "false" && text != "1" && text != "0") {
      throw UsageError{"'" + text + "' is not a valid bool (true, false, 1 or 0)"};
    }
    const bool value = text == "true" || text == "1";
    return [=] { CPlayerPrefs::SetBool(key, value); };
  }
  if (type == "float") {
    const auto value = Parsed(CPlayerPrefs::ParseFloat(text), text, type);
    return [=] { CPlayerPrefs::SetFloat(key, value); };
  }
  if (type == "string") {
    return [=] { CPlayerPrefs::SetString(key, text); };
  }
  if (type == "double") {
    const auto value = Parsed(CPlayerPrefs::ParseDouble(text), text, type);
    return [=] { CPlayerPrefs::SetDouble(key, value); };
  }
  if (type == "plainint") {
    const auto value = Parsed(CPlayerPrefs::ParseInt(text), text, "integer");
    // Goes straight to the store instead of through CPlayerPrefs, which is what keeps the integer
    // plain.
    return [=] { PrefStore::Instance().SetInt(key, value); };
  }
  throw UsageError{"unknown type '" + type + "' (int, bool, float, string, double, plainint)"};
}

int Run(const std::vector<std::string>& args) {
  std::optional<fs::path> dataDir;
  std::vector<std::string> words;
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A single dash does not make an option, so "set KEY int -5" works as it stands. A value
    // beginning with two dashes needs a "--" somewhere before it.
    if (optionsDone || !arg.starts_with("--")) {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "--help") {
      std::cout << USAGE;
      return EXIT_SUCCESS;
    } else if (arg == "--data-dir") {
      if (i + 1 == args.size()) {
        throw UsageError{"--data-dir needs a folder"};
      }
      dataDir = args[++i];
    } else if (arg.starts_with("--data-dir=")) {
      dataDir = arg.substr(std::string("--data-dir=").size());
    } else {
      throw UsageError{"unknown option '" + arg + "'"};
    }
  }
  if (words.empty()) {
    throw UsageError{"no command given"};
  }
  const std::string& command = words[0];
  // Counts the command word itself, so set expects 4 words and its error message speaks of 3
  // arguments. Zero marks an unknown command.
  const std::size_t expected = command == "dump"  ? 1
                               : command == "get" ? 2
                               : command == "set" ? 4
                                                  : 0;
  if (expected == 0) {
    throw UsageError{"unknown command '" + command + "'"};
  }
  if (words.size() != expected) {
    throw UsageError{"'" + command + "' takes " + std::to_string(expected - 1) + " argument(s)"};
  }
  // Stays empty for dump and get; the test of it below picks the open mode. Indexing the words
  // relies on the count check above.
  const std::function<void()> set =
      command == "set" ? SetterFor(words[1], words[2], words[3]) : nullptr;

  if (!dataDir) {
    dataDir = DefaultDataDir();
    if (!dataDir) {
      std::cerr << "orbchain-prefs: neither XDG_DATA_HOME nor HOME is set; use --data-dir\n";
      return EXIT_FAILURE;
    }
  }
  // Reading never touches the file: a broken one is shown as empty and left for the game.
  const auto mode = set ? PrefStore::OpenMode::ReadWrite : PrefStore::OpenMode::ReadOnly;
  if (!PrefStore::Instance().Open(*dataDir / "prefs.json", mode)) {
    return EXIT_FAILURE;
  }
  if (command == "dump") {
    return Dump();
  }
  if (command == "get") {
    return Get(words[1]);
  }
  set();
  // The setter has only been applied to the open store; a failed save still gives status 1.
  return CPlayerPrefs::Save() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  // Installed before Run so that warnings and errors logged while the store is opened or saved
  // reach stderr. Info messages are dropped.
  Log::SetSink([](Log::Level level, std::string_view message) {
    if (level != Log::Level::Info) {
      std::cerr << "orbchain-prefs: " << (level == Log::Level::Error ? "error: " : "warning: ")
                << message << '\n';
    }
  });
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "orbchain-prefs: " << error.message << " (see --help)\n";
    return EXIT_USAGE;
  } catch (const std::exception& error) {
    std::cerr << "orbchain-prefs: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
