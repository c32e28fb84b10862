#pragma once
// Serializable classes for the tests and the fuzz target of the object-graph serializer: a record with
// a value of every kind the serializer writes, and the object of the documented example.

#include "core/serialization/serializer.hpp"
#include "util/i18n/istring.hpp"

#include <boost/type_index/stl_type_index.hpp>

#include <string>
#include <vector>

namespace graph_test {

using tavrenk::gc_ptr;
using tavrenk::qstring;
using tavrenk::serializable;

// Objects alive, and the names of the records given post_load, in call order.
inline int live = 0;
inline std::vector<std::string> post_loaded;

struct counted : serializable {
    counted() { ++live; }
    explicit counted(tavrenk::deserializer& d) : serializable(d) { ++live; }
    counted(counted const&) = delete;
    counted& operator=(counted const&) = delete;
    ~counted() override { --live; }
};

struct record : counted {
    record() = default;
    explicit record(tavrenk::deserializer& d) : counted(d) {
        auto& in = d.decoder();
        in.expect_field_name(qstring("name"));
        d >> name;
        in.expect_field_name(qstring("number"));
        number = in.read_int();
        in.expect_field_name(qstring("real"));
        d >> real;
        in.expect_field_name(qstring("label"));
        d >> label;
        in.expect_field_name(qstring("link"));
        link = d.read_object_ptr();
        in.expect_field_name(qstring("children"));
        in.begin_array();
        while (!in.is_end())
            children.push_back(d.read_object_ptr());
        in.end_array();
    }

    void serialize(tavrenk::serializer& s) const override {
        auto& out = s.encoder();
        out.write_field_name(qstring("name"));
        s << name;
        out.write_field_name(qstring("number"));
        out.write_int(number);
        out.write_field_name(qstring("real"));
        s << real;
        out.write_field_name(qstring("label"));
        s << label;
        out.write_field_name(qstring("link"));
        s.write_object_ptr(link);
        out.write_field_name(qstring("children"));
        out.begin_array();
        for (auto const& child : children)
            s.write_object_ptr(child);
        out.end_array();
    }

    void post_load(tavrenk::deserializer&) override { post_loaded.push_back(name); }

    void visit_children(visitor v) override {
        v(link);
        for (auto& child : children)
            v(child);
    }

    std::string name;
    long long number = 0;
    double real = 0;
    tavrenk::istring label;
    gc_ptr<serializable> link;
    std::vector<gc_ptr<serializable>> children;
};

// Class "A": an integer x and a pointer self.
struct example : counted {
    example() = default;
    explicit example(tavrenk::deserializer& d) : counted(d) {
        d.decoder().expect_field_name(qstring("x"));
        x = d.decoder().read_int();
        d.decoder().expect_field_name(qstring("self"));
        self = d.read_object_ptr();
    }

    void serialize(tavrenk::serializer& s) const override {
        s.encoder().write_field_name(qstring("x"));
        s.encoder().write_int(x);
        s.encoder().write_field_name(qstring("self"));
        s.write_object_ptr(self);
    }

    void visit_children(visitor v) override { v(self); }

    long long x = 0;
    gc_ptr<serializable> self;
};

// Builds an object from the document and hands it to the collector, as a class's loader does.
template <class T> gc_ptr<serializable> load(tavrenk::deserializer& d) {
    auto* made = new T(d);
    gc_ptr<serializable> p(made);
    made->start_tracking();
    return p;
}

inline tavrenk::base_serializable_class const
    record_class("record", boost::typeindex::stl_type_index::type_id<record>(), load<record>);
inline tavrenk::base_serializable_class const
    example_class("A", boost::typeindex::stl_type_index::type_id<example>(), load<example>);

// A new object handed to the collector.
template <class T> gc_ptr<T> make() {
    auto* made = new T;
    gc_ptr<T> p(made);
    made->start_tracking();
    return p;
}

inline gc_ptr<record> make_record(std::string const& name) {
    auto p = make<record>();
    p->name = name;
    return p;
}

} // namespace graph_test
