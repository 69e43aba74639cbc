#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/SphereKinds.h"

// What one token of a listed wave asks for.
struct WaveToken {
  // The fixed kind named by the whole token; none lets the path choose its usual random colour.
  std::optional<SphereType> type;
  // "n": a colour drawn uniformly from Sphere1..Sphere5 when the ball spawns.
  bool uniformColor = false;
  int iceLayer = 0;
  int protectLayer = 0;

  bool operator==(const WaveToken&) const = default;
};

// Game-wide constants and the code table of wave texts.
class Const {
 public:
  Const() = delete;

  static constexpr float PAUSE_TIME = 5.0f;         // the pause effect holds all chains
  static constexpr float BACKWARD_TIME = 1.5f;      // the backward effect
  static constexpr float BACKWARD_TIME_ADS = 3.0f;  // the backward effect after a rewarded video
  static constexpr float BOSS2_CHANGE_POSITION_INTERVAL = 25.0f;  // between station changes

  // Ice and protective covers have a look for 1 to 3 layers only.
  static constexpr int MAX_COVER_LAYERS = 3;

  // Wave token table: a token equal to ballTypeStrings[i] spawns ballTypes[i].
  static constexpr std::array<std::string_view, 8> ballTypeStrings = {"1", "2", "3", "4",
                                                                      "5", "h", "b", "u"};
  static constexpr std::array<SphereType, 8> ballTypes = {
      SphereType::Sphere1, SphereType::Sphere2, SphereType::Sphere3, SphereType::Sphere4,
      SphereType::Sphere5, SphereType::Hidden,  SphereType::Black,   SphereType::Convat};

  // Reads one token of a listed wave. A token whose character after the first "i" or "p" is
  // missing or not a digit is refused: none, with the reason in *error when error is given.
  static std::optional<WaveToken> ParseToken(std::string_view token, std::string* error);

  // The tokens of a listBalls text: trimmed and split at white space (a run of blanks is one
  // separator, so no empty tokens).
  static std::vector<std::string_view> SplitListBalls(std::string_view listBalls);
};
