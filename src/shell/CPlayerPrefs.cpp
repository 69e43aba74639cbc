/*
 * Turns typed values into text, encrypts that text for the preference store, and reverses the path
 * on reading. A write goes through StoreText, which hands the store a plain copy and a callback
 * that encrypts it later. A read goes through DecryptedText, which takes that plain copy when
 * there is one and otherwise decodes the stored Base64; doubles bypass the cipher both ways. The
 * cipher cache, the set of reported keys and the digest context are statics shared by these calls
 * without a lock, so calls must not overlap across threads.
 */
#include "shell/CPlayerPrefs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "shell/GameSettings.h"

namespace {

// The iteration count and the key and IV sizes are part of the stored format: with other values,
// text saved earlier no longer decrypts.
constexpr int PBKDF2_ITERATIONS = 1000;
constexpr int KEY_SIZE = 32;
constexpr int IV_SIZE = 16;
// The most that padding can add to a message; RunCipher sizes its output with it.
constexpr int BLOCK_SIZE = 16;

using Bytes = std::vector<unsigned char>;
using DerivationSalt = std::array<std::uint8_t, 13>;

// Frees a context on every way out, including a setup in CipherFor that fails halfway.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// One password's AES key schedule, set up once in both directions; each use only resets the IV.
struct Cipher {
  CipherContext encrypt;
  CipherContext decrypt;
  // Kept beside the contexts because processing a message changes the working IV inside them;
  // RunCipher puts this one back each time.
  std::array<unsigned char, IV_SIZE> iv{};
};

// Holds ciphers of one derivation salt at a time. Each preference key has its own password, so the
// map gains an entry per key used.
struct CipherCache {
  DerivationSalt derivationSalt{};  // the salt the cached ciphers were derived with
  std::unordered_map<std::string, Cipher> byPassword;
};

CipherCache& Ciphers() {
  static CipherCache cache;
  return cache;
}

// Keys whose broken stored value was already reported, so a value read every frame warns once.
std::set<std::string>& WarnedKeys() {
  static std::set<std::string> keys;
  return keys;
}

// insert reports true only the first time a key is added. Storing or deleting the key removes it
// from the set, so a later breakage is reported again.
void WarnOnce(const std::string& key, const std::string& problem) {
  if (WarnedKeys().insert(key).second) {
    Log::Warn("stored preference '" + key + "' " + problem + "; using its default");
  }
}

PrefStore& Store() {
  return PrefStore::Instance();
}

// Derives the password of one preference key, or none when the digest fails. The salt's digits
// follow the key with no separator: key "a" with salt 12 hashes "a12".
std::optional<std::string> Password(const std::string& key) {
  struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  static const std::unique_ptr<EVP_MD_CTX, DigestContextFree> hasher(EVP_MD_CTX_new());
  const std::string input = key + std::to_string(GameSettings::Get().prefs.salt);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The init call restarts the shared context, so input left behind by an earlier failed call does
  // not leak into this digest.
  if (!hasher || EVP_DigestInit_ex(hasher.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(hasher.get(), input.data(), input.size()) != 1 ||
      EVP_DigestFinal_ex(hasher.get(), digest.data(), &length) != 1) {
    return std::nullopt;
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string password;
  // High half first: byte 0x3f gives "3f", and the 16 bytes of MD5 give 32 digits.
  for (unsigned int i = 0; i < length; ++i) {
    password += HEX[digest[i] >> 4];
    password += HEX[digest[i] & 0xf];
  }
  return password;
}

// Returns a cipher owned by the cache, or null when OpenSSL fails. The pointer holds until the
// cache is cleared, by a changed salt or by ClearCipherCache; adding other passwords does not move
// it, since unordered_map keeps its elements in place.
const Cipher* CipherFor(const std::string& password, const DerivationSalt& salt) {
  CipherCache& cache = Ciphers();
  // The map is keyed by password alone, so entries made with another salt must go before the
  // lookup, or a hit would return the wrong key.
  if (cache.derivationSalt != salt) {
    cache.byPassword.clear();
    cache.derivationSalt = salt;
  }
  if (const auto found = cache.byPassword.find(password); found != cache.byPassword.end()) {
    return &found->second;
  }

  std::array<unsigned char, KEY_SIZE + IV_SIZE> derived{};
  Cipher cipher{CipherContext(EVP_CIPHER_CTX_new()), CipherContext(EVP_CIPHER_CTX_new()), {}};
  // The chain stops at the first failure, so a context that could not be allocated never reaches
  // the init calls.
  const bool ready =
      cipher.encrypt && cipher.decrypt &&
      PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()),
                             PBKDF2_ITERATIONS, int(derived.size()), derived.data()) == 1 &&
      EVP_EncryptInit_ex(cipher.encrypt.get(), EVP_aes_256_cbc(), nullptr, derived.data(),
                         derived.data() + KEY_SIZE) == 1 &&
      EVP_DecryptInit_ex(cipher.decrypt.get(), EVP_aes_256_cbc(), nullptr, derived.data(),
                         derived.data() + KEY_SIZE) == 1;
  // The IV has to be copied out before the next line wipes the buffer.
  std::copy_n(derived.begin() + KEY_SIZE, IV_SIZE, cipher.iv.begin());
  // A plain fill of a buffer that is about to go out of use may be optimised away; OPENSSL_cleanse
  // is not.
  OPENSSL_cleanse(derived.data(), derived.size());
  // A failed setup is not cached, so the next call for this password tries again.
  if (!ready) {
    return nullptr;
  }
  return &cache.byPassword.emplace(password, std::move(cipher)).first->second;
}

// Runs one whole CBC message through a prepared context: the key and direction stay, the IV
// restarts.
std::optional<Bytes> RunCipher(EVP_CIPHER_CTX* context,
                               const std::array<unsigned char, IV_SIZE>& iv, const Bytes& input) {
  constexpr int KEEP_DIRECTION = -1;
  // Padding adds 1 to 16 bytes: 20 bytes of input become 32 in a buffer of 36, and 16 bytes fill
  // all 32.
  Bytes output(input.size() + BLOCK_SIZE);
  int written = 0;
  int finalWritten = 0;
  // Update can hold back a block, which Final writes right after the first `written` bytes. When
  // decrypting, Final also checks the padding, which is where a wrong key or damaged text usually
  // shows.
  if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, iv.data(), KEEP_DIRECTION) != 1 ||
      EVP_CipherUpdate(context, output.data(), &written, input.data(), int(input.size())) != 1 ||
      EVP_CipherFinal_ex(context, output.data() + written, &finalWritten) != 1) {
    return std::nullopt;
  }
  output.resize(std::size_t(written + finalWritten));
  return output;
}

