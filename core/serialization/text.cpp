/*
 * Writes and reads the text form of a document. The encoder puts each plain value on a line of its
 * own, ends it with a comma and indents by two spaces per open array or object; the decoder lexes
 * the whole text first and then walks the tokens. Both start with an open array holding the
 * document type and a version. The kind of value shows in its first token, which is what the
 * decoder's is_ methods test without moving on.
 */
#include "core/serialization/text.hpp"

#include "core/exception.hpp"
#include "core/serialization/tvss.hpp"

#include <charconv>
#include <climits>

namespace tavrenk::serialization_detail {

namespace {

// Leaves out digits, which is how peek_field_name tells a name from a number after a colon.
bool starts_name(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

text_encoder::text_encoder(qstring const& doc_type) {
    begin_array();
    write_string(doc_type);
    write_uint(tvss_graph_version);
}

// Each string is quoted once per quote character and then reused. The caches are separate because
// the same string gives different text under each quote.
std::string const& text_encoder::quoted(qstring const& s, char q) {
    auto& cache = q == '\'' ? single_quoted_ : double_quoted_;
    auto it = cache.find(s);
    if (it == cache.end()) it = cache.emplace(s, s.quote(q, true).str()).first;
    return it->second;
}

// A value after a field name continues that line; anything else gets its indentation, four spaces
// at depth 2. The flag is used up by the first value.
std::string& text_encoder::line_start() {
    if (after_field_name_)
        after_field_name_ = false;
    else
        output_.append(2 * static_cast<std::size_t>(depth_), ' ');
    return output_;
}

// The last value in an array or object gets its comma too; skip_separator drops it when reading.
void text_encoder::value(std::string_view text) {
    line_start().append(text).append(",\n");
}

// The name goes out unquoted, so it has to begin with a letter or underscore for peek_field_name
// to recognise it.
void text_encoder::write_field_name(qstring const& name) {
    line_start().append(":").append(name.str()).append(" ");
    after_field_name_ = true;
}

void text_encoder::write_string(qstring const& s) {
    value(quoted(s, '\''));
}

void text_encoder::write_bool(bool b) {
    value(b ? "true" : "false");
}

// As printf "%.17g", nan and inf with their signs: what reads back to the same double.
void text_encoder::write_float(double x) {
    // The longest result has 24 characters: a sign, 17 digits, the point and an exponent such as
    // e-308. 0.5 stays "0.5", while 0.1 becomes "0.10000000000000001".
    char text[32];
    auto const end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 17).ptr;
    value({text, static_cast<std::size_t>(end - text)});
}

void text_encoder::write_int(long long v) {
    // The smallest long long takes 20 characters with its sign, so the buffer cannot run out.
    char text[24];
    value({text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)});
}

void text_encoder::write_uint(unsigned long long v) {
    char text[24];
    value({text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)});
}

void text_encoder::write_null() {
    value("null");
}

// Double quotes set a static name apart from a string value, which has single quotes.
void text_encoder::write_static_name(qstring const& name) {
    value(quoted(name, '"'));
}

void text_encoder::write_object_ref(int number) {
    value("*" + std::to_string(number));
}

// Gives a line such as &0 "id"( with no comma, as the members follow. The depth grows only
// afterwards, so they stand one level further in than the header.
void text_encoder::begin_object(int number, qstring const& class_id) {
    line_start()
        .append("&")
        .append(std::to_string(number))
        .append(" ")
        .append(quoted(class_id, '"'))
        .append("(\n");
    ++depth_;
}

void text_encoder::end_object() {
    // Lowered first, so that the bracket lines up with the line that opened the object.
    --depth_;
    value(")");
}

void text_encoder::begin_array() {
    line_start().append("[\n");
    ++depth_;
}

void text_encoder::end_array() {
    --depth_;
    value("]");
}

text_decoder::text_decoder(std::string const& text, qstring doc_type)
    : tokens_(lex_document(text)), scanner_(tokens_) {
    begin_array();
    // A document of another type is refused here, before any of its values are read.
    if (read_string() != doc_type) fail("serialization id mismatch");
    version_ = read_small_int();
}

