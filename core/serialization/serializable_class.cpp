/*
 * Maps C++ types to class ids and class ids or object codes to the functions that build objects.
 * Global records link themselves into a list while they are constructed; the service later copies
 * that list into two maps, so a record constructed after that point is not found. Writing goes
 * from an object's dynamic type to its id, and reading goes from an id or code to a loader, which
 * constructs the object and registers it with the deserializer.
 */
#include "core/serialization/serializable_class.hpp"

#include "core/auto_init.hpp"
#include "core/exception.hpp"
#include "core/serialization/serializer.hpp"

#include <boost/core/demangle.hpp>

#include <array>
#include <climits>
#include <cstring>
#include <map>
#include <typeinfo>
#include <utility>

namespace tavrenk {
namespace {

// Constant-initialised, so records and loaders defined as globals in any module find them ready.
constinit base_serializable_class const* serializable_classes = nullptr;
constinit std::array<object_loader_fn, object_loader::code_count> object_loaders{};

// Compares the characters of the names, so two type_info objects for one class at different
// addresses still make one key.
struct type_name_less {
    bool operator()(boost::typeindex::stl_type_index a, boost::typeindex::stl_type_index b) const {
        return std::strcmp(a.raw_name(), b.raw_name()) < 0;
    }
};

// Walks the records from the newest, so the oldest record of a type or class id is the one kept.
struct registry_t {
    // Later assignments overwrite earlier ones, and each map settles its duplicates alone. If one
    // type is registered first as "a" and then as "b", it is written as "a", yet both ids still
    // load.
    registry_t() {
        for (auto const* record = serializable_classes; record; record = record->next) {
            class_ids_by_type[record->type] = record->class_id;
            loaders_by_class_id[record->class_id] = record->loader;
        }
    }

    std::map<boost::typeindex::stl_type_index, std::string, type_name_less> class_ids_by_type;
    std::map<std::string, object_loader_fn> loaders_by_class_id;
};

// Code 0 is followed by a class id string and then by the object's own data.
gc_ptr<serializable> load_by_value(deserializer& d) {
    return load_object_by_value(d);
}

// Registered before the "serializer" service is linked into the start-up list.
object_loader const by_value_loader(0, load_by_value);
object_loader const static_object_loader(7, load_static_object);

auto_init_ptr<registry_t> serializer_service("serializer", 2);

registry_t const& registry() {
    auto const* const r = serializer_service.get();
    if (!r) BOOST_THROW_EXCEPTION(error("The class registry is used while the serializer is not running"));
    return *r;
}

} // namespace

// Referenced by the linker only, so that the service is registered in every program.
extern "C" char const tavrenk_serializer_anchor = 0;

// Pushes the record onto the head of the list. Nothing takes it off again, and the id is kept as a
// bare pointer, so both must outlive the walk in registry_t.
base_serializable_class::base_serializable_class(char const* class_id, boost::typeindex::stl_type_index type,
                                                 object_loader_fn loader)
    : class_id(class_id), type(type), loader(loader), next(std::exchange(serializable_classes, this)) {}

// A second loader for the same code replaces the first, unlike class records, where the oldest
// wins.
object_loader::object_loader(int code, object_loader_fn loader) {
    if (code < 0 || code >= code_count)
        BOOST_THROW_EXCEPTION(error("Object loader code %s is outside 0 to %s", code, code_count - 1));
    object_loaders[static_cast<std::size_t>(code)] = loader;
}

// Runs before the derived constructor reads any member, so a child that refers back to this object
// already finds it in its slot. If that constructor then throws, the base destructor nulls the
// slot.
serializable::serializable(deserializer& d) {
    d.register_object(gc_ptr<serializable>(this));
}

void serializable::serialize(serializer&) const {}

void serializable::post_load(deserializer&) {}

// Looks up the exact dynamic type: a derived class without a record of its own fails even if its
// base has one. The object must not be null.
qstring get_class_id(serializable const* object) {
    auto const& type = typeid(*object);
    auto const* id = detail::find_class_id(boost::typeindex::stl_type_index(type));
    if (!id)
        BOOST_THROW_EXCEPTION(serialization_error("Attempt to serialize non-serializable object, class '" +
                                                  boost::core::demangle(type.name()) + "'"));
    return *id;
}

void write_class_id(serializer& s, serializable const* object) {
    s << get_class_id(object);
}

gc_ptr<serializable> load_object(deserializer& d) {
    auto const code = d.decoder().read_int();
    // Checked before the cast, which could otherwise turn 4294967296 into 0 and pick the by-value
    // loader.
    if (code < INT_MIN || code > INT_MAX) d.decoder().fail("Signed integer out of range for type");
    auto const loader = detail::find_object_loader(static_cast<int>(code));
    if (!loader) d.decoder().fail("Invalid object code");
    return loader(d);
}

gc_ptr<serializable> load_object_by_value(deserializer& d) {
    return load_object_by_value(d, d.decoder().read_string());
}

gc_ptr<serializable> load_object_by_value(deserializer& d, qstring const& class_id) {
    auto const loader = detail::find_class_loader(class_id.str());
    if (!loader) {
        log(log_level::err, "Invalid class id: '%s'", class_id.str());
        d.decoder().fail("invalid class id");
    }
    return loader(d);
}

gc_ptr<serializable> load_static_object(deserializer& d) {
    auto const name = d.decoder().read_string();
    auto object = d.find_static_object(name.str());
    // A missing name does not stop the reading; the caller gets null.
    if (!object) log(log_level::wrn, "Static object not found: '%s'", name.str());
    return object;
}

namespace detail {

// The result points into the registry's map, so it is valid only while the service keeps that
// registry.
std::string const* find_class_id(boost::typeindex::stl_type_index type) {
    auto const& ids = registry().class_ids_by_type;
    auto const it = ids.find(type);
    return it == ids.end() ? nullptr : &it->second;
}

object_loader_fn find_class_loader(std::string const& class_id) {
    auto const& loaders = registry().loaders_by_class_id;
    auto const it = loaders.find(class_id);
    return it == loaders.end() ? nullptr : it->second;
}

object_loader_fn find_object_loader(int code) {
    return code >= 0 && code < object_loader::code_count ? object_loaders[static_cast<std::size_t>(code)]
                                                         : nullptr;
}

} // namespace detail

} // namespace tavrenk
