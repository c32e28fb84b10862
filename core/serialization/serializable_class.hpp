#pragma once

#include "core/serialization/managed_object.hpp"

#include <boost/type_index/stl_type_index.hpp>

#include <string>

namespace tavrenk {

class deserializer;
class serializable;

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

namespace detail {

// Lookups in the class registry of the running "serializer" service; null when nothing is
// registered. Without the service they throw.
std::string const* find_class_id(boost::typeindex::stl_type_index type);
object_loader_fn find_class_loader(std::string const& class_id);

// The loader under an object code; null for a code outside 0 to 31 or without one.
object_loader_fn find_object_loader(int code);

} // namespace detail

} // namespace tavrenk
