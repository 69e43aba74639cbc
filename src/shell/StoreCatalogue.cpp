/*
 * Loads the JSON catalogue into one process-wide slot and hands out pointers into it. Read gets
 * the text and parses the JSON, then Parse and ParsePack check it field by field and throw
 * FieldError at the first problem. Read turns that into a warning and an empty result, so a
 * catalogue is taken whole or not at all. LoadFrom overwrites the slot, so a pointer obtained
 * earlier must not be kept across it.
 */
#include "shell/StoreCatalogue.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/ContentFolder.h"
#include "engine/ContentRead.h"
#include "engine/Log.h"

using nlohmann::json;

namespace {

// A catalogue is a few dozen lines; this is far more.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
// The rows the shop's ruby tab has room for.
constexpr std::size_t MAX_PACKS = 5;
// Upper bound, 3600, for each frame count in the "local" section.
constexpr int MAX_FRAMES = 60 * 60;

// The flag is kept apart from the catalogue so that a failed load differs from one not yet
// attempted.
struct Loaded {
  bool tried = false;
  std::optional<StoreCatalogue> catalogue;
};

Loaded& Current() {
  static Loaded loaded;
  return loaded;
}

// Thrown with the field at fault; the loader adds the file name.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty result means the optional field is absent: a field that is present but empty is refused
// even when it is optional.
std::string Text(const json& object, const std::string& field, const std::string& name,
                 bool required) {
  if (!object.contains(name)) {
    if (required) {
      throw FieldError(field + "." + name + ": missing");
    }
    return {};
  }
  const json& value = object[name];
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw FieldError(field + "." + name + ": expected a non-empty string, got " + Excerpt(value));
  }
  return value.get<std::string>();
}

// The fallback covers only an absent field; a present value of the wrong kind or out of range
// throws instead of being clamped.
int Whole(const json& object, const std::string& field, const std::string& name, int low, int high,
          int fallback) {
  if (!object.contains(name)) {
    return fallback;
  }
  const json& value = object[name];
  // The type test must come first, as converting a string would throw the JSON library's own
  // exception, which Read does not catch. A value such as 2.0 is a float and is refused. An
  // unsigned number beyond int64's range turns negative and falls below the low of 0 that the
  // callers pass.
  if (!value.is_number_integer() || value.get<std::int64_t>() < low ||
      value.get<std::int64_t>() > high) {
    throw FieldError(field + "." + name + ": expected a whole number from " + std::to_string(low) +
                     " to " + std::to_string(high) + ", got " + Excerpt(value));
  }
  // Nothing is cut off here, because both bounds are ints.
  return int(value.get<std::int64_t>());
}

// The index goes into the error path, so a third pack without a price reports "products[2].price:
// missing".
StoreCatalogue::Pack ParsePack(const json& entry, std::size_t index) {
  const std::string field = "products[" + std::to_string(index) + "]";
  if (!entry.is_object()) {
    throw FieldError(field + ": expected an object, got " + Excerpt(entry));
  }
  StoreCatalogue::Pack pack;
  pack.id = Text(entry, field, "id", true);
  const std::string type = Text(entry, field, "type", true);
  if (type == "consumable") {
    pack.type = ProductType::Consumable;
  } else if (type == "nonconsumable") {
    pack.type = ProductType::NonConsumable;
  } else if (type == "subscription") {
    pack.type = ProductType::Subscription;
  } else {
    throw FieldError(field +
                     ".type: expected \"consumable\", \"nonconsumable\" or \"subscription\", got " +
                     Excerpt(entry["type"]));
  }
  // Tested separately because Whole would quietly give a missing value its fallback of 0.
  if (!entry.contains("value")) {
    throw FieldError(field + ".value: missing");
  }
  pack.value = Whole(entry, field, "value", 0, StoreCatalogue::MAX_PACK_VALUE, 0);
  pack.price = Text(entry, field, "price", true);
  pack.title = Text(entry, field, "title", false);
  // A pack with value 50 and no title becomes "50 rubies".
  if (pack.title.empty()) {
    pack.title = std::to_string(pack.value) + " rubies";
  }
  return pack;
}

