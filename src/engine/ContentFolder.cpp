/*
 * Holds the one content folder path the whole process shares, checks a folder for its required
 * parts and lists where to look for one.
 */
#include "engine/ContentFolder.h"

#include <system_error>

namespace {

std::filesystem::path& Chosen() {
  static std::filesystem::path folder = ORB_CONTENT_DIR;
  return folder;
}

}  // namespace

// A reference kept by the caller shows the new path after SetContentFolder.
const std::filesystem::path& ContentFolder() {
  return Chosen();
}

void SetContentFolder(std::filesystem::path folder) {
  Chosen() = std::move(folder);
}

std::vector<std::string> MissingContent(const std::filesystem::path& folder) {
  std::error_code ec;
  // Passing an error code keeps the checks from throwing: a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::is_directory(folder, ec)) {
    return {folder.string()};
  }
  std::vector<std::string> missing;
  if (!std::filesystem::is_regular_file(folder / "settings.json", ec)) {
    missing.push_back((folder / "settings.json").string());
  }
  for (const char* part : {"levels", "paths"}) {
    if (!std::filesystem::is_directory(folder / part, ec)) {
      missing.push_back((folder / part).string() + "/");
    }
  }
  return missing;
}

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> candidates;
  if (!executable.empty()) {
    // /usr/bin/game gives /usr/share/orbchain; the `..` is resolved in the text alone, without
    // following links.
    candidates.push_back(
        (executable.parent_path() / ".." / "share" / "orbchain").lexically_normal());
  }
#ifdef ORB_DEVELOPER_CONTENT
  // A build that is run from its build tree finds the sources' content.
  candidates.push_back(ORB_CONTENT_DIR);
#endif
  return candidates;
}
