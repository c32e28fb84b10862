#pragma once

#include "game/common/intrusive_list.hpp"
#include "game/world/type_codes.hpp"

#include <array>
#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine {

class Object;
class RecordReader;

// The list of a level's objects, which it owns.
class ObjectList : public IntrusiveList<Object> {
public:
    ObjectList() = default;

    // Every object that is not removed as its type byte and record, then the byte 255; false,
    // without the end byte, as soon as an object fails to save.
    bool save(std::ostream& out) const;
    // Replaces the members by the stored list. Objects are linked at the front as they come, so
    // the list runs in the reverse of the stored order.
    void load(RecordReader& in, int version);

protected:
    explicit ObjectList(member_tag tag) : IntrusiveList(tag) {}
};

// Everything in a level that is not a tile. Position in tile units; removed objects stay linked
// until the level's next deletion pass, and every walk, query and save skips them.
class Object : public ObjectList {
public:
    Object() : ObjectList(member_tag{}) {}
    // Reads the object header (a version byte, x, y) of a stored record.
    Object(RecordReader& in, int version);

    virtual void relocate() {}
    virtual double get_radius() const { return 0.45; }
    virtual double get_draw_size() const { return get_radius(); }
    // A bitmap number, -1 for none.
    virtual int get_picture() const { return -1; }
    virtual void pre_update() {}
    virtual void update() {}
    virtual void post_update() {}
    virtual bool is_solid() const { return false; }
    virtual void take_damage(int, int) {}
    // Depth of the sprite's centre below the ceiling.
    virtual double get_z() const { return 0.5; }
    virtual bool is_flying() const { return false; }
    virtual void interact() {}
    // Writes the record after the type byte; derived classes write this header first.
    virtual bool save(std::ostream& out) const;
    virtual int get_type() const = 0;
    virtual bool is_half_shade() const { return false; }
    virtual bool get_sprite_flag() const { return true; }
    virtual void on_enter_level() {}

    // Reads one type byte and the record of that type. Null for a byte outside the type codes,
    // which is also what the end of the data gives; a code whose class is not available is refused.
    static std::unique_ptr<Object> load(RecordReader& in, int version);
    // A new default object of a type code; null for the codes that have none.
    static std::unique_ptr<Object> create(int type);

    // Whether the object, where it stands, overlaps the level's edge, a tile that stops it or a
    // solid object. The player also records a bump trigger it touches.
    bool check_collisions();
    // Whether the line from the object's centre to the point crosses no opaque tile.
    bool sees_target(double target_x, double target_y) const;
    // The same towards the player; false while there is none.
    bool sees_player() const;
    // Moves the object there; false, staying there, when it collides; otherwise relocates it.
    bool place_at(double new_x, double new_y);
    // Puts the object on a free tile of the current level that the player cannot see; see the
    // definition for when it settles for less.
    void place_random();

    double x = 0;
    double y = 0;
    bool removed = false;
};

inline constexpr int num_object_types = type::count;

// What the factory knows of one type code.
struct ObjectClass {
    char const* name;
    // Reads the record that follows the type byte; null while the class is not available.
    std::unique_ptr<Object> (*load)(RecordReader& in, int version);
    // A fresh object of the type; null for types that have no default object.
    std::unique_ptr<Object> (*create)();
};

// The factory's table by type code, filled from the campaign's classes on first use.
std::array<ObjectClass, num_object_types>& object_classes();

} // namespace tavrenk::korvanthine
