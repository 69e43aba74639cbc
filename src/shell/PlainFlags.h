#pragma once

// Three flags of the purchase, advertising and second-chance flows. They bypass CPlayerPrefs
// and sit in the store as plain integers (0 when absent), under their historical key names.
class PlainFlags {
 public:
  static constexpr int NOADS_ON = 5;            // "Noads_active": advertising is switched off
  static constexpr int FROM_SECOND_CHANCE = 3;  // "buyrubi"/"advidieo": asked by second chance

  static int GetNoadsActive();  // "Noads_active"
  static void SetNoadsActive(int value);
  static int GetBuyrubi();  // "buyrubi": the shop was opened from the second-chance dialog
  static void SetBuyrubi(int value);
  static int GetAdvidieo();  // "advidieo": the running rewarded video serves second chance
  static void SetAdvidieo(int value);
};
