/*
 * Writes and reads a graph of objects as one document, leaving the compact or text notation to an
 * encoder or decoder. Both sides number an object when it begins, before its children, so a number
 * in the document is also an index into the reader's object list. Shared and cyclic links
 * therefore become plain numbers. Values must be read in the order they were written, and finish
 * comes last: it hands over the output on one side and runs the post-load work on the other.
 */
#include "core/serialization/serializer.hpp"

#include "core/exception.hpp"
#include "core/nesting_limit.hpp"
#include "core/serialization/text.hpp"
#include "core/serialization/tvss.hpp"
#include "util/i18n/istring.hpp"

#include <cstdint>
#include <stdexcept>

namespace tavrenk {

namespace serialization_detail {

// One table serves reading by name, the other writing by object. Both hold counted pointers, so a
// named object cannot go away and leave its address to another.
void static_object_tables::add_static_object(std::string const& name, gc_ptr<serializable> const& object) {
    static_objects_[name] = object;
    static_names_[object] = name;
}

gc_ptr<serializable> static_object_tables::find_static_object(std::string const& name) const {
    auto const it = static_objects_.find(name);
    return it == static_objects_.end() ? nullptr : it->second;
}

} // namespace serialization_detail

namespace {

boost::intrusive_ptr<serialization_detail::encoder> make_encoder(std::string const& doc_type, bool compact) {
    if (compact) return new serialization_detail::tvss_encoder(qstring(doc_type));
    return new serialization_detail::text_encoder(qstring(doc_type));
}

boost::intrusive_ptr<serialization_detail::decoder> make_decoder(std::string const& data, qstring doc_type) {
    // The text encoder puts "[" at the very start, with no indentation. Empty data goes to the
    // compact decoder, and the test for it must precede data[0].
    if (!data.empty() && data[0] == '[') return new serialization_detail::text_decoder(data, doc_type);
    return new serialization_detail::tvss_decoder(data, doc_type);
}

} // namespace

serializer::serializer(std::string& out, std::string const& doc_type, bool compact)
    : output_(out), encoder_(make_encoder(doc_type, compact)) {}

serializer::serializer(std::string& out, std::string const& doc_type, serialization_format format)
    : serializer(out, doc_type, format == serialization_format::compact) {}

void serializer::write_object_ptr(gc_ptr<serializable> const& p) {
    if (!p) return encoder_->write_null();
    // Tested before the static names, so an object already written by value keeps its number even
    // if it is given a name later.
    if (auto const it = numbers_.find(p.get()); it != numbers_.end())
        return encoder_->write_object_ref(it->second);
    if (auto const it = static_names_.find(p); it != static_names_.end())
        return encoder_->write_static_name(qstring(it->second));
    // Covers the depth check and the class id lookup too, so the document counts as spoiled even
    // when a caller swallows the exception.
    try {
        nesting_level const level(object_depth_);
        if (level.too_deep()) BOOST_THROW_EXCEPTION(serialization_error(nesting_too_deep));
        // The number is the index in written_, starting at 0. It is recorded before serialize
        // runs: if object 0 holds object 1 and that points back, the link is written as a
        // reference to 0 instead of recursing. The pointer in written_ keeps the address from
        // being reused while numbers_ relies on it.
        int const number = static_cast<int>(written_.size());
        written_.push_back(p);
        numbers_.emplace(p.get(), number);
        // The class id is looked up before begin_object runs, so an unregistered class leaves no
        // opened object behind.
        encoder_->begin_object(number, get_class_id(p.get()));
        try {
            p->serialize(*this);
        } catch (...) {
            log(log_level::err, "Error occurred while serializing object %s", p->to_string());
            encoder_->end_object();
            throw;
        }
        encoder_->end_object();
    } catch (...) {
        spoiled_ = true;
        throw;
    }
}

void serializer::finish() {
    // Checked first, so a spoiled document leaves the output string untouched.
    if (spoiled_)
        BOOST_THROW_EXCEPTION(
            serialization_error("The document is incomplete: an object failed to be written"));
    encoder_->finish();
    output_ += encoder_->result();
}

serializer& serializer::operator<<(std::string const& s) {
    return *this << qstring(s);
}

serializer& serializer::operator<<(qstring const& s) {
    encoder_->write_string(s);
    return *this;
}

serializer& serializer::operator<<(istring const& s) {
    nesting_level const level(istring_depth_);
    if (level.too_deep()) {
        // Set by hand, as an istring written outside any object has no enclosing handler to do it.
        spoiled_ = true;
        BOOST_THROW_EXCEPTION(serialization_error(nesting_too_deep));
    }
    *this << s.text << s.translate;
    encoder_->write_uint(s.number);
    encoder_->begin_array();
    for (auto const& argument : s.arguments)
        *this << argument;
    encoder_->end_array();
    return *this;
}

serializer& serializer::operator<<(double x) {
    encoder_->write_float(x);
    return *this;
}

deserializer::deserializer(std::string const& data, qstring doc_type)
    : decoder_(make_decoder(data, doc_type)) {}

gc_ptr<serializable> deserializer::read_object_ptr() {
    if (decoder_->is_null()) {
        decoder_->read_null();
        return nullptr;
    }
    // An unknown name gives null here without a warning.
    if (decoder_->is_static_name()) return find_static_object(decoder_->read_static_name().str());
    if (decoder_->is_object_ref()) {
        auto const number = decoder_->read_object_ref();
        // Objects still being read count as well, so a child may refer to its parent. With three
        // slots, 0 to 2 are accepted.
        if (number < 0 || static_cast<std::size_t>(number) >= objects_.size())
            throw std::out_of_range("vector::at out of range");
        return objects_[static_cast<std::size_t>(number)];
    }
    // Each object being read holds one reservation, so the size of this list is the current
    // nesting depth.
    if (reserved_.size() >= static_cast<std::size_t>(max_nesting_depth)) decoder_->fail(nesting_too_deep);
    auto const slot = objects_.size();
    objects_.emplace_back();
    reserved_.push_back(slot);
    // Drops the reservation on an exception too, so that the innermost slot is again the enclosing
    // object's.
    struct release_reservation {
        std::vector<std::size_t>& reserved;
        ~release_reservation() { reserved.pop_back(); }
    } const guard{reserved_};
    auto const class_id = decoder_->begin_object(static_cast<int>(slot));
    // The slot is filled from inside the loader, through register_object, not from this result. An
    // object that never registers leaves it empty, and later references to it read as null.
    auto object = load_object_by_value(*this, class_id);
    decoder_->end_object();
    return object;
}

// Does nothing for objects built outside read_object_ptr, which have no number. The first
// registration wins, so a further one during the same read cannot displace the object.
void deserializer::register_object(gc_ptr<serializable> const& p) {
    if (reserved_.empty()) return;
    auto& slot = objects_[reserved_.back()];
    if (!slot) slot = p;
}

void deserializer::finish() {
    decoder_->finish();
    // The index and the copied pointer stay good if a post_load reads more objects and the vector
    // grows; those get their post_load as well. Deferred actions added here still run, since their
    // loop starts afterwards.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (auto const object = objects_[i]) object->post_load(*this);
    for (auto const& action : deferred_)
        action();
}

deserializer& deserializer::operator>>(bool& b) {
    b = decoder_->read_bool();
    return *this;
}

deserializer& deserializer::operator>>(std::string& s) {
    s = decoder_->read_string().str();
    return *this;
}

deserializer& deserializer::operator>>(qstring& s) {
    s = decoder_->read_string();
    return *this;
}

deserializer& deserializer::operator>>(istring& s) {
    nesting_level const level(istring_depth_);
    if (level.too_deep()) decoder_->fail(nesting_too_deep);
    *this >> s.text >> s.translate;
    auto const number = decoder_->read_uint();
    // Refuses 4294967296, which the cast would turn into 0.
    if (number > UINT32_MAX) decoder_->fail("Unsigned integer out of range for type");
    s.number = static_cast<std::uint32_t>(number);
    s.arguments.clear();
    decoder_->begin_array();
    while (!decoder_->is_end()) {
        istring argument;
        *this >> argument;
        s.arguments.push_back(std::move(argument));
    }
    decoder_->end_array();
    return *this;
}

deserializer& deserializer::operator>>(double& x) {
    x = decoder_->read_float();
    return *this;
}

} // namespace tavrenk
