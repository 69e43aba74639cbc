/*
 * Exercises PrefStore on its own, mostly against files in temporary folders. Open ties a store to
 * a file and loads it, setters change memory only, and Save writes a temporary copy that then
 * replaces the file. Many tests save with one store and open the same path with another, so what
 * they see must have come from disk. The others damage the file, block a step or stop a save
 * midway, then check that the earlier data survives and how many messages were logged. Encrypted
 * values appear here as sealed strings, whose stored text is made on demand by a function the
 * caller supplies.
 */
#include <gtest/gtest.h>
#include <functional>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Collects warnings and errors while alive.
std::vector<fs::path> CorruptCopies(const TempDir& dir) {
  std::vector<fs::path> found;
  // Looks at the top level of the folder only. The iteration order is unspecified, so callers must
  // not assume which copy comes first.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    // Matches on the prefix because the rest of the name differs from one copy to the next.
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(PrefStore, SavedValuesOfEveryKindReadBackExactly) {
  TempDir dir;
  const fs::path file = dir / "nested/prefs.json";  // Save creates the missing folder
  {
    // The inner scope destroys this store before the next one opens the file, so the values read
    // below cannot come from memory.
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetFloat("tenth", 0.1f);
    // JSON has no literal for NaN or infinity, so these two show that the file format represents
    // them in some other way.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    store.SetString("text", "h\xc3\xa9llo \xf0\x9f\x98\x80 \"quoted\"\n");
    store.SetString("empty", "");
    ASSERT_TRUE(store.Save());
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  // NaN compares unequal even to itself, so an equality check would fail on a correct value.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetString("text"), "h\xc3\xa9llo \xf0\x9f\x98\x80 \"quoted\"\n");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.KindOf("empty"), PrefStore::Kind::String);
  EXPECT_EQ(store.KindOf("tenth"), PrefStore::Kind::Float);
  EXPECT_EQ(store.KindOf("min"), PrefStore::Kind::Int);
  // Keys come back sorted, not in the order they were set. "-inf" is first because '-' sorts
  // before the letters.
  EXPECT_EQ(store.Keys(),
            (std::vector<std::string>{"-inf", "empty", "max", "min", "nan", "tenth", "text"}));
  EXPECT_FALSE(fs::exists(TempFileOf(file)));
}

// Reads do not convert between kinds: the string "12" is not an int, and the int 12 is not a
// float. A caller that changes the type of a key therefore gets its default until the key is
// written again.
TEST(PrefStore, ReadsOfAnotherKindOrMissingKeyGiveTheDefault) {
  PrefStore store;
  store.SetString("s", "12");
  store.SetInt("i", 12);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetString("i", "none"), "none");
  EXPECT_EQ(store.GetFloat("i", 0.5f), 0.5f);
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_FALSE(store.KindOf("missing"));
  store.SetString("i", "now text");  // a write replaces the kind
  EXPECT_EQ(store.KindOf("i"), PrefStore::Kind::String);
  store.DeleteKey("i");
  EXPECT_FALSE(store.HasKey("i"));
  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
}

TEST(PrefStore, InstanceStartsEmptyAndSavesNowhere) {
  PrefStore& store = PrefStore::Instance();
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(store.File().empty());
  store.SetInt("x", 1);
  // Without a file, Save has nothing to do and counts as a success, so callers need no special
  // case before Open.
  EXPECT_TRUE(store.Save());
}

TEST(PrefStore, BrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string valid =
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"int","value":1}}})";
  // Covers damage at each level: the text itself, the header, the values object and single
  // entries. 3000000000 is above the int maximum of 2147483647, and 1e300 is far above the largest
  // float, about 3.4e38. One bad entry condemns the whole file.
  const std::vector<std::string> broken = {
      "", "not json at all", valid.substr(0, valid.size() / 2),  // torn write
      "[1, 2]", R"({"format":"other","version":1,"values":{}})",
      R"({"format":"orbchain-prefs","version":2,"values":{}})",
      R"({"format":"orbchain-prefs","version":1})",
      R"({"format":"orbchain-prefs","version":1,"values":[]})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":5}})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"long","value":1}}})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"int","value":3000000000}}})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"int","value":1.5}}})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"float","value":1e300}}})",
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"string","value":3}}})",
      // Printing or copying a value this deep would recurse once per bracket.
      R"({"format":"orbchain-prefs","version":1,"values":{"a":{"type":"int","value":)" +
          std::string(100000, '[') + std::string(100000, ']') + "}}}",
      valid + std::string(5 << 20, ' '),  // no save of ours is this large
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    WriteText(file, text);
    LogCapture log;
    PrefStore store;
    // Open still succeeds, because a damaged save must not keep the game from starting.
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("corrupt-"), std::string::npos) << log.messages[0];
    // The message must not quote the file in full, as some of these texts run to hundreds of
    // thousands of characters or more.
    EXPECT_LT(log.messages[0].size(), 400u) << log.messages[0];
    // Never deleted: the player's data stays recoverable by hand.
    const auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadText(copies[0]), text);
    // The file was moved aside, not copied, so the path is free for the save that follows.
    EXPECT_FALSE(fs::exists(file));
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save());
  }
}