// Four characters per started group of three bytes, plus one for the terminator EVP_EncodeBlock
// writes. For 16 bytes that is 25, and the resize to the returned 24 drops the terminator.
std::string Base64Encode(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     int(bytes.size()));
  text.resize(std::size_t(length));
  return text;
}

std::optional<Bytes> Base64Decode(const std::string& text) {
  // EVP_DecodeBlock skips blanks and keeps '=' padding in its count, so check the form first.
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  // Only one or two '=' at the very end count as padding; any other '=' fails the character check
  // below.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const char c = text[i];
    const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '+' || c == '/';
    if (!valid) {
      return std::nullopt;
    }
  }
  Bytes bytes(text.size() / 4 * 3);
  const int length = EVP_DecodeBlock(
      bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (length < 0) {
    return std::nullopt;
  }
  // Padding decodes to zero bytes that are not data: "QQ==" gives 3 bytes, of which 1 is kept.
  bytes.resize(std::size_t(length) - padding);
  return bytes;
}

constexpr char32_t REPLACEMENT = 0xfffd;

// The UTF-8 sequence at `i`: its code point and length, or U+FFFD and 1 when malformed.
std::pair<char32_t, std::size_t> NextCodePoint(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t point = 0;
  char32_t smallest = 0;  // shorter forms of the same point are malformed
  // The top bits of the lead byte give the sequence length, and its remaining bits start the code
  // point.
  if ((lead & 0xe0) == 0xc0) {
    length = 2, point = lead & 0x1f, smallest = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, point = lead & 0x0f, smallest = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return {REPLACEMENT, 1};
  }
  // Checked before the loop so that it never reads past the end. Returning length 1 makes the
  // caller resume at the very next byte, so valid text after a broken lead byte is kept.
  if (i + length > text.size()) {
    return {REPLACEMENT, 1};
  }
  // Each continuation byte adds six bits: 0xe2 0x82 0xac goes from 0x02 to 0x82 to 0x20ac.
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) {
      return {REPLACEMENT, 1};
    }
    point = (point << 6) | (byte(i + k) & 0x3f);
  }
  // Rejects overlong forms such as 0xc0 0x80, points past the Unicode range, and surrogates, which
  // would otherwise produce UTF-16 that FromUtf16 refuses.
  if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
    return {REPLACEMENT, 1};
  }
  return {point, length};
}

// Writes the low byte first; `unit` must fit in 16 bits, so ToUtf16 splits larger points
// beforehand.
void AppendUtf16(Bytes& out, char32_t unit) {
  out.push_back(static_cast<unsigned char>(unit & 0xff));
  out.push_back(static_cast<unsigned char>(unit >> 8));
}

