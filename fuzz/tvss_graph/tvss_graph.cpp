#include "core/exception.hpp"
#include "core/serialization/tvss.hpp"
#include "support/fuzz_target.hpp"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

// Walks an object graph of the document type "fuzz" by the decoder's predicates, then writes what it
// read and reads that again to the same elements.

namespace {

namespace sd = tavrenk::serialization_detail;

enum class kind { field, string, static_name, integer, boolean, real, null, object_ref, object, array, end };

struct element {
    kind what;
    long long number = 0;
    tavrenk::qstring text{};
    bool operator==(element const&) const = default;
};

tavrenk::qstring const doc_type("fuzz");

// Floats are kept as their bit pattern, every NaN as one.
long long pattern(double x) {
    return std::isnan(x) ? -1 : std::bit_cast<long long>(x);
}

std::vector<element> walk(sd::decoder& d) {
    std::vector<element> read;
    std::vector<kind> open;
    int objects = 0;
    for (std::size_t index = 0;; ++index) {
        if (d.is_end()) {
            if (open.empty()) break;
            open.back() == kind::object ? d.end_object() : d.end_array();
            read.push_back({kind::end});
            open.pop_back();
        } else if (d.is_field_name()) {
            auto const name = index % 2 ? d.peek_field_name() : tavrenk::qstring();
            read.push_back({kind::field, 0, d.read_field_name()});
            fuzz::check(index % 2 == 0 || read.back().text == name, "a peeked name is the name read");
        } else if (d.is_string()) {
            read.push_back({kind::string, 0, d.read_string()});
        } else if (d.is_static_name()) {
            read.push_back({kind::static_name, 0, d.read_static_name()});
        } else if (d.is_int()) {
            read.push_back({kind::integer, d.read_int()});
        } else if (d.is_bool()) {
            read.push_back({kind::boolean, d.read_bool()});
        } else if (d.is_float()) {
            read.push_back({kind::real, pattern(d.read_float())});
        } else if (d.is_object_ref()) {
            read.push_back({kind::object_ref, d.read_object_ref()});
        } else if (d.is_object()) {
            read.push_back({kind::object, 0, d.begin_object(objects++)});
            open.push_back(kind::object);
        } else if (d.is_array()) {
            d.begin_array();
            read.push_back({kind::array});
            open.push_back(kind::array);
        } else {
            // A null, or no element at all, which read_null refuses as documented.
            d.read_null();
            read.push_back({kind::null});
        }
    }
    d.finish();
    return read;
}

std::string write(std::vector<element> const& elements) {
    sd::tvss_encoder e(doc_type);
    for (auto const& el : elements) {
        switch (el.what) {
        case kind::field:
            e.write_field_name(el.text);
            break;
        case kind::string:
            e.write_string(el.text);
            break;
        case kind::static_name:
            e.write_static_name(el.text);
            break;
        case kind::integer:
            e.write_int(el.number);
            break;
        case kind::boolean:
            e.write_bool(el.number != 0);
            break;
        case kind::real:
            e.write_float(el.number == -1 ? NAN : std::bit_cast<double>(el.number));
            break;
        case kind::null:
            e.write_null();
            break;
        case kind::object_ref:
            e.write_object_ref(static_cast<int>(el.number));
            break;
        case kind::object:
            e.begin_object(0, el.text);
            break;
        case kind::array:
            e.begin_array();
            break;
        case kind::end:
            e.end_array();
            break;
        }
    }
    e.finish();
    return e.result();
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    auto const name = [](kind k, char const* s) { return element{k, 0, tavrenk::qstring(s)}; };
    auto const number = [](kind k, long long n) { return element{k, n}; };
    auto const real = [](double x) { return element{kind::real, pattern(x)}; };
    element const end{kind::end};
    return {
        {"empty.tvss", write({})},
        {"self.tvss", write({name(kind::object, "A"), name(kind::field, "x"), number(kind::integer, 1),
                             name(kind::field, "self"), number(kind::object_ref, 0), end})},
        {"kinds.tvss", write({name(kind::field, "k"), name(kind::string, "k"), name(kind::static_name, "s"),
                              name(kind::static_name, "fuzz"), element{kind::array}, element{kind::null},
                              number(kind::boolean, 1), number(kind::integer, -257), end})},
        {"doubles.tvss", write({real(0.0), real(-0.0), real(1.0), real(1.5), real(-0.75), real(3.0),
                                real(-2.5), real(std::ldexp(1.0, -1074)), real(1.7976931348623157e308),
                                real(INFINITY), real(-INFINITY), real(NAN)})},
    };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<element> read;
    try {
        sd::tvss_decoder d(fuzz::bytes_of(data, size), doc_type);
        read = walk(d);
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    sd::tvss_decoder again(write(read), doc_type);
    fuzz::check(walk(again) == read, "what was read writes and reads back the same");
    return 0;
}
