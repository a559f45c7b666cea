// A scratch file of the fuzz process: a unique name in a folder of its own, removed at exit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

// Writes the bytes as the file at HOST_PATH; false when it could not be written.
inline bool fuzz_write_file(const std::string& host_path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(host_path.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

class FuzzScratch {
 public:
  // NAME is the file's name inside the process's own temporary folder (its extension is what
  // some readers look at).
  explicit FuzzScratch(const std::string& name) {
    std::string folder = (std::filesystem::temp_directory_path() / "brellies-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data())) {
      folder_ = folder;
      host_ = folder + "/" + name;
      internal_ = platform::from_host_path(host_);
    }
  }
  ~FuzzScratch() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;

  // Writes the bytes as the file; false when it could not be written.
  bool write(const uint8_t* data, size_t size) const { return !host_.empty() && fuzz_write_file(host_, data, size); }
  // The file's name in the system's internal form.
  const std::string& name() const { return internal_; }

  // The process's own folder (host form) with SUBFOLDERS made inside it, in order: a program
  // folder of its own for targets that write the game's files; "/tmp" when none was made.
  std::string folder_with(std::initializer_list<const char*> subfolders) const {
    if (folder_.empty()) return "/tmp";
    for (const char* d : subfolders) platform::make_dir(platform::from_host_path(folder_ + d));
    return folder_;
  }

 private:
  std::string folder_, host_, internal_;
};