// UTF-8 to UTF-16LE without a byte-order mark; a malformed sequence becomes U+FFFD.
Bytes ToUtf16(const std::string& text) {
  Bytes out;
  // Enough for any input: no UTF-8 byte turns into more than two bytes of UTF-16.
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto [point, length] = NextCodePoint(text, i);
    // Points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xf600, whose upper ten bits
    // give 0xd83d and lower ten 0xde00.
    if (point >= 0x10000) {
      AppendUtf16(out, 0xd800 + ((point - 0x10000) >> 10));
      AppendUtf16(out, 0xdc00 + ((point - 0x10000) & 0x3ff));
    } else {
      AppendUtf16(out, point);
    }
    i += length;
  }
  return out;
}

// Does no checking of its own: FromUtf16 passes only complete, non-surrogate points. For example,
// 0xe9 becomes 0xc3 0xa9.
void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xc0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3f));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xe0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (point & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (point & 0x3f));
  }
}

// UTF-16LE to UTF-8; none when the bytes are not well-formed UTF-16.
std::optional<std::string> FromUtf16(const Bytes& bytes) {
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char32_t unit = char32_t(bytes[i]) | char32_t(bytes[i + 1]) << 8;
    // The low half of a valid pair is skipped below, so one met here has no high half before it.
    if (unit >= 0xdc00 && unit <= 0xdfff) {
      return std::nullopt;
    }
    if (unit >= 0xd800 && unit <= 0xdbff) {
      if (i + 4 > bytes.size()) {
        return std::nullopt;
      }
      const char32_t low = char32_t(bytes[i + 2]) | char32_t(bytes[i + 3]) << 8;
      if (low < 0xdc00 || low > 0xdfff) {
        return std::nullopt;
      }
      AppendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
      // Steps over the low half; the loop's own increment covers the high half.
      i += 2;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// Works from the password and salt it is given, not from the current settings, so StoreText's
// callback can run it at any later time.
std::optional<std::string> Encrypt(const std::string& password, const DerivationSalt& salt,
                                   const Bytes& utf16) {
  const Cipher* cipher = CipherFor(password, salt);
  const auto encrypted =
      cipher ? RunCipher(cipher->encrypt.get(), cipher->iv, utf16) : std::nullopt;
  if (!encrypted) {
    return std::nullopt;
  }
  return Base64Encode(*encrypted);
}

std::optional<std::string> Decode(const std::string& key, const std::string& stored) {
  if (!CPlayerPrefs::_useRijndael) {
    return stored;
  }
  // Text that is not Base64 is turned away here, before the costly key derivation; each later step
  // runs only if the one before it succeeded.
  const auto bytes = Base64Decode(stored);
  const auto password = bytes ? Password(key) : std::nullopt;
  const Cipher* cipher =
      password ? CipherFor(*password, GameSettings::Get().prefs.derivationSalt) : nullptr;
  if (!cipher) {
    return std::nullopt;
  }
  const auto decrypted = RunCipher(cipher->decrypt.get(), cipher->iv, *bytes);
  return decrypted ? FromUtf16(*decrypted) : std::nullopt;
}

void StoreText(const std::string& key, const std::string& text) {
  if (!CPlayerPrefs::_useRijndael) {
    Store().SetString(key, text);
    WarnedKeys().erase(key);
    return;
  }
  // Obtained before the store is touched, so a failed digest leaves the previous value in place.
  const auto password = Password(key);
  if (!password) {
    Log::Error("cannot encrypt preference '" + key + "'; value not stored");
    return;
  }
  // The key derivation is most of the cost of a stored value, so the value is encrypted only
  // when its stored text is read or saved; until then it reads back as what decrypting it
  // would give (malformed UTF-8 comes back as U+FFFD).
  Bytes utf16 = ToUtf16(text);
  // Must be made before the callback below moves `utf16` away.
  std::string plain = FromUtf16(utf16).value_or(text);
  // The callback owns copies of all it needs, so it outlives this call and uses the salt that was
  // in force when the value was set. It holds no cipher pointer, which clearing the cache would
  // leave dangling.
  Store().SetSealedString(
      key, std::move(plain),
      [key, password = *password, salt = GameSettings::Get().prefs.derivationSalt,
       utf16 = std::move(utf16)]() -> std::optional<std::string> {
        auto stored = Encrypt(password, salt, utf16);
        if (!stored) {
          Log::Error("cannot encrypt preference '" + key + "'; value not stored");
        }
        return stored;
      });
  WarnedKeys().erase(key);
}

// The decoded text of `key`: none when it is missing, none with a warning when it is broken.
std::optional<std::string> ReadText(const std::string& key) {
  // DecryptedText gives none for missing and broken values alike; this test keeps missing ones
  // from causing a warning.
  if (!Store().HasKey(key)) {
    return std::nullopt;
  }
  auto text = CPlayerPrefs::DecryptedText(key);
  if (!text) {
    WarnOnce(key, "cannot be decrypted");
  }
  return text;
}

// The number must fill the whole text: "12abc", " 12", "+5", an empty text and a value out of
// range for `T` all give none.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// The longest 64-bit integer takes 20 characters and the longest shortest-form double 24, so the
// buffer cannot run out and the error code needs no check.
template <class T>
std::string NumberText(T value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// A typed value; none when the key is missing or its text is not a `T` (which warns).
template <class T>
std::optional<T> TryReadNumber(const std::string& key, const char* what) {
  const auto text = ReadText(key);
  // ReadText has already warned if the value was broken, so nothing is logged here.
  if (!text) {
    return std::nullopt;
  }
  const auto value = ParseNumber<T>(*text);
  if (!value) {
    WarnOnce(key, std::string("does not hold ") + what);
  }
  return value;
}

}  // namespace

void CPlayerPrefs::SetInt(const std::string& key, std::int32_t val) {
  StoreText(key, NumberText(val));
}

// Integers are stored as bare decimal text, so GetLong can read what SetInt wrote. The reverse
// works only within 32 bits; a larger number gives the default and a warning.
std::int32_t CPlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return TryReadNumber<std::int32_t>(key, "an integer").value_or(defaultValue);
}

void CPlayerPrefs::SetBool(const std::string& key, bool value) {
  SetInt(key, value ? 1 : 0);
}

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  // A broken value reads as absent, so the default applies rather than "false".
  const auto value = TryReadNumber<std::int32_t>(key, "an integer");
  return value ? *value == 1 : defaultValue;
}

