#pragma once

#include <cstdint>
#include <string_view>

// The kinds of dialog; the value indexes the scene's list of dialog templates.
enum class DialogType : std::int32_t {
  QuitGame = 0,
  Pause = 1,
  Settings = 2,
  YesNo = 3,
  Ok = 4,
  Shop = 5,
  InviteFriends = 6,
  PromoteQuit = 7,  // the play scene's second-chance dialog
  Complete = 8,
  Rate = 9,
};
inline constexpr int DIALOG_TYPE_COUNT = 10;

// The kind's name as written in snapshots and control names ("Pause", "PromoteQuit").
constexpr std::string_view DialogTypeName(DialogType type) {
  switch (type) {
    case DialogType::QuitGame:
      return "QuitGame";
    case DialogType::Pause:
      return "Pause";
    case DialogType::Settings:
      return "Settings";
    case DialogType::YesNo:
      return "YesNo";
    case DialogType::Ok:
      return "Ok";
    case DialogType::Shop:
      return "Shop";
    case DialogType::InviteFriends:
      return "InviteFriends";
    case DialogType::PromoteQuit:
      return "PromoteQuit";
    case DialogType::Complete:
      return "Complete";
    case DialogType::Rate:
      return "Rate";
  }
  return {};
}

// How a new dialog treats the one already on screen.
enum class DialogShow : std::int32_t {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,  // the new one is destroyed
  REPLACE_CURRENT = 1,              // the current one closes (animated)
  STACK = 2,                        // the current one is hidden but stays on the stack
  SHOW_PREVIOUS = 3,                // re-shows a stack entry without pushing it again
  OVER_CURRENT = 4,                 // the current one stays visible underneath
};
