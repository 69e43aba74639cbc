/*
 * Passes each flag straight to PrefStore as an integer. A getter and its setter must keep the same
 * key text, or a value written would never be read back.
 */
#include "shell/PlainFlags.h"

#include "engine/PrefStore.h"

int PlainFlags::GetNoadsActive() {
  return PrefStore::Instance().GetInt("Noads_active");
}
void PlainFlags::SetNoadsActive(int value) {
  PrefStore::Instance().SetInt("Noads_active", value);
}
int PlainFlags::GetBuyrubi() {
  return PrefStore::Instance().GetInt("buyrubi");
}
void PlainFlags::SetBuyrubi(int value) {
  PrefStore::Instance().SetInt("buyrubi", value);
}
int PlainFlags::GetAdvidieo() {
  return PrefStore::Instance().GetInt("advidieo");
}
void PlainFlags::SetAdvidieo(int value) {
  PrefStore::Instance().SetInt("advidieo", value);
}