void CPlayerPrefs::SetString(const std::string& key, const std::string& val) {
  StoreText(key, val);
}

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return ReadText(key).value_or(defaultValue);
}

void CPlayerPrefs::SetLong(const std::string& key, std::int64_t val) {
  StoreText(key, NumberText(val));
}

std::int64_t CPlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
  return TryReadNumber<std::int64_t>(key, "an integer").value_or(defaultValue);
}

void CPlayerPrefs::SetFloat(const std::string& key, float val) {
  StoreText(key, FloatText(val));
}

float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return TryReadNumber<float>(key, "a number").value_or(defaultValue);
}

// Does not pass through StoreText, so _useRijndael has no effect here and the warning state is
// reset separately.
void CPlayerPrefs::SetDouble(const std::string& key, double value) {
  Store().SetString(key, DoubleText(value));
  WarnedKeys().erase(key);
}

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
  // The default travels through the store as text and is parsed back below without loss, because
  // DoubleText round-trips.
  const std::string text = Store().GetString(key, DoubleText(defaultValue));
  // An empty text reads as 0 without a warning, whatever the default is.
  if (text.empty()) {
    return 0;
  }
  const auto value = ParseDouble(text);
  if (!value) {
    WarnOnce(key, "does not hold a number");
    return defaultValue;
  }
  return *value;
}

bool CPlayerPrefs::HasKey(const std::string& key) {
  return Store().HasKey(key);
}

void CPlayerPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
  WarnedKeys().erase(key);
}

void CPlayerPrefs::DeleteAll() {
  Store().DeleteAll();
  WarnedKeys().clear();
}

bool CPlayerPrefs::Save() {
  return Store().Save();
}

std::optional<std::string> CPlayerPrefs::DecryptedText(const std::string& key) {
  // Values the store holds as another kind than a string have no decoded text.
  if (Store().KindOf(key) != PrefStore::Kind::String) {
    return std::nullopt;
  }
  // Reading the plain copy avoids the key derivation for values set through StoreText. With
  // encryption off the copy is passed over, and Decode returns the stored text as it stands.
  if (const std::string* plain = Store().SealedPlain(key); plain && CPlayerPrefs::_useRijndael) {
    return *plain;
  }
  return Decode(key, Store().GetString(key));
}

// Invalidates every pointer CipherFor has returned. Values still waiting to be encrypted are
// unaffected, as their callbacks derive the cipher again.
void CPlayerPrefs::ClearCipherCache() {
  Ciphers().byPassword.clear();
}

std::string CPlayerPrefs::FloatText(float value) {
  return NumberText(value);
}
std::string CPlayerPrefs::DoubleText(double value) {
  return NumberText(value);
}
// Like the other parsers here, gives none for anything but a bare number: "7" parses, "7.5" and "7
// " do not.
std::optional<std::int32_t> CPlayerPrefs::ParseInt(const std::string& text) {
  return ParseNumber<std::int32_t>(text);
}
std::optional<std::int64_t> CPlayerPrefs::ParseLong(const std::string& text) {
  return ParseNumber<std::int64_t>(text);
}
std::optional<float> CPlayerPrefs::ParseFloat(const std::string& text) {
  return ParseNumber<float>(text);
}
std::optional<double> CPlayerPrefs::ParseDouble(const std::string& text) {
  return ParseNumber<double>(text);
}
