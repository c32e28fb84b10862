/*
 * Reads a tvss document into a flat list, writes the list as a new document and reads that back.
 * One walk serves both readings, with skipping switched on only for the first. Containers are
 * closed by an element of type none, which the decoder also reports at the end of the whole
 * document; the stack of open containers tells the two apart.
 */
#include "core/exception.hpp"
#include "core/qser/tvss.hpp"
#include "support/fuzz_target.hpp"

#include <string>
#include <vector>

// Walks a document by get_element_type, reading most elements and skipping every fifth whole, then
// writes what it read (a skipped element as null) and reads that again to the same elements.

namespace {

using tavrenk::qser::element_type;

// number holds an integer or a boolean as 0 or 1, and text holds a string. Arrays, objects, ends
// and nulls use neither, so their defaults compare equal.
struct element {
    element_type type;
    long long number = 0;
    std::string text{};
    bool operator==(element const&) const = default;
};

std::vector<element> walk(tavrenk::qser::decoder& d, bool skip_some) {
    std::vector<element> read;
    std::vector<element_type> open;
    // Each pass records exactly one element, so index is also the position in the list. Ends count
    // as well.
    for (std::size_t index = 0;; ++index) {
        auto const type = d.get_element_type();
        if (type == element_type::none) {
            if (open.empty()) break;
            open.back() == element_type::array ? d.end_array() : d.end_object();
            read.push_back({element_type::none});
            open.pop_back();
        } else if (type == element_type::null || (skip_some && index % 5 == 4)) {
            // Skips fall on indexes 4, 9, 14 and so on, but an end is dealt with earlier and is
            // never skipped. A skipped array or object becomes a single null, however much it
            // held. An object's keys arrive as elements like its values, so a skip may hit either.
            d.skip_element();
            read.push_back({element_type::null});
        } else if (type == element_type::boolean) {
            read.push_back({type, d.read_bool()});
        } else if (type == element_type::integer) {
            read.push_back({type, d.read_int()});
        } else if (type == element_type::string) {
            read.push_back({type, 0, d.read_string()});
        } else {
            type == element_type::array ? d.begin_array() : d.begin_object();
            read.push_back({type});
            open.push_back(type);
        }
    }
    return read;
}

std::string write(std::vector<element> const& elements) {
    tavrenk::qser::tvss_encoder e;
    std::vector<element_type> open;
    for (auto const& el : elements) {
        switch (el.type) {
        case element_type::null:
            e.write_null();
            break;
        case element_type::boolean:
            e.write_bool(el.number != 0);
            break;
        case element_type::integer:
            e.write_int(el.number);
            break;
        case element_type::string:
            e.write_string(el.text);
            break;
        case element_type::array:
            e.begin_array(-1);
            break;
        case element_type::object:
            e.begin_object(-1);
            break;
        case element_type::none:
            e.end_array();
            break;
        }
    }
    return e.result();
}

} // namespace

// The integers lie at the limits of the signed 64-bit range and around 128 and 256. The lowest is
// spelled as a subtraction because its digits without the sign do not fit a long long. The other
// seeds repeat strings, hold an empty and a long one, and nest containers.
std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    auto const text = [](std::string const& s) { return element{element_type::string, 0, s}; };
    auto const number = [](long long n) { return element{element_type::integer, n}; };
    element const array{element_type::array}, object{element_type::object}, end{element_type::none};
    return {
        {"empty.tvss", write({})},
        {"integers.tvss", write({number(0), number(127), number(128), number(256), number(-1), number(-257),
                                 number(-9223372036854775807 - 1), number(9223372036854775807)})},
        {"strings.tvss", write({text("a"), text("b"), text("a"), text(""), text("fifteen letters"),
                                text(std::string(200, 't'))})},
        {"object.tvss", write({object, text("x"), number(1), end})},
        {"nested.tvss",
         write({array, text("config"), number(2), object, text("k"), array, element{element_type::null},
                element{element_type::boolean, 1}, end, text("k"), text("k"), end, end})},
    };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<element> read;
    try {
        tavrenk::qser::tvss_decoder d(fuzz::bytes_of(data, size));
        read = walk(d, true);
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    // This decoding stands outside the try: an error in bytes the encoder has just made must
    // escape, not pass as a refused input.
    tavrenk::qser::tvss_decoder again(write(read));
    // Without skipping, the nulls written for skipped elements have to be read as nulls in their
    // own right.
    fuzz::check(walk(again, false) == read, "what was read writes and reads back the same");
    return 0;
}
