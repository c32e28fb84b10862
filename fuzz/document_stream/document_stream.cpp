/*
 * Checks the document reader and writer against each other through a plain struct of type, version
 * and content values. read() turns bytes into that struct, write() turns it into bytes of a chosen
 * encoding, and the struct's comparison decides whether a round trip kept everything. The entry
 * point first transcodes the raw bytes directly, then takes them through the struct, and a parse
 * error in the first part does not stop the second.
 */
#include "core/exception.hpp"
#include "core/qser/document.hpp"
#include "core/qser/tvss.hpp"
#include "support/fuzz_target.hpp"

#include <utf8.h>

#include <boost/exception/get_error_info.hpp>

#include <string>
#include <vector>

// Reads a document through the stream (its header, values up to the end of the content, its end) and
// transcodes it into both forms. Only tavrenk::parse_error may leave, and utfcpp's exception where text is
// written from strings that are not UTF-8. What was read writes and reads back the same in both forms.

namespace {

namespace qser = tavrenk::qser;

struct document {
    tavrenk::qstring type;
    int version = 0;
    std::vector<qser::value> content;
    bool operator==(document const&) const = default;
};

// The end of the content is told from a real error only by this exact description, so a change of
// the parser's wording would make read() rethrow there. An error without a description counts as a
// real one.
bool is_end_of_content(tavrenk::parse_error const& e) {
    auto const* text = boost::get_error_info<tavrenk::error_description_info>(e);
    return text && *text == "Expected value.";
}

document read(std::string const& data) {
    qser::istream in(data);
    document d;
    in.begin_document(tavrenk::qstring());
    d.type = in.type();
    d.version = in.version();
    // The loop has no end test of its own: it asks for one value more than there is and leaves on
    // the resulting exception.
    for (;;) {
        qser::value v;
        try {
            in >> v;
        } catch (tavrenk::parse_error const& e) {
            if (!is_end_of_content(e)) throw;
            break;
        }
        d.content.push_back(std::move(v));
    }
    in.end_document();
    return d;
}

std::string write(document const& d, qser::encodings::type encoding) {
    qser::ostream out(encoding);
    out.begin_document(d.type, d.version);
    for (auto const& v : d.content)
        out << v;
    out.end_document();
    return out.result();
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    qser::value_object o;
    o[tavrenk::qstring("a")] = 1ll;
    document const d{tavrenk::qstring("config"),
                     2,
                     {tavrenk::qstring("x"), o,
                      qser::value_array{qser::dummy_t(), true, -5ll, tavrenk::qstring("\xC3\xA9")}}};
    return {
        {"config.tvss", write(d, qser::encodings::tvss)},
        {"config.json", write(d, qser::encodings::json)},
        {"lenient.json", "[\"config\" 2 # comment\n {\"a\" 1, \"b\": 0x10,} [16k -5] /* c */ null,]"},
    };
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
    try {
        // The second pass starts from our own compact output, so it must change nothing, whatever
        // spelling the input used.
        auto const compact = qser::transcode(bytes, qser::encodings::tvss);
        fuzz::check(qser::transcode(compact, qser::encodings::tvss) == compact,
                    "compact transcodes to itself");
    } catch (tavrenk::parse_error const&) {
    }
    try {
        qser::transcode(bytes, qser::encodings::json);
    } catch (tavrenk::parse_error const&) {
    } catch (utf8::exception const&) {
    }

    // Declared outside the try so that only reading the input may fail quietly. A parse error
    // while reading back what write() made is not caught below and ends the run as a finding.
    document d;
    try {
        d = read(bytes);
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    fuzz::check(read(write(d, qser::encodings::tvss)) == d, "what was read writes and reads back the same");
    try {
        fuzz::check(read(write(d, qser::encodings::json)) == d,
                    "what was read writes and reads back as text");
    } catch (utf8::exception const&) {
    }
    return 0;
}
