#pragma once

#include <string>

// The file of the installed font that fontconfig matches best to `pattern`, written in
// fontconfig's name syntax ("DejaVu Sans:bold"). Fontconfig answers with the nearest face
// when the named one is missing, so this is empty only when no usable font is installed.
std::string FindFontFile(const std::string& pattern);
