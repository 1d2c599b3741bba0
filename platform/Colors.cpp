#include "Colors.h"

#include <array>
#include <cstddef>

TColor ClassicSysColor(int index) {
    static constexpr std::array<TColor, SystemColorCount> table = {
        0xC8C8C8, // scroll bar
        0x808000, // desktop
        0x800000, // active caption
        0x808080, // inactive caption
        0xC0C0C0, // menu
        0xFFFFFF, // window
        0x000000, // window frame
        0x000000, // menu text
        0x000000, // window text
        0xFFFFFF, // caption text
        0xC0C0C0, // active border
        0xC0C0C0, // inactive border
        0x808080, // application work space
        0x800000, // highlight
        0xFFFFFF, // highlight text
        0xC0C0C0, // button face
        0x808080, // button shadow
        0x808080, // grey text
        0x000000, // button text
        0xC0C0C0, // inactive caption text
        0xFFFFFF, // button highlight
        0x000000, // 3D dark shadow
        0xC0C0C0, // 3D light
        0x000000, // info text
        0xE1FFFF, // info background
        0xB5B5B5, // (unused)
        0xFF0000, // hot-tracked item
        0xF0CAA6, // gradient of the active caption
        0xC0C0C0, // gradient of the inactive caption
        0x800000, // menu highlight
        0xC0C0C0, // menu bar
    };
    if (index < 0 || index >= SystemColorCount)
        return clBlack;
    return table[static_cast<std::size_t>(index)];
}
