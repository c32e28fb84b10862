#include "game/tovix/objects/object.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/shell/graphics.hpp"
#include "game/tovix/objects/record.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <istream>
#include <ostream>

namespace tavrenk::korvanthine::tovix {

std::array<ObjectList, num_levels> objects;
ObjectList* curr_objects = nullptr;
TovixObject* player = nullptr;

ObjectList::~ObjectList() {
    clear();
}

void ObjectList::unlink() {
    prev->next = next;
    next->prev = prev;
    prev = next = this;
}

ObjectList::iterator::iterator(ObjectList* node) : node_(node) {
    skip_removed();
}

TovixObject& ObjectList::iterator::operator*() const {
    return *node_->get_object();
}

ObjectList::iterator& ObjectList::iterator::operator++() {
    node_ = node_->next;
    skip_removed();
    return *this;
}

void ObjectList::iterator::skip_removed() {
    while (node_ && node_->get_object() && node_->get_object()->removed)
        node_ = node_->next;
    if (node_ && !node_->get_object()) node_ = nullptr;
}

void ObjectList::add(TovixObject* object) {
    ObjectList* const node = object;
    node->unlink();
    node->prev = this;
    node->next = next;
    next->prev = node;
    next = node;
}

void ObjectList::remove(TovixObject* object) {
    static_cast<ObjectList*>(object)->unlink();
}

void ObjectList::clear() {
    while (TovixObject* const first = next->get_object())
        delete first;
}

void ObjectList::clean_up() {
    for (ObjectList* node = next; TovixObject* const object = node->get_object();) {
        node = node->next;
        if (object->removed) delete object;
    }
}

TovixObject* ObjectList::get_first() {
    auto const first = begin();
    return first == end() ? nullptr : &*first;
}

TovixObject::TovixObject(std::istream& in) {
    read_u8(in);
    x = read_position(in);
    y = read_position(in);
}

TovixObject::~TovixObject() {
    unlink();
}

int TovixObject::get_korvanthine_picture() const {
    int const picture = get_picture();
    if (picture < 0 || picture >= graphics::num_tovix_pictures) return -1;
    return graphics::tovix_mapping[picture];
}

bool TovixObject::save(std::ostream& out) const {
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    return true;
}

std::unique_ptr<TovixObject> TovixObject::create(int type) {
    if (type < 0 || type >= num_object_types || !object_classes[type].create) return nullptr;
    return object_classes[type].create();
}

std::unique_ptr<TovixObject> TovixObject::load(std::istream& in) {
    int const type = in.get();
    if (type == std::istream::traits_type::eof()) return nullptr;
    if (type >= num_object_types) {
        if (type != 255)
            log_warning("An object list of a saved game ends at the unknown type byte %d.", type);
        return nullptr;
    }
    ObjectClass const& object_class = object_classes[type];
    if (!object_class.load)
        refuse_record(format("objects of type %d (%s) cannot be read", type, object_class.name));
    return object_class.load(in);
}

namespace {

// Truncation toward zero, kept inside int for positions far outside any map.
int cell(double v) {
    if (!(v > -1e9)) return -1'000'000'000;
    if (!(v < 1e9)) return 1'000'000'000;
    return static_cast<int>(v);
}

unsigned effect_at(int x, int y) {
    return curr_map ? curr_map->get_effect(x, y) : 0;
}

} // namespace

bool TovixObject::check_collisions() {
    if (!curr_map) return true;
    double const r = get_radius();
    bool const is_player = this == player;
    unsigned const stops = is_flying() ? blocks_fliers : blocks_walkers;
    for (int j = cell(y - r); j <= cell(y + r); ++j)
        for (int i = cell(x - r); i <= cell(x + r); ++i) {
            unsigned const e = curr_map->get_effect(i, j);
            if (is_player && (e & tunnel_effect)) {
                tunnel_hit_flag = true;
                tunnel_x = i;
                tunnel_y = j;
            }
            if (is_player && (e & trigger_effect) && (e & blocks_walkers)) {
                int const trigger = find_trigger(i, j);
                if (trigger >= 0 && (level_info[player_level].triggers[trigger].flags & fires_on_contact)) {
                    trigger_hit_flag = true;
                    trigger_x = i;
                    trigger_y = j;
                }
            }
            if (e & stops) return true;
        }
    if (!curr_objects) return false;
    for (TovixObject& other : *curr_objects) {
        if (&other == this || !other.is_solid()) continue;
        double const reach = r + other.get_radius();
        if (std::abs(x - other.x) < reach && std::abs(y - other.y) < reach) return true;
    }
    return false;
}

// Each grid line the line to the target crosses is tested at the crossing: first the columns,
// then the rows.
bool TovixObject::sees_target(double target_x, double target_y) const {
    auto const opaque = [](int i, int j) { return (effect_at(i, j) & blocks_sight) != 0; };
    int const c0 = cell(x), c1 = cell(target_x);
    if (c0 != c1) {
        int const d = c1 > c0 ? 1 : -1;
        double const slope = d * (target_y - y) / (target_x - x);
        double crossing = y + std::abs((d > 0 ? c0 + 1 : c0) - x) * slope;
        for (int k = c0 + d;; k += d) {
            if (opaque(k, cell(crossing))) return false;
            if (k == c1) break;
            crossing += slope;
        }
    }
    int const r0 = cell(y), r1 = cell(target_y);
    if (r0 == r1) return true;
    int const d = r1 > r0 ? 1 : -1;
    double const slope = d * (target_x - x) / (target_y - y);
    double crossing = x + std::abs((d > 0 ? r0 + 1 : r0) - y) * slope;
    for (int k = r0 + d;; k += d) {
        if (opaque(cell(crossing), k)) return false;
        if (k == r1) return true;
        crossing += slope;
    }
}

bool TovixObject::sees_player() const {
    return player && sees_target(player->x, player->y);
}

bool TovixObject::place_at(double new_x, double new_y) {
    x = new_x;
    y = new_y;
    if (check_collisions()) return false;
    relocate();
    return true;
}

namespace {
constexpr int random_place_tries = 10'000;
} // namespace

// The random tries are those of every placement; a map whose free cells the player all sees would
// never end them, so after a bound the cells are scanned, then sight is given up, then the object
// is left out of play.
void TovixObject::place_random() {
    int const width = curr_map ? curr_map->width : 0;
    int const height = curr_map ? curr_map->height : 0;
    if (width > 0 && height > 0) {
        for (int tries = 0; tries < random_place_tries; ++tries) {
            x = rand(100001) % width + 0.5;
            y = rand(100001) % height + 0.5;
            if (check_collisions()) continue;
            relocate();
            if (!sees_player()) return;
        }
        log_warning(
            "No free cell out of sight in %d random tries for an object of type %d; scanning the map.",
            random_place_tries, get_type());
        for (bool const hidden : {true, false}) {
            if (!hidden)
                log_warning("No free cell out of sight for an object of type %d; taking one in sight.",
                            get_type());
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i) {
                    x = i + 0.5;
                    y = j + 0.5;
                    if (check_collisions() || (hidden && sees_player())) continue;
                    relocate();
                    return;
                }
        }
    }
    log_warning("No free cell for an object of type %d; it is left out of play.", get_type());
    removed = true;
}

double get_distance(double dx, double dy) {
    return korvanthine::get_distance(dx, dy);
}

} // namespace tavrenk::korvanthine::tovix