// A player who keeps the save in a synced folder through a link keeps the link.
TEST(PrefStore, SaveThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  TempDir dir;
  fs::create_directories(dir / "synced/deeper");
  const fs::path target = dir / "synced/deeper/prefs.json";
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(target));
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());
  }
  // Opening this path goes through two links: prefs.json leads to synced/hop.json, which leads to
  // synced/deeper/prefs.json. The second is relative and has to be resolved against synced, not
  // against the folder of the first link.
  const fs::path link = dir / "prefs.json";
  const fs::path hop = dir / "synced/hop.json";
  fs::create_symlink("deeper/prefs.json", hop);  // relative to the link's own folder
  fs::create_symlink(hop, link);

  PrefStore store;
  ASSERT_TRUE(store.Open(link));
  EXPECT_EQ(store.GetInt("coins"), 1);
  store.SetInt("coins", 2);
  ASSERT_TRUE(store.Save());
  // Renaming a new file onto the link would replace the link itself. Both links survive only if
  // Save first works out the final target and replaces that.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(hop));
  EXPECT_FALSE(fs::exists(TempFileOf(target)));
  PrefStore reread;
  ASSERT_TRUE(reread.Open(target));
  EXPECT_EQ(reread.GetInt("coins"), 2);

  // Links that go round in a loop lead to no file: nothing is read or written.
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");
  LogCapture log;
  EXPECT_FALSE(PrefStore().Open(dir / "loop-a"));
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find("loop"), std::string::npos) << log.messages[0];
}

TEST(PrefStore, SecondBrokenFileInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  LogCapture log;
  // Both rounds normally run within one second, so a name built from the time alone would clash
  // and the second copy could replace the first.
  for (const char* text : {"first", "second"}) {
    WriteText(file, text);
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
  }
  const auto copies = CorruptCopies(dir);
  ASSERT_EQ(copies.size(), 2u);
  // Compares the two contents with each other because the order of the copies is not defined.
  EXPECT_NE(ReadText(copies[0]), ReadText(copies[1]));
}

TEST(PrefStore, ReadOnlyOpenLeavesEverythingOnDisk) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  WriteText(file, "garbage");
  // Opening normally clears away a leftover temporary copy, so one is placed here to show that
  // read-only mode leaves it alone.
  WriteText(TempFileOf(file), "stale");
  LogCapture log;
  PrefStore store;
  ASSERT_TRUE(store.Open(file, PrefStore::OpenMode::ReadOnly));
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_EQ(log.messages.size(), 1u);
  store.SetInt("x", 1);
  // Unlike a store without a file, a read-only one reports failure, so the caller learns that its
  // change was not kept.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadText(file), "garbage");
  EXPECT_TRUE(fs::exists(TempFileOf(file)));
  EXPECT_TRUE(CorruptCopies(dir).empty());
}

