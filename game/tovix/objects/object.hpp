#pragma once

#include "game/common/intrusive_list.hpp"
#include "game/tovix/type_codes.hpp"
#include "game/tovix/world/levels.hpp"

#include <array>
#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine::tovix {

class TovixObject;

// A level's objects, which it owns.
class ObjectList : public IntrusiveList<TovixObject> {
public:
    ObjectList() = default;

    // Writes every object that is not removed, front first, as its type byte and record, then the
    // byte 255. False when a record or the stream fails; a failed record ends the list unfinished.
    bool save(std::ostream& out) const;
    // Replaces the objects by a list read from the stream, each inserted at the front, so that the
    // order of the list written is reversed. False, changing nothing, for a damaged list.
    bool load(std::istream& in);

protected:
    explicit ObjectList(member_tag tag) : IntrusiveList(tag) {}
};

// One list per level; set_player_level points curr_objects at the player's.
extern std::array<ObjectList, num_levels> objects;

// Everything in a level that is not the map: the player, monsters, characters, items, corpses,
// missiles, explosions. Positions are in tile units. A removed object takes no part in updates,
// collisions, drawing or saving, and the world update deletes it.
class TovixObject : private ObjectList {
public:
    TovixObject() : ObjectList(member_tag{}) {}
    // Reads the base record (a format byte, x, y); damaged data throws tavrenk::data_error.
    explicit TovixObject(std::istream& in);

    // Called once the object stands on a free place.
    virtual void relocate() {}
    // Half the side of the collision square.
    virtual double get_radius() const { return 0.45; }
    // Half the sprite's extent.
    virtual double get_draw_size() const { return get_radius(); }
    // A picture number of the campaign's picture mapping, -1 for none.
    virtual int get_picture() const { return -1; }
    // A bitmap number, -1 for none.
    virtual int get_korvanthine_picture() const;
    virtual void pre_update() {}
    virtual void update() {}
    virtual void post_update() {}
    virtual bool is_solid() const { return false; }
    virtual void take_damage(int) {}
    // Height at which the sprite is drawn.
    virtual double get_z() const { return 0.5; }
    virtual bool is_flying() const { return false; }
    virtual void interact() {}
    // Writes the record that follows the type byte; derived classes write the base record first.
    virtual bool save(std::ostream& out) const;
    // The type byte before the record; the player has -1.
    virtual int get_type() const = 0;
    virtual bool is_half_shade() const { return false; }

    // A fresh object of a code whose class makes default objects, not linked; null for the others.
    static std::unique_ptr<TovixObject> create(int type);
    // Reads a type byte and the record of that type. Null for a byte that is no type code (255 ends
    // a list) and at the end of the data; damaged records throw tavrenk::data_error.
    static std::unique_ptr<TovixObject> load(std::istream& in);

    // Moves the object there; false, staying there, when it collides; otherwise relocates it.
    bool place_at(double new_x, double new_y);
    // Puts the object on a random free cell of the current map that the player cannot see; see
    // the definition for what it does when the random tries find none.
    void place_random();
    // Whether the object's square overlaps a cell that stops it or a solid object. The player
    // also records the tunnel and contact-trigger cells it covers.
    bool check_collisions();
    // Whether no cell that blocks sight lies on the line to the point.
    bool sees_target(double target_x, double target_y) const;
    bool sees_player() const;

    double x = 0;
    double y = 0;
    bool removed = false;

private:
    friend class IntrusiveList<TovixObject>;
};

// The second campaign's player, null while there is none.
extern TovixObject* player;

// max(|dx|, |dy|) + min(|dx|, |dy|) / 2, in tiles.
double get_distance(double dx, double dy);

inline constexpr int num_object_types = type::count;

// What the factories know of one type code.
struct ObjectClass {
    char const* name;
    // Reads the record that follows the type byte; null while the class is not available.
    std::unique_ptr<TovixObject> (*load)(std::istream& in);
    // A fresh object; null for codes that make none.
    std::unique_ptr<TovixObject> (*create)();
};
extern std::array<ObjectClass, num_object_types> const object_classes;

} // namespace tavrenk::korvanthine::tovix
