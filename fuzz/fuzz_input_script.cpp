// Fuzz target: the input-script parser on arbitrary text; what it accepts, written back
// in the recording format, parses to the same script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::InputScript script;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!platform::parse_script(text, script, &error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
  }
  std::string written;
  for (int answer : script.answers) written += "answer " + std::to_string(answer) + "\n";
  for (const platform::ScriptEvent& e : script.events)
    written += "frame " + std::to_string(e.frame) + "\n" + platform::event_to_script_line(e.event) + "\n";
  platform::InputScript back;
  if (!platform::parse_script(written, back, &error)) __builtin_trap();
  if (back.answers != script.answers || back.events.size() != script.events.size()) __builtin_trap();
  for (size_t i = 0; i < back.events.size(); ++i)
    if (back.events[i].frame != script.events[i].frame ||
        platform::event_to_script_line(back.events[i].event) !=
            platform::event_to_script_line(script.events[i].event))
      __builtin_trap();
  return 0;
}
