/*
 * Checks two lookup tables used when reading objects: one pairs types with class ids and class ids
 * with loaders, the other finds a loader by a small integer code. The records at namespace scope
 * are constructed before the tests run. The class lookups answer while a running_services object
 * is alive and throw tavrenk::error before and after it, whereas the code table answers without
 * any services.
 */
#include "common.hpp"

#include "core/exception.hpp"
#include "core/serialization/serializable_class.hpp"

#include <gtest/gtest.h>

#include <vector>

using boost::typeindex::stl_type_index;
using tavrenk::object_loader_fn;
using tavrenk::detail::find_class_id;
using tavrenk::detail::find_class_loader;
using tavrenk::detail::find_object_loader;

namespace {

struct alpha {};
struct beta {};
struct third {};
struct unregistered {};

// The lookups return function pointers and the tests compare them without calling them, so two
// distinct loaders are enough to tell which record supplied an answer.
tavrenk::gc_ptr<tavrenk::serializable> load_first(tavrenk::deserializer&) {
    return nullptr;
}
tavrenk::gc_ptr<tavrenk::serializable> load_second(tavrenk::deserializer&) {
    return nullptr;
}

// Where two records name the same type or class id, the first one constructed counts.
tavrenk::base_serializable_class const alpha_class("alpha", stl_type_index::type_id<alpha>(), load_first);
// Same type as alpha_class but a new id. The type keeps the id "alpha", yet "alpha too" still
// leads to load_second, because each direction is settled separately.
tavrenk::base_serializable_class const alpha_again("alpha too", stl_type_index::type_id<alpha>(),
                                                   load_second);
// Both types report the id "shared", but the id itself leads to one loader, load_second from this
// record. Objects in one file are constructed in order of definition, so swapping these two lines
// would change the answer.
tavrenk::base_serializable_class const beta_class("shared", stl_type_index::type_id<beta>(), load_second);
tavrenk::base_serializable_class const third_class("shared", stl_type_index::type_id<third>(), load_first);

tavrenk::object_loader const loader_at_start(31, load_second);

std::string class_id_of(stl_type_index type) {
    auto const* id = find_class_id(type);
    return id ? *id : "<none>";
}

} // namespace

TEST(class_registry, built_from_the_records_while_the_serializer_runs) {
    EXPECT_THROW(find_class_id(stl_type_index::type_id<alpha>()), tavrenk::error);
    EXPECT_THROW(find_class_loader("alpha"), tavrenk::error);
    {
        serialization_test::running_services s;
        EXPECT_EQ(class_id_of(stl_type_index::type_id<alpha>()), "alpha");
        EXPECT_EQ(class_id_of(stl_type_index::type_id<beta>()), "shared");
        EXPECT_EQ(class_id_of(stl_type_index::type_id<third>()), "shared");
        EXPECT_EQ(class_id_of(stl_type_index::type_id<unregistered>()), "<none>");
        EXPECT_EQ(find_class_loader("alpha"), load_first);
        EXPECT_EQ(find_class_loader("alpha too"), load_second);
        EXPECT_EQ(find_class_loader("shared"), load_second);
        // Lookup goes by the id string given in the record, not by the C++ name of the type.
        EXPECT_EQ(find_class_loader("beta"), nullptr);
    }
    EXPECT_THROW(find_class_id(stl_type_index::type_id<alpha>()), tavrenk::error);
}

TEST(object_loaders, codes_0_to_31_and_nothing_else) {
    EXPECT_EQ(find_object_loader(31), load_second); // registered at static initialisation
    EXPECT_EQ(find_object_loader(3), nullptr);
    // The table is the process's own: the loaders registered at start-up go back in afterwards.
    std::vector<object_loader_fn> registered;
    for (int code = 0; code < tavrenk::object_loader::code_count; ++code) {
        registered.push_back(find_object_loader(code));
        // Unlike the class records, a later registration replaces an earlier one: code 31 is odd,
        // so load_first takes the place of the load_second set at start-up.
        object_loader_fn const loader = code % 2 ? load_first : load_second;
        // The temporary is gone at the semicolon, but the entry it made stays.
        tavrenk::object_loader{code, loader};
        EXPECT_EQ(find_object_loader(code), loader) << code;
    }
    // Codes that had no loader are put back as null, so a null loader has to be accepted here.
    for (int code = 0; code < tavrenk::object_loader::code_count; ++code)
        tavrenk::object_loader{code, registered[static_cast<std::size_t>(code)]};
    // For a code outside 0 to 31, registering throws, while looking it up just returns null.
    for (int code : {-1, 32, 1 << 30}) {
        EXPECT_THROW((tavrenk::object_loader{code, load_first}), tavrenk::error) << code;
        EXPECT_EQ(find_object_loader(code), nullptr) << code;
    }
}
