#include "core/exception.hpp"
#include "core/serialization/text.hpp"
#include "support/graph_walk.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

// Walks an object graph in the text form by the decoder's predicates, writes what it read and reads that
// again to the same elements. Text spells a number more than one way, and a walk by predicates takes
// whatever reads as an integer for one: a float may come back as the integer of the same value.

namespace {

using namespace fuzz::graph;

std::string write(std::vector<element> const& elements) {
    sd::text_encoder e(doc_type);
    return fuzz::graph::write(e, elements);
}

std::vector<element> read(std::string const& text) {
    sd::text_decoder d(text, doc_type);
    return walk(d);
}

bool same(element const& was, element const& again) {
    if (was == again) return true;
    bool const float_as_integer = was.what == kind::real && again.what == kind::integer && was.number != -1;
    return float_as_integer && std::bit_cast<double>(was.number) == static_cast<double>(again.number);
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    auto const number = [](kind k, long long n) { return element{k, n}; };
    element const end{kind::end};
    std::string all_bytes;
    for (int b = 0; b < 256; ++b)
        all_bytes += static_cast<char>(b);
    return {
        {"empty.txt", write({})},
        {"self.txt", write({name(kind::object, "A"), name(kind::field, "x"), number(kind::integer, 1),
                            name(kind::field, "self"), number(kind::object_ref, 0), end})},
        {"kinds.txt",
         write({name(kind::field, "k"), name(kind::string, "k"), name(kind::static_name, "s"),
                element{kind::array}, element{kind::null}, number(kind::boolean, 1), number(kind::boolean, 0),
                number(kind::integer, -257), end, element{kind::string, 0, tavrenk::qstring(all_bytes)}})},
        {"doubles.txt", write({real(0.1), real(-0.0), real(1e300), real(std::ldexp(1.0, -1074)),
                               real(INFINITY), real(-INFINITY), real(NAN)})},
        {"hand_written.txt", "[ 't' 138 # a comment\n &0 \"A\"( :x 0x10: :self *0 ) ]"},
    };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<element> was;
    try {
        was = read(fuzz::bytes_of(data, size));
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    auto const again = read(write(was));
    fuzz::check(std::equal(was.begin(), was.end(), again.begin(), again.end(), same),
                "what was read writes and reads back the same");
    return 0;
}
