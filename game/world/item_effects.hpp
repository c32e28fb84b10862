#pragma once

// The effects themselves are Inventory::use_item (game/items/inventory.hpp).

namespace tavrenk::korvanthine::detail {

// The text an item shows when it is read; null for the items that are not read.
char const* reading_text(int kind);

} // namespace tavrenk::korvanthine::detail
