#pragma once

#include <string>

// Opens a web address in the desktop's browser (xdg-open on Linux, started directly, never
// through a shell). False with a message when it could not be started.
bool OpenWebLink(const std::string& url, std::string& error);
