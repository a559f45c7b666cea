// Fuzz target: host names (UTF-8 bytes, valid or not) turned into the system's Windows-1252
// names and back: one byte per character at most, and a name once turned stays the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/internal.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view host(reinterpret_cast<const char*>(data), size);
  const std::string name = platform::detail::utf8_to_cp1252(host);
  if (name.size() > host.size()) __builtin_trap();
  const std::string utf8 = platform::detail::cp1252_to_utf8(name);
  if (platform::detail::utf8_to_cp1252(utf8) != name) __builtin_trap();
  // A whole path through the layer's boundary and back to the disk's spelling.
  (void)platform::to_host_path(platform::from_host_path(host));
  return 0;
}
