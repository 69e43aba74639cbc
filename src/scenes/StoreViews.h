#pragma once

#include "engine/World.h"

// The local store's confirmation sheet (LocalStore::SHEET_TEMPLATE), drawn in the game's look.
void RegisterStoreViews(TemplateRegistry& templates);
