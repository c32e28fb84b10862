/*
 * Interns texts in a table keyed by hash and manages the reference counts of the shared bodies.
 * Constructing a handle from text searches the entries with its hash and either counts one more
 * reference or adds a new body. The table holds plain pointers that count for nothing, so a body
 * removes its own entry when the last handle deletes it. The registry is built on first use,
 * static strings included, before any handle gets its body from it.
 */
#include "core/qstring_registry.hpp"

#include <boost/format.hpp>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>

namespace tavrenk {

std::uint32_t qstring_hash(std::string const& text) {
    std::uint32_t h = 0;
    for (char c : text) {
        // Sign-extending by way of signed char gives the same hash whether plain char is signed or
        // not: byte 0xE9 becomes 0xFFFFFFE9.
        auto const v = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    return h;
}

qstring_registry& get_qstring_registry() {
    // A half-filled registry is abandoned, not destroyed: destroying its bodies would
    // re-enter this function while its static is still being initialised.
    static qstring_registry* const registry = [] {
        auto* fresh = new qstring_registry;
        // The registry is passed in because get_qstring_registry cannot be called again until this
        // returns; the filling code must intern through the argument, not through the qstring
        // constructors.
        init_static_strings(*fresh);
        return fresh;
    }();
    return *registry;
}

qstring intern_qstring(qstring_registry& registry, std::string const& text) {
    auto const h = qstring_hash(text);
    auto [first, last] = registry.table.equal_range(h);
    for (auto it = first; it != last; ++it) {
        auto* body = it->second;
        if (body->text == text) {
            // The adopting constructor does not count, so the new handle's reference is added
            // here.
            body->ref_count.fetch_add(1);
            return qstring(body, qstring::adopt_t{});
        }
    }
    auto body = std::make_unique<qstring_impl>(text, h);
    body->serial = registry.next_serial++;
    if (first != last)
        registry.table.insert(first, {h, body.get()});
    else
        registry.table.emplace(h, body.get());
    body->ref_count = 1;
    return qstring(body.release(), qstring::adopt_t{});
}

qstring_impl::~qstring_impl() {
    auto& table = get_qstring_registry().table;
    auto [first, last] = table.equal_range(hash);
    // Matches by address, since different texts can share a hash. A body whose insertion threw has
    // no entry, and nothing is erased.
    auto it = std::find_if(first, last, [this](auto const& entry) { return entry.second == this; });
    if (it != last) table.erase(it);
}

qstring::qstring() {
    static qstring const empty = get_qstring_registry().static_strings[0];
    body_ = empty.body_;
    body_->ref_count.fetch_add(1);
}

// The number is an index into static_strings, used without a range check; the serial stored in a
// body is not consulted.
qstring::qstring(int serial) : qstring(get_qstring_registry().static_strings[serial]) {}

qstring::qstring(std::string const& text) : qstring(intern_qstring(get_qstring_registry(), text)) {}

qstring::qstring(std::string&& text) : qstring(intern_qstring(get_qstring_registry(), text)) {}

qstring::qstring(char const* text) : qstring(text ? qstring(std::string(text)) : qstring()) {}

qstring::qstring(qstring const& other) noexcept : body_(other.body_) {
    if (body_) body_->ref_count.fetch_add(1);
}

qstring& qstring::operator=(qstring const& other) noexcept {
    if (other.body_) other.body_->ref_count.fetch_add(1);
    release();
    body_ = other.body_;
    return *this;
}

qstring& qstring::operator=(qstring&& other) noexcept {
    if (this != &other) {
        release();
        body_ = other.body_;
        other.body_ = nullptr;
    }
    return *this;
}

void qstring::release() noexcept {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last handle.
    if (body_ && body_->ref_count.fetch_sub(1) == 1) delete body_;
    body_ = nullptr;
}

qstring::iterator qstring::begin() const {
    auto const& t = body_->text;
    return iterator(t.begin(), t.begin(), t.end());
}

qstring::iterator qstring::end() const {
    auto const& t = body_->text;
    return iterator(t.end(), t.begin(), t.end());
}

bool qstring::empty() const {
    return body_->text.empty();
}

// Escapes code points, or single bytes when bytes is set, with an upper-case X marking the latter:
// U+00E9 gives \xe9 in the first mode and \Xc3\Xa9 in the second. Text that is not valid UTF-8
// makes utf8::next throw, so it can only be quoted as bytes.
qstring qstring::quote(char q, bool bytes) const {
    std::ostringstream out;
    auto const quote_unit =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(q)));
    auto const write = [&](std::uint32_t u) {
        if (u == quote_unit)
            out << '\\' << static_cast<char>(u);
        else if (u == '\\')
            out << "\\\\";
        else if (u >= 0x20 && u <= 0x7E)
            out << static_cast<char>(u);
        else if (u == '\n')
            out << "\\n";
        else if (u <= 0xFF)
            out << boost::format(bytes ? "\\X%02x" : "\\x%02x") % u;
        else if (u <= 0xFFFF)
            out << boost::format("\\u%04x") % u;
        else
            out << boost::format("\\U%08x") % u;
    };
    out << q;
    auto const& t = body_->text;
    if (bytes) {
        for (char c : t)
            write(static_cast<unsigned char>(c));
    } else {
        for (auto it = t.begin(); it != t.end();)
            write(utf8::next(it, t.end()));
    }
    out << q;
    return qstring(out.str());
}

// Comparing bytes as unsigned puts valid UTF-8 in code point order; with a signed char, accented
// letters would sort before ASCII.
bool operator<(qstring const& a, qstring const& b) {
    if (a.body_ == b.body_) return false;
    auto const& x = a.str();
    auto const& y = b.str();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
        return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
}

qstring operator+(qstring const& a, qstring const& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return qstring(a.str() + b.str());
}

// The underscore is added even beside an empty operand: "a" and "" give "a_".
qstring operator-(qstring const& a, qstring const& b) {
    return qstring(a.str() + "_" + b.str());
}

std::ostream& operator<<(std::ostream& out, qstring const& s) {
    return out << s.str();
}

} // namespace tavrenk
