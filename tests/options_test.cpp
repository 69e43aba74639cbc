/*
 * Checks ParseOptions from three sides: the exact error text for refused arguments, the fields
 * filled by accepted ones, and its agreement with the documentation. For the last, HelpText serves
 * as the list of flags. One test feeds each listed flag back to the parser, and another looks each
 * one up in the manual page, so a flag added to the help is covered without editing either loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/Options.h"

namespace {

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class OptionRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(OptionRefusals, NameTheFlagAndTheValue) {
  EXPECT_EQ(ParseOptions(GetParam().args).error, GetParam().message);
}

// The whole message is compared, so rewording an error means changing it here too. The first
// string of each case becomes part of the test's name, which GoogleTest requires to be unique and
// free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionRefusals,
    testing::Values(
        Refusal{"Unknown", {"--levle", "3"}, "unknown option \"--levle\" (see --help)"},
        Refusal{"MissingValue", {"--seed"}, "--seed needs a value"},
        Refusal{"LevelZero", {"--level", "0"}, "--level takes a level number from 1, not \"0\""},
        Refusal{
            "LevelTrailing", {"--level", "3x"}, "--level takes a level number from 1, not \"3x\""},
        Refusal{
            "NegativeFrames", {"--frames", "-1"}, "--frames takes a number of frames, not \"-1\""},
        Refusal{"SizeTooSmall",
                {"--size", "63x900"},
                "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"63x900\""},
        Refusal{"SymbolsYes", {"--symbols", "yes"}, "--symbols takes on or off, not \"yes\""},
        Refusal{"HeadlessForever",
                {"--headless"},
                "--headless needs --frames N or --until-end, or it would never stop"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(Options, ValuesLandInTheirFields) {
  const ParseResult r = ParseOptions({"--headless", "--until-end", "--level", "7", "--seed",
                                      "18446744073709551615", "--size", "1080x1920", "--symbols",
                                      "off", "--shake", "on", "--data-dir", "/tmp/d", "-h"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless && o.untilEnd && o.help && o.seedGiven);
  EXPECT_EQ(o.level, 7);
  // This is 2^64 - 1, the largest unsigned 64-bit value; parsing through a signed or floating type
  // would lose it.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 1920);
  EXPECT_EQ(o.colorSymbols, false);
  EXPECT_EQ(o.screenShake, true);
  EXPECT_EQ(o.dataDir, "/tmp/d");
}

// The help is written from the same table the parser reads: every flag it lists parses, with a
// sample value where it names one, and no line runs past the terminal's width.
TEST(Options, EveryFlagTheHelpListsIsUnderstood) {
  std::istringstream help(HelpText());
  std::string line;
  int listed = 0;
  while (std::getline(help, line)) {
    EXPECT_LE(line.size(), 95u) << line;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (line.rfind("  --", 0) != 0) {
      continue;
    }
    std::istringstream words(line);
    std::string flag, value;
    // For a flag without a value, this second word is the start of its description instead, or
    // empty.
    words >> flag >> value;
    // The empty check matters because all_of is true for an empty range, which would give a bare
    // flag a stray "x".
    const bool allUpper = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
      return std::isupper(static_cast<unsigned char>(c));
    });
    std::vector<std::string> args{flag};
    // Must come before the allUpper branch, since "N" is upper case too but needs a number.
    if (value == "N") {
      args.push_back("3");
    } else if (value == "WxH") {
      args.push_back("600x900");
    } else if (value == "on|off") {
      args.push_back("on");
    } else if (allUpper) {
      args.push_back("x");
    }
    args.insert(args.end(), {"--frames", "1"});  // so --headless alone is not refused
    EXPECT_EQ(ParseOptions(args).error, "") << line;
    ++listed;
  }
  // Without this, a change to the help's indentation would skip every line and the test would
  // still pass.
  EXPECT_GT(listed, 0);
}

// The manual page is written by hand; it must name every flag the program takes.
TEST(Options, TheManualPageNamesEveryFlag) {
  std::ifstream file(std::string(ORB_CONTENT_DIR) + "/../packaging/orbchain.6");
  ASSERT_TRUE(file) << "packaging/orbchain.6 is missing";
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream help(HelpText());
  std::string line;
  while (std::getline(help, line)) {
    if (line.rfind("  --", 0) != 0) {
      continue;
    }
    // The search starts after the indent: in "  --seed N" the space is found at 8, so 6 characters
    // give "--seed".
    std::string flag = line.substr(2, line.find(' ', 2) - 2);
    // In troff a hyphen is written \-.
    std::string troff;
    for (char c : flag) {
      troff += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    // The closing \fR makes the match cover the whole flag, so a longer flag with the same
    // beginning does not count.
    EXPECT_NE(page.find("\\fB" + troff + "\\fR"), std::string::npos) << flag;
  }
}

}  // namespace