TEST(PrefStore, UnreadableFileFailsOpenAndIsNeverOverwritten) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  // A directory at the path gives a read error, which differs from bad content: the data might be
  // fine, so it is neither set aside nor treated as empty.
  fs::create_directory(file);  // exists, but cannot be read as a file
  LogCapture log;
  PrefStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_EQ(log.messages.size(), 1u);
  // The failed Open leaves the store without a file, so a later Save cannot write over something
  // that could not be read.
  EXPECT_TRUE(store.File().empty());
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());  // in memory only
  EXPECT_TRUE(fs::is_directory(file));
}

TEST(PrefStore, FailedWriteKeepsThePreviousFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  PrefStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());
  const std::string before = ReadText(file);
  // A directory takes the temporary file's name, so Save fails before it reaches the real file.
  fs::create_directory(TempFileOf(file));  // the temporary copy cannot be created
  store.SetInt("coins", 2);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(ReadText(file), before);
}

// A save may die after any of its steps; the next start must find the old or the new file
// whole, and clean up the leftover temporary copy.
TEST(PrefStore, InterruptedSaveLeavesThePreviousOrTheNewFileWhole) {
  using Step = WriteStep;
  // Stops the save after each step in turn, both over an existing file and as a first save, which
  // makes ten runs.
  for (const Step crashAfter : {Step::TempCreated, Step::TempHalfWritten, Step::TempWritten,
                                Step::TempSynced, Step::Renamed}) {
    for (const bool hadFile : {true, false}) {
      SCOPED_TRACE(std::to_string(int(crashAfter)) + (hadFile ? " over a file" : " first save"));
      TempDir dir;
      const fs::path file = dir / "prefs.json";
      PrefStore store;
      ASSERT_TRUE(store.Open(file));
      if (hadFile) {
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
      }
      store.SetInt("coins", 2);
      store.SetString("extra", std::string(5000, 'x'));  // long enough for a torn half
      // The hook returns true at the step where Save should stop. It is installed after the first
      // save, so only the second one is interrupted.
      store.SetCrashHookForTest([crashAfter](Step step) { return step == crashAfter; });
      // Save reports failure even when it stops after the rename, although the new file is already
      // in place by then.
      EXPECT_FALSE(store.Save());

      LogCapture log;
      PrefStore next;
      ASSERT_TRUE(next.Open(file));
      EXPECT_TRUE(log.messages.empty());  // nothing looked corrupt
      EXPECT_TRUE(CorruptCopies(dir).empty());
      EXPECT_FALSE(fs::exists(TempFileOf(file)));
      // The rename is the point where the new data takes effect. Before it, even a complete and
      // synced temporary copy is discarded, and the old file or an empty store is what the next
      // start finds.
      if (crashAfter == Step::Renamed) {
        EXPECT_EQ(next.GetInt("coins"), 2);
        EXPECT_EQ(next.GetString("extra").size(), 5000u);
      } else if (hadFile) {
        EXPECT_EQ(next.GetInt("coins"), 1);
        EXPECT_FALSE(next.HasKey("extra"));
      } else {
        EXPECT_TRUE(next.Keys().empty());
      }
    }
  }
}

TEST(PrefStore, ReopeningDropsUnsavedChanges) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  PrefStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("lost", 1);
  // Opening the same path again replaces the contents of memory with those of the file and does
  // not merge the two, so "lost" is gone.
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"kept"});
}

