// Windows virtual-key numbers, as key events and the latched key tables carry them.
#pragma once

constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13;
constexpr int VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_PAUSE = 19;  // VK_MENU: Alt
constexpr int VK_ESCAPE = 27, VK_SPACE = 32, VK_PGUP = 33, VK_PGDN = 34;
constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
constexpr int VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93, VK_SLEEP = 95;  // the Windows keys, 94 unused
constexpr int VK_SUBTRACT = 109;
constexpr int VK_F1 = 112, VK_F2 = 113, VK_F4 = 115, VK_F6 = 117, VK_F10 = 121;
