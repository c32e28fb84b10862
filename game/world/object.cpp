#include "game/world/object.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine {

ObjectList::~ObjectList() {
    if (head_)
        clear();
    else
        unlink();
}

void ObjectList::unlink() {
    prev->next = next;
    next->prev = prev;
    prev = next = this;
}

ObjectList::iterator::iterator(ObjectList* node) : node_(node) {
    skip_removed();
}

Object& ObjectList::iterator::operator*() const {
    return *static_cast<Object*>(node_);
}

ObjectList::iterator& ObjectList::iterator::operator++() {
    node_ = node_->next;
    skip_removed();
    return *this;
}

void ObjectList::iterator::skip_removed() {
    while (node_ && !node_->is_head() && static_cast<Object*>(node_)->removed)
        node_ = node_->next;
    if (node_ && node_->is_head()) node_ = nullptr;
}

Object* ObjectList::get_first() {
    auto const first = begin();
    return first == end() ? nullptr : &*first;
}

void ObjectList::add(Object* object) {
    object->unlink();
    object->prev = this;
    object->next = next;
    next->prev = object;
    next = object;
}

void ObjectList::remove(Object* object) {
    object->unlink();
}

void ObjectList::remove_and_delete(Object* object) {
    object->unlink();
    delete object;
}

void ObjectList::clear() {
    while (!next->is_head())
        remove_and_delete(static_cast<Object*>(next));
}

void ObjectList::clean_up() {
    for (ObjectList* node = next; !node->is_head();) {
        ObjectList* const following = node->next;
        if (static_cast<Object*>(node)->removed) remove_and_delete(static_cast<Object*>(node));
        node = following;
    }
}

bool ObjectList::save(std::ostream& out) const {
    for (ObjectList const* node = next; !node->is_head(); node = node->next) {
        auto const& object = *static_cast<Object const*>(node);
        if (object.removed) continue;
        tavrenk::save(out, static_cast<unsigned char>(object.get_type()));
        if (!object.save(out)) return false;
    }
    tavrenk::save(out, static_cast<unsigned char>(255));
    return true;
}

void ObjectList::load(RecordReader& in, int version) {
    clear();
    while (auto object = Object::load(in, version))
        add(std::move(object));
}

Object::Object(RecordReader& in, int) : ObjectList(member_tag{}) {
    in.read_u8();
    x = in.read_f64();
    y = in.read_f64();
    // Tile lookups turn positions into ints, which only finite, sane values survive.
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6)) in.refuse("object position out of range");
}

bool Object::save(std::ostream& out) const {
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    return true;
}

std::array<ObjectClass, num_object_types>& object_classes() {
    static auto classes = campaign_object_classes();
    return classes;
}

std::unique_ptr<Object> Object::load(RecordReader& in, int version) {
    int const type = in.read_u8();
    if (type >= num_object_types) {
        if (type != 255) log_warning("%s: object list ends at the unknown type byte %d.", in.name(), type);
        return nullptr;
    }
    auto const& object_class = object_classes()[type];
    if (!object_class.load)
        in.refuse(format("objects of type %d (%s) cannot be read", type, object_class.name));
    return object_class.load(in, version);
}

std::unique_ptr<Object> Object::create(int type) {
    if (type < 0 || type >= num_object_types || !object_classes()[type].create) return nullptr;
    return object_classes()[type].create();
}

namespace {

// Truncation toward zero, kept inside int for positions far outside any level.
int tile_index(double v) {
    if (!(v > -1e9)) return -1'000'000'000;
    if (!(v < 1e9)) return 1'000'000'000;
    return static_cast<int>(v);
}

} // namespace

bool Object::check_collisions() {
    if (!curr_level) return true;
    double const r = get_radius();
    bool const is_player = this == player;
    for (int row = tile_index(y - r); row <= tile_index(y + r); ++row)
        for (int column = tile_index(x - r); column <= tile_index(x + r); ++column) {
            auto const* tile = curr_level->tile(column, row);
            if (!tile) return true;
            unsigned const flags = tile->get_flags();
            if (is_player && (flags & Level::bump_trigger) == Level::bump_trigger) {
                trigger_hit_flag = true;
                trigger_x = column;
                trigger_y = row;
            }
            if (is_player && ghost_mode) continue;
            if (flags & (is_flying() ? Level::blocks_fliers : Level::blocks_walkers)) return true;
        }
    for (auto& other : curr_level->objects) {
        if (&other == this || !other.is_solid()) continue;
        double const reach = other.get_radius() + r;
        if (std::abs(other.x - x) < reach && std::abs(other.y - y) < reach) return true;
    }
    return false;
}

bool Object::sees_target(double target_x, double target_y) const {
    if (!curr_level) return false;
    int const c0 = tile_index(x), c1 = tile_index(target_x);
    int const r0 = tile_index(y), r1 = tile_index(target_y);
    auto const opaque = [](Level::Tile const* tile) { return !tile || (tile->get_flags() & Level::opaque); };
    if (c0 != c1) {
        int const d = c1 > c0 ? 1 : -1;
        double const s = d * (target_y - y) / (target_x - x);
        double yy = y + std::abs((d > 0 ? c0 + 1 : c0) - x) * s;
        for (int c = c0 + d;; c += d) {
            if (opaque(curr_level->tile(c, tile_index(yy)))) return false;
            if (c == c1) break;
            yy += s;
        }
    }
    if (r0 == r1) return true;
    int const d = r1 > r0 ? 1 : -1;
    double const s = d * (target_x - x) / (target_y - y);
    double xx = x + std::abs((d > 0 ? r0 + 1 : r0) - y) * s;
    for (int r = r0 + d;; r += d) {
        if (opaque(curr_level->tile(tile_index(xx), r))) return false;
        if (r == r1) return true;
        xx += s;
    }
}

bool Object::place_at(double new_x, double new_y) {
    x = new_x;
    y = new_y;
    if (check_collisions()) return false;
    relocate();
    return true;
}

namespace {

constexpr int random_place_tries = 10'000;

bool seen_by_player(Object const& object) {
    return player && object.sees_target(player->x, player->y);
}

} // namespace

// Random tries first, as many levels are mostly open; a level with no free hidden place would
// never end them, so after a bound the tiles are scanned, then sight is given up, then the object
// stays where it was.
void Object::place_random() {
    double const old_x = x, old_y = y;
    int const width = curr_level ? curr_level->width() : 0;
    int const height = curr_level ? curr_level->height() : 0;
    if (width > 0 && height > 0) {
        for (int tries = 0; tries < random_place_tries; ++tries) {
            x = rand(100001) % width + 0.5;
            y = rand(100001) % height + 0.5;
            if (check_collisions()) continue;
            relocate();
            if (!seen_by_player(*this)) return;
        }
        log_warning(
            "No free place out of sight in %d random tries for an object of type %d; scanning the level.",
            random_place_tries, get_type());
        for (bool const hidden : {true, false}) {
            if (!hidden)
                log_warning("No free tile out of sight for an object of type %d; taking one in sight.",
                            get_type());
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column) {
                    x = column + 0.5;
                    y = row + 0.5;
                    if (check_collisions() || (hidden && seen_by_player(*this))) continue;
                    relocate();
                    return;
                }
        }
    }
    log_warning("No free place for an object of type %d; it stays at (%s, %s).", get_type(), old_x, old_y);
    x = old_x;
    y = old_y;
}

} // namespace tavrenk::korvanthine
