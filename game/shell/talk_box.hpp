#pragma once

namespace tavrenk::korvanthine {

// The border that frames the whole logical screen behind message boxes and questions; the second
// campaign draws it with its own pictures.
void draw_talk_box(bool second_campaign);

} // namespace tavrenk::korvanthine
