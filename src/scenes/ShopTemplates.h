/*
 * Declares the single registration function, which receives the registry by reference.
 */
#pragma once

#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"

void RegisterShopTemplates(TemplateRegistry& templates);
