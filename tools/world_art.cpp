// The world's pictures: figures (creatures, persons, corpses), textures and
// decorations, items, missiles, explosions and objects. Each is a simple
// parametric model, so families stay consistent from frame to frame.
#include "tools/world_art/world_art.hpp"

namespace tools {

std::span<picture_routine const> world_routines() {
    using E = picture_entry const&;
    using F = font const&;
    using namespace world_art;
    static constexpr picture_routine table[] = {
        {"figure", [](E e, F) { return figure(e); }},       {"texture", [](E e, F) { return texture(e); }},
        {"item", [](E e, F) { return item(e); }},           {"missile", [](E e, F) { return missile(e); }},
        {"explosion", [](E e, F) { return explosion(e); }}, {"object", [](E e, F) { return object(e); }},
    };
    return table;
}

} // namespace tools