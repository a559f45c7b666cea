// A temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.h"

class TempDir {
 public:
  // A folder that cannot be made ends the test at once (the exception fails it): with no folder,
  // the paths below it would be relative ones, in the folder the test program runs in.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brellies-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder from " + pattern + ": " + std::strerror(errno));
    std::error_code ec;
    path_ = std::filesystem::canonical(pattern, ec);  // as getcwd and listings report it
    if (ec) path_ = pattern;
  }
  ~TempDir() {
    if (path_.empty()) return;
    // Folders a test made read-only must not keep their contents. A link is never followed: a
    // folder outside that it leads to (the build's fonts, say) keeps its mode.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->symlink_status(ec).type() == std::filesystem::file_type::directory)
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::string host() const { return path_.string(); }
  // The folder in the system's internal form, with a trailing "\".
  std::string internal() const { return platform::from_host_path(path_.string()) + "\\"; }
  // Writes a file below the folder (making its folders); returns its host path.
  std::filesystem::path write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::path p = path_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }

 private:
  std::filesystem::path path_;
};
