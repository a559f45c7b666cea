// The toolkit's 200 built-in images, drawn in one style; see toolkit_images.md.
#pragma once

#include <vector>

#include "content/lib/sheet.h"

namespace content {

// Images 1 to 200 in sheet order (element 0 is image 1).
std::vector<SheetImage> toolkit_images();

}  // namespace content