// An encrypted value is sealed (its stored text made) only when something reads that text, and
// only once; until it is replaced, its writer reads the plain text without sealing it.
TEST(PrefStore, SealedStringIsMadeOnItsFirstReadOfTheStoredText) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  PrefStore store;
  ASSERT_TRUE(store.Open(file));
  int seals = 0;
  // Builds a sealing function that counts its calls. It captures the text by value because the
  // store runs it after this call has returned, while the counter is shared by reference.
  const auto seal = [&seals](std::string stored) {
    return [&seals, stored]() -> std::optional<std::string> {
      ++seals;
      return stored;
    };
  };
  store.SetSealedString("coins", "25", seal("c2VhbGVk"));
  store.SetSealedString("replaced", "1", seal("never"));
  // A plain write discards the pending seal, so "never" must not be produced and SealedPlain has
  // nothing to return for this key.
  store.SetString("replaced", "plain");
  EXPECT_EQ(*store.SealedPlain("coins"), "25");
  EXPECT_EQ(store.SealedPlain("replaced"), nullptr);
  EXPECT_EQ(store.KindOf("coins"), PrefStore::Kind::String);
  EXPECT_EQ(seals, 0);
  EXPECT_EQ(store.GetString("coins"), "c2VhbGVk");
  ASSERT_TRUE(store.Save());
  // GetString has already made the text, and Save reuses it. The count of 1 also shows that the
  // replaced value was not sealed during the save.
  EXPECT_EQ(seals, 1);
  EXPECT_EQ(*store.SealedPlain("coins"), "25");

  // A value that cannot be sealed is dropped, and the rest is saved.
  store.SetSealedString("broken", "7", [] { return std::optional<std::string>(); });
  // Producing the whole text asks for the stored form of each entry, and this is where the failing
  // seal is noticed and "broken" is removed.
  EXPECT_NE(store.Text().find("c2VhbGVk"), std::string::npos);
  EXPECT_FALSE(store.HasKey("broken"));
  ASSERT_TRUE(store.Save());
  PrefStore onDisk;
  ASSERT_TRUE(onDisk.Open(file));
  EXPECT_EQ(onDisk.Keys(), (std::vector<std::string>{"coins", "replaced"}));
  EXPECT_EQ(onDisk.GetString("coins"), "c2VhbGVk");
  // The file holds only the stored text, so a store that loads it has no plain text to offer and
  // the reader must decrypt.
  EXPECT_EQ(onDisk.SealedPlain("coins"), nullptr);
}

// A value set again as it stands changes nothing, so the save writes no file for it; any other
// value (a float's sign included) does.
TEST(PrefStore, SettingTheHeldValueLeavesNothingToSave) {
  struct Case {
    const char* what;
    std::function<void(PrefStore&)> set;
    bool written;
  };
  // The flag says whether the change must lead to a write. 0.0f and -0.0f compare equal with ==,
  // so the store has to tell them apart some other way. A sealed string counts as a change even
  // when its text matches the held one.
  const std::vector<Case> cases = {
      {"the same int", [](PrefStore& s) { s.SetInt("count", 3); }, false},
      {"the same float", [](PrefStore& s) { s.SetFloat("volume", 0.0f); }, false},
      {"the same string", [](PrefStore& s) { s.SetString("name", "ada"); }, false},
      {"another int", [](PrefStore& s) { s.SetInt("count", 4); }, true},
      {"a float's other zero", [](PrefStore& s) { s.SetFloat("volume", -0.0f); }, true},
      {"another kind", [](PrefStore& s) { s.SetString("count", "3"); }, true},
      {"a sealed string",
       [](PrefStore& s) {
         s.SetSealedString("name", "ada", [] { return std::optional<std::string>("ada"); });
       },
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("count", 3);
    store.SetFloat("volume", 0.0f);
    store.SetString("name", "ada");
    ASSERT_TRUE(store.Save());
    fs::remove(file);  // a save that writes brings it back
    c.set(store);
    ASSERT_TRUE(store.Save());
    // Save returns true whether or not it wrote anything, so only the return of the removed file
    // shows the difference.
    EXPECT_EQ(fs::exists(file), c.written) << c.what;
  }
}

}  // namespace