// The separator is optional, and at most one goes. In "1, :x 2" the comma is taken after the 1 and
// the colon stays for read_field_name.
void text_decoder::skip_separator() {
    if (scanner_.token_is_symbol(",") || scanner_.token_is_symbol(":")) ++scanner_;
}

int text_decoder::read_small_int() {
    auto const v = read_int();
    if (v < INT_MIN || v > INT_MAX) fail("Integer out of range.");
    return static_cast<int>(v);
}

void text_decoder::expect_field_name(qstring const& expected) {
    if (read_field_name() != expected) fail("unexpected field name: " + expected.str());
}

qstring text_decoder::read_field_name() {
    scanner_.accept_symbol(":");
    return scanner_.accept_name();
}

// A number after the colon is no name.
qstring text_decoder::peek_field_name() {
    // Looks ahead on a copy, so the decoder's own position does not move. An empty result means
    // that no field name comes next.
    auto ahead = scanner_;
    if (!ahead.token_is_symbol(":")) return {};
    ++ahead;
    if (ahead.at_end() || ahead->type != token::WORD || !starts_name(ahead->text[0])) return {};
    return ahead->text;
}

qstring text_decoder::read_string() {
    auto s = scanner_.accept_single_quote_string();
    skip_separator();
    return s;
}

qstring text_decoder::read_static_name() {
    auto s = scanner_.accept_string();
    skip_separator();
    return s;
}

bool text_decoder::read_bool() {
    bool const b = scanner_.token_is_keyword("true");
    if (b)
        ++scanner_;
    else
        scanner_.accept_keyword("false");
    skip_separator();
    return b;
}

void text_decoder::read_null() {
    scanner_.accept_keyword("null");
    skip_separator();
}

long long text_decoder::read_int() {
    auto const v = scanner_.accept_int();
    skip_separator();
    return v;
}

unsigned long long text_decoder::read_uint() {
    auto const v = scanner_.accept_uint();
    skip_separator();
    return v;
}

double text_decoder::read_float() {
    auto const x = scanner_.accept_double();
    skip_separator();
    return x;
}

void text_decoder::fail(std::string const& message) const {
    scanner_.fail(message);
}

int text_decoder::read_object_ref() {
    scanner_.accept_symbol("*");
    return read_small_int();
}

qstring text_decoder::begin_object(int number) {
    scanner_.accept_symbol("&");
    // The number must equal the slot the deserializer has just reserved: if two objects have begun
    // so far, the next must be &2. This keeps later references pointing at the right objects.
    if (scanner_.accept_int() != number) fail("Invalid object number");
    auto class_id = scanner_.accept_string();
    scanner_.accept_symbol("(");
    return class_id;
}

void text_decoder::end_object() {
    scanner_.accept_symbol(")");
    skip_separator();
}

// No separator is skipped, since the first element follows the bracket directly.
void text_decoder::begin_array() {
    scanner_.accept_symbol("[");
}

void text_decoder::end_array() {
    scanner_.accept_symbol("]");
    skip_separator();
}

bool text_decoder::is_null() {
    return scanner_.token_is_keyword("null");
}

bool text_decoder::is_static_name() {
    return scanner_->type == token::STRING;
}

bool text_decoder::is_object_ref() {
    return scanner_.token_is_symbol("*");
}

bool text_decoder::is_object() {
    return scanner_.token_is_symbol("&");
}

bool text_decoder::is_array() {
    return scanner_.token_is_symbol("[");
}

// Any colon will do here, whereas peek_field_name also wants a name after it.
bool text_decoder::is_field_name() {
    return scanner_.token_is_symbol(":");
}

bool text_decoder::is_string() {
    return scanner_->type == token::SINGLE_QUOTE_STRING;
}

bool text_decoder::is_int() {
    return scanner_.token_is_int();
}

bool text_decoder::is_bool() {
    return scanner_.token_is_keyword("true") || scanner_.token_is_keyword("false");
}

bool text_decoder::is_float() {
    return scanner_.token_is_double();
}

// The end of the tokens counts as an end, so a loop over the elements of a truncated array stops
// and leaves the missing bracket to end_array.
bool text_decoder::is_end() {
    return scanner_.at_end() || scanner_.token_is_symbol(")") || scanner_.token_is_symbol("]");
}

} // namespace tavrenk::serialization_detail
