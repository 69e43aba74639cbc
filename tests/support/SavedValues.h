#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"

// The forms a saved value can take, as orbchain-prefs names them, and one canonical text per
// form for the number n: what a value written as n reads back as. The kill test and its saving
// helper share these, so both agree on what every key must hold.
namespace SavedValues {

enum class Form { Int, Bool, Float, String, Double, PlainInt };

struct Key {
  const char* name;
  Form form;
};

inline const char* TypeName(Form form) {
  switch (form) {
    case Form::Int:
      return "int";
    case Form::Bool:
      return "bool";
    case Form::Float:
      return "float";
    case Form::String:
      return "string";
    case Form::Double:
      return "double";
    case Form::PlainInt:
      return "plainint";
  }
  return "";
}

// Text values are long, so a save writes a file of several blocks.
inline std::string Text(Form form, int n) {
  switch (form) {
    case Form::Bool:
      return n % 2 == 1 ? "1" : "0";
    case Form::String:
      return "value " + std::to_string(n) + " " + std::string(6000, '~');
    default:
      return std::to_string(n);
  }
}

inline void Write(const Key& key, int n) {
  switch (key.form) {
    case Form::Int:
      CPlayerPrefs::SetInt(key.name, n);
      break;
    case Form::Bool:
      CPlayerPrefs::SetBool(key.name, n % 2 == 1);
      break;
    case Form::Float:
      CPlayerPrefs::SetFloat(key.name, static_cast<float>(n));
      break;
    case Form::String:
      CPlayerPrefs::SetString(key.name, Text(key.form, n));
      break;
    case Form::Double:
      CPlayerPrefs::SetDouble(key.name, n);
      break;
    case Form::PlainInt:
      PrefStore::Instance().SetInt(key.name, n);
      break;
  }
}

// The text of what `key` holds in the open store, read as the game reads it; none when absent.
inline std::optional<std::string> Read(const Key& key) {
  if (!CPlayerPrefs::HasKey(key.name)) {
    return std::nullopt;
  }
  switch (key.form) {
    case Form::Int:
      return std::to_string(CPlayerPrefs::GetInt(key.name, -1));
    case Form::Bool:
      return CPlayerPrefs::GetBool(key.name) ? "1" : "0";
    case Form::Float:
      return CPlayerPrefs::FloatText(CPlayerPrefs::GetFloat(key.name, -1));
    case Form::String:
      return CPlayerPrefs::GetString(key.name, "(cannot decrypt)");
    case Form::Double:
      return CPlayerPrefs::DoubleText(CPlayerPrefs::GetDouble(key.name, -1));
    case Form::PlainInt:
      return std::to_string(PrefStore::Instance().GetInt(key.name, -1));
  }
  return std::nullopt;
}

// What the saving helper writes every round: one key of each form, all holding the round.
// "coins" is written last, through the game's balance call, which saves at once.
inline constexpr Key ROUND_KEYS[] = {
    {"unlocked_level", Form::Int}, {"round_bool", Form::Bool},   {"round_float", Form::Float},
    {"round_text", Form::String},  {"round_time", Form::Double}, {"Noads_active", Form::PlainInt},
    {"coins", Form::Int},
};

}  // namespace SavedValues
