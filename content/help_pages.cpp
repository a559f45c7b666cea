// The sample page of the toolkit's help window: a help script and the picture it shows.
#include "content/help_pages.h"

namespace content {

std::string help_sample_script() {
  // Written with Windows line ends, as such pages usually come.
  const char* lines[] = {
      "document.writeln(\"<h2>Getting Started</h2>\");",
      "document.writeln(\"Brellies is played with the mouse alone.<br>\");",
      "document.writeln(\"Move it left and right to steer the paddle:<br>\");",
      "document.writeln(\"<br>\");",
      "document.writeln(\"<img src='images\\\\paddle.bmp'><br>\");",
      "document.writeln(\"Jerk the mouse upwards to throw the ball,<br>\");",
      "document.writeln(\"and break every block to end the level.<br>\");",
  };
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

std::vector<Picture> help_pictures() {
  Canvas c(160, 40);
  c.fill({200, 180, 150});
  c.bevel(10, 22, 129, 33, {70, 120, 200}, 3);
  c.rect(14, 26, 125, 29, {110, 160, 235});
  c.sphere(140, 14, 9, {230, 90, 40});
  return {Picture{"data/Parvelle/js/images/paddle.bmp", Picture::Bmp, c}};
}

}  // namespace content
