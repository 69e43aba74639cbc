#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The game's typed wrapper over the preference store. Values are stored as Base64 text of
// their encrypted UTF-16LE text form, so a save file cannot be edited by hand into a richer
// player; doubles are the exception and stay plain text. Numbers always use the invariant
// format ("1.5", never "1,5"), whatever the machine's locale.
//
// Recipe of a key's stored text: password = MD5(UTF-8 of key + decimal salt) as 32 lowercase
// hex digits; PBKDF2-HMAC-SHA1 (1000 iterations) of the password with the 13-byte derivation
// salt gives 48 bytes: a 32-byte AES key, then a 16-byte IV; AES-256-CBC with PKCS#7 padding.
// Both salts come from GameSettings. A stored value that cannot be decoded reads as its default,
// with one warning per key.
class CPlayerPrefs {
 public:
  // Values are encrypted while true; when false they are stored as their plain text form.
  static inline bool _useRijndael = true;

  static void SetInt(const std::string& key, std::int32_t val);
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  // A boolean is the integer 1 or 0; any other stored integer reads as false.
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetString(const std::string& key, const std::string& val);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetLong(const std::string& key, std::int64_t val);
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
  static void SetFloat(const std::string& key, float val);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  // Plain, unencrypted round-trip text: stored times stay readable in the file.
  static void SetDouble(const std::string& key, double value);
  static double GetDouble(const std::string& key, double defaultValue = 0);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();  // flushes the store to disk

  // The decoded text of `key`'s stored string, or none when it is missing or cannot be
  // decoded. Logs nothing: the prefs tool uses it to tell encrypted values from plain ones.
  static std::optional<std::string> DecryptedText(const std::string& key);

  // Forgets every derived cipher (benchmarks measure the cold path with it).
  static void ClearCipherCache();

  // Invariant number texts: shortest text that reads back to the same value.
  static std::string FloatText(float value);
  static std::string DoubleText(double value);
  static std::optional<std::int32_t> ParseInt(const std::string& text);
  static std::optional<std::int64_t> ParseLong(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);
  static std::optional<double> ParseDouble(const std::string& text);
};
