/*
 * Looks up products and store identifiers, and turns failure reasons into fixed text.
 */
#include "shell/Store.h"

// The reference points into this definition, so it must not outlive it.
const std::string& ProductDefinition::StoreSpecificId(const std::string& store) const {
  const auto found = storeSpecificIds.find(store);
  return found == storeSpecificIds.end() ? id : found->second;
}

// Compares the game's own identifier, not the store-specific one. The result points into the list
// that Products returns and lasts only as long as that list is unchanged.
const Product* StoreController::WithID(const std::string& id) const {
  for (const Product& product : Products()) {
    if (product.definition.id == id) {
      return &product;
    }
  }
  return nullptr;
}

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  // Reached only by a value outside the enum; leaving out a default label lets a compiler warn
  // when a new reason has no case.
  return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    // Shares the final return with values outside the enum.
    case PurchaseFailureReason::Unknown:
      break;
  }
  return "Unknown";
}