StoreCatalogue Parse(const json& root) {
  if (!root.is_object()) {
    throw FieldError("expected a JSON object");
  }
  // The order matters: indexing a const object by a missing key is undefined, so contains has to
  // come first.
  if (!root.contains("products") || !root["products"].is_array() || root["products"].empty()) {
    throw FieldError("products: expected a list of packs");
  }
  const json& products = root["products"];
  if (products.size() > MAX_PACKS) {
    throw FieldError("products: more than " + std::to_string(MAX_PACKS) + " packs");
  }
  StoreCatalogue catalogue;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < products.size(); ++i) {
    StoreCatalogue::Pack pack = ParsePack(products[i], i);
    // Insertion reports false for an identifier already seen; a lookup by identifier could not
    // tell two such packs apart.
    if (!ids.insert(pack.id).second) {
      throw FieldError("products[" + std::to_string(i) + "].id: " + TextExcerpt(pack.id) +
                       " is listed twice");
    }
    catalogue.packs.push_back(std::move(pack));
  }
  if (root.contains("subscription")) {
    const json& section = root["subscription"];
    if (!section.is_object()) {
      throw FieldError("subscription: expected an object");
    }
    // Text would throw on a missing key, so an absent one is skipped and the default identifier
    // stays.
    if (section.contains("apple")) {
      catalogue.appleSubscriptionId = Text(section, "subscription", "apple", true);
    }
    if (section.contains("googlePlay")) {
      catalogue.googlePlaySubscriptionId = Text(section, "subscription", "googlePlay", true);
    }
  }
  if (root.contains("local")) {
    const json& section = root["local"];
    if (!section.is_object()) {
      throw FieldError("local: expected an object");
    }
    // The current value is passed as the fallback, so an absent field keeps its default, here 30.
    catalogue.initialiseFrames =
        Whole(section, "local", "initialiseFrames", 0, MAX_FRAMES, catalogue.initialiseFrames);
    catalogue.purchaseFrames =
        Whole(section, "local", "purchaseFrames", 0, MAX_FRAMES, catalogue.purchaseFrames);
    catalogue.cancelFrames =
        Whole(section, "local", "cancelFrames", 0, MAX_FRAMES, catalogue.cancelFrames);
    if (section.contains("declinePayments")) {
      if (!section["declinePayments"].is_boolean()) {
        throw FieldError("local.declinePayments: expected true or false, got " +
                         Excerpt(section["declinePayments"]));
      }
      catalogue.declinePayments = section["declinePayments"].get<bool>();
    }
  }
  return catalogue;
}

std::optional<StoreCatalogue> Read(const std::filesystem::path& file) {
  const auto refuse = [&file](const std::string& problem) {
    Log::Warn(file.string() + ": " + problem + "; the store is not available");
    return std::nullopt;
  };
  const FileText read = ReadFileText(file, MAX_FILE_BYTES);
  if (!read.Ok()) {
    return refuse("cannot read the store catalogue: " + read.problem);
  }
  const JsonDocument document = ParseJsonText(read.text);
  if (!document.Ok()) {
    return refuse(document.problem);
  }
  // Only FieldError is handled, so the parsers have to check a value's type before converting it.
  try {
    return Parse(document.value);
  } catch (const FieldError& error) {
    return refuse(error.what());
  }
}

}  // namespace

const StoreCatalogue* StoreCatalogue::Get() {
  Loaded& loaded = Current();
  if (!loaded.tried) {
    // Set whatever the outcome: a broken file is read and warned about once, and later calls
    // return none without trying again.
    loaded.tried = true;
    loaded.catalogue = Read(ContentFolder() / "store.json");
  }
  return loaded.catalogue ? &*loaded.catalogue : nullptr;
}

const StoreCatalogue* StoreCatalogue::LoadFrom(const std::filesystem::path& file) {
  Loaded& loaded = Current();
  // Also stops a later Get from loading the default file over this result, even when this load
  // failed.
  loaded.tried = true;
  loaded.catalogue = Read(file);
  return loaded.catalogue ? &*loaded.catalogue : nullptr;
}
