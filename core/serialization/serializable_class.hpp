#pragma once

#include "core/qstring.hpp"
#include "core/serialization/managed_object.hpp"

#include <boost/type_index/stl_type_index.hpp>

#include <string>

namespace tavrenk {

class deserializer;
class serializer;

// An object that is written and read as part of an object graph. A class writes its members in
// serialize and reads them back, in the same order, in a constructor that takes the deserializer and
// first constructs this base from it; its registration names it in documents.
class serializable : public managed_object {
public:
    serializable() = default;
    // Registers the object as the one being read, untracked: tracking it is the loader's business.
    explicit serializable(deserializer& d);

    virtual void serialize(serializer& s) const;
    // Called once the whole graph is read, in the order the objects were met.
    virtual void post_load(deserializer& d);
};

// Builds one object of a class from a document.
using object_loader_fn = gc_ptr<serializable> (*)(deserializer&);

// The registration of one serializable class, defined as a global: documents name the class by its
// class id. The "serializer" service gathers the records at start-up; where two records name the
// same type or class id, the one constructed first wins.
class base_serializable_class {
public:
    base_serializable_class(char const* class_id, boost::typeindex::stl_type_index type,
                            object_loader_fn loader);
    base_serializable_class(base_serializable_class const&) = delete;
    base_serializable_class& operator=(base_serializable_class const&) = delete;

    char const* const class_id;
    boost::typeindex::stl_type_index const type;
    object_loader_fn const loader;
    base_serializable_class const* const next; // the record constructed before this one
};

// Registers a loader under an object code from 0 to 31, as a global; other codes are refused.
class object_loader {
public:
    static constexpr int code_count = 32;

    object_loader(int code, object_loader_fn loader);
    object_loader(object_loader const&) = delete;
    object_loader& operator=(object_loader const&) = delete;
};

// The class id of the object's dynamic type; tavrenk::serialization_error when it is not registered.
qstring get_class_id(serializable const* object);
// Writes get_class_id of the object as a string value.
void write_class_id(serializer& s, serializable const* object);

// Reads an object code and runs the loader registered under it.
gc_ptr<serializable> load_object(deserializer& d);
// Reads a class id as a string value, then as the next.
gc_ptr<serializable> load_object_by_value(deserializer& d);
// Runs the loader registered for the class id.
gc_ptr<serializable> load_object_by_value(deserializer& d, qstring const& class_id);
// Reads a name and gives the static object of that name, null (with a warning) when there is none.
gc_ptr<serializable> load_static_object(deserializer& d);

namespace detail {

// Lookups in the class registry of the running "serializer" service; null when nothing is
// registered. Without the service they throw.
std::string const* find_class_id(boost::typeindex::stl_type_index type);
object_loader_fn find_class_loader(std::string const& class_id);

// The loader under an object code; null for a code outside 0 to 31 or without one.
object_loader_fn find_object_loader(int code);

} // namespace detail

} // namespace tavrenk
