#pragma once
// Monster species of the second campaign on an open drawn map, with the sounds they ask for noted.

#include "game/tovix/creatures/casters.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/sounds.hpp"
#include "support/draws.hpp"
#include "tovix/player_fixture.hpp"

#include <string>
#include <vector>

namespace tovix_test {

// Sound numbers by their clips.
inline constexpr int clack = 0, glassexp = 2, dungeon = 4, dying_6 = 8, bangsht = 9, wind1 = 10,
                     lightnin = 11, krasch = 12, swingmis = 13, swordswn = 14, madgigl = 18, laugh1 = 19;

struct Heard {
    int sound;
    bool positional;
    bool operator==(Heard const&) const = default;
};

class species_world : public player_world {
protected:
    species_world() {
        heard().clear();
        on_sound_request = [](int sound, bool positional) { heard().push_back({sound, positional}); };
        use_map(std::vector<std::string>(20, std::string(30, '.')));
    }
    ~species_world() override { on_sound_request = nullptr; }

    static std::vector<Heard>& heard() {
        static std::vector<Heard> sounds;
        return sounds;
    }

    // A monster of the type code made by the factory and put on the map; its hit points are set.
    template <class T = SpeciesMonster> T& spawn(int type, double x, double y) {
        auto made = TovixObject::create(type);
        auto* monster = dynamic_cast<T*>(made.get());
        if (!monster) {
            ADD_FAILURE() << "type " << type << " makes no such monster";
            throw std::logic_error("no monster");
        }
        curr_objects->add(made.release());
        EXPECT_TRUE(monster->place_at(x, y)) << type;
        return *monster;
    }

    // Updates the monster until done() holds: the number of updates, -1 past the limit.
    template <class Done> static int updates_until(SpeciesMonster& monster, Done done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            monster.update();
            if (done()) return n;
        }
        return -1;
    }

    static int count_of_type(int type) {
        int n = 0;
        for (TovixObject const& object : *curr_objects)
            n += !object.removed && object.get_type() == type;
        return n;
    }
};

} // namespace tovix_test
