#pragma once
// The casters of their own kind, each with its own class; the monks share casters.cpp's row.

#include "game/creatures/casters.hpp"
#include "game/world/type_codes.hpp"

#include <memory>

namespace tavrenk::korvanthine {

// Sleeps as a statue until the story wakes it; its death moves the story on.
class Seraph : public Caster {
public:
    static constexpr int type_code = type::seraph;
    Seraph();
    Seraph(RecordReader& in, int version);

    int get_picture() const override;
    // Wakes a dormant seraph; does nothing to one that is awake.
    void activate();

protected:
    void do_update() override;
    void do_take_damage(int amount, int kind) override;

private:
    void update_hunt();
};

// Casts lightning or summons creatures; only its own kind of hit, in the second half of a cast,
// wounds it.
class SupremeCreator : public Caster {
public:
    static constexpr int type_code = type::supreme_creator;
    SupremeCreator();
    SupremeCreator(RecordReader& in, int version);

    int get_picture() const override;
    // A spawner on the first free square on the line to the player; nothing when there is none.
    void create_monster();
    // Draws the type code of the creature to summon.
    static int select_monster_type();

protected:
    void do_update() override;
    void do_take_damage(int amount, int kind) override;
};

// The factory's rows of the casters whose classes stay in special_casters.cpp: a fresh one, and one
// read from its record.
std::unique_ptr<Object> make_air_elemental();
std::unique_ptr<Object> read_air_elemental(RecordReader& in, int version);
std::unique_ptr<Object> make_fire_elemental();
std::unique_ptr<Object> read_fire_elemental(RecordReader& in, int version);
std::unique_ptr<Object> make_gnome();
std::unique_ptr<Object> read_gnome(RecordReader& in, int version);
std::unique_ptr<Object> make_blast_spore();
std::unique_ptr<Object> read_blast_spore(RecordReader& in, int version);
std::unique_ptr<Object> make_wood_sprite();
std::unique_ptr<Object> read_wood_sprite(RecordReader& in, int version);
std::unique_ptr<Object> make_ice_sprite();
std::unique_ptr<Object> read_ice_sprite(RecordReader& in, int version);

} // namespace tavrenk::korvanthine
