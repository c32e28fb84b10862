/*
 * Runs the shared graph walk over the tvss form. Unlike the text form's target, it compares
 * elements exactly: a float must come back as a float with the same bits, though all NaNs count as
 * one.
 */
#include "core/exception.hpp"
#include "core/serialization/tvss.hpp"
#include "support/graph_walk.hpp"

#include <cmath>
#include <string>
#include <vector>

// Walks a compact object graph by the decoder's predicates, then writes what it read and reads that
// again to the same elements.

namespace {

using namespace fuzz::graph;

std::string write(std::vector<element> const& elements) {
    sd::tvss_encoder e(doc_type);
    return fuzz::graph::write(e, elements);
}

} // namespace

// In the self seed the reference to 0 points back at the object it sits in, the first one opened.
// The doubles include both zeros, the smallest positive value 2^-1074, the largest finite one,
// both infinities and a NaN.
std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    auto const number = [](kind k, long long n) { return element{k, n}; };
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
    // Only the first reading may be refused; a parse error from here on leaves the function.
    sd::tvss_decoder again(write(read), doc_type);
    fuzz::check(walk(again) == read, "what was read writes and reads back the same");
    return 0;
}
