/*
 * Turns the text of a listed wave into tokens, and each token into a ball request. The kind comes
 * from the whole token, while the colour flag and layer counts are searched for inside it, so they
 * are found independently of each other.
 */
#include "chain/Const.h"

#include <cctype>

namespace {

// The digit right after the first `letter` of the token: 0 without that letter, none when the
// character is missing or not a digit.
std::optional<int> LayerCount(std::string_view token, char letter, std::string* error) {
  const auto at = token.find(letter);
  if (at == std::string_view::npos) {
    return 0;
  }
  if (at + 1 >= token.size() || !std::isdigit(static_cast<unsigned char>(token[at + 1]))) {
    if (error) {
      *error = "token \"" + std::string(token) + "\" needs a digit right after \"" + letter +
               "\" (the number of " + (letter == 'i' ? "ice" : "protective") + " layers)";
    }
    return std::nullopt;
  }
  // Just one digit is read: "i12" gives 1.
  return token[at + 1] - '0';
}

}  // namespace

std::optional<WaveToken> Const::ParseToken(std::string_view token, std::string* error) {
  WaveToken result;
  // The two tables are parallel, so "h" at index 5 gives ballTypes[5], Hidden. A token such as
  // "ni2" matches no entry and leaves the type unset, with uniformColor true and iceLayer 2.
  for (std::size_t i = 0; i < ballTypeStrings.size(); ++i) {
    if (ballTypeStrings[i] == token) {
      result.type = ballTypes[i];
      break;
    }
  }
  result.uniformColor = token.find('n') != std::string_view::npos;
  const std::optional<int> ice = LayerCount(token, 'i', error);
  if (!ice) {
    return std::nullopt;
  }
  const std::optional<int> protect = LayerCount(token, 'p', error);
  if (!protect) {
    return std::nullopt;
  }
  result.iceLayer = *ice;
  result.protectLayer = *protect;
  return result;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Const::SplitListBalls(std::string_view listBalls) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (pos < listBalls.size()) {
    while (pos < listBalls.size() && isBlank(listBalls[pos])) {
      ++pos;
    }
    const std::size_t start = pos;
    while (pos < listBalls.size() && !isBlank(listBalls[pos])) {
      ++pos;
    }
    // Trailing blanks end the text with nothing after them; this keeps that from adding an empty
    // token.
    if (pos > start) {
      tokens.push_back(listBalls.substr(start, pos - start));
    }
  }
  return tokens;
}
