/*
 * Fills the fields of a FieldList from a JSON object. The target drives the reading: Read calls
 * its DescribeFields, which visits the fields by name, and the overload for each type fetches the
 * value with Take, checks it and stores it. Take also notes the key, so that CheckAllUsed can
 * refuse keys left over after the visit. Records and list elements get a nested reader with a
 * longer path and the same message prefix and resolver. An error throws at once, and fields stored
 * before it keep their new values.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetReference.h"
#include "engine/core/Exception.h"

namespace Engine {
namespace {

using json = nlohmann::json;

// The value 0 to 15 of a hex digit in either case, or -1 for another character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes `color` only once all digits have parsed. "#FF8000" gives 1, 128/255 (about 0.502), 0 and
// alpha 1.
bool ParseHexColor(const std::string& text, Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1 because the six-digit form never reaches the fourth channel.
    float channels[4] = {1, 1, 1, 1};
    // Pair i sits at characters 2i+1 and 2i+2, after the '#': three rounds for length 7, four for
    // length 9.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[i * 2 + 1]);
        const int low = HexDigit(text[i * 2 + 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string_view KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        // Signed, unsigned and floating-point numbers are separate types in the library and share
        // this answer.
        default: return "a number";
    }
}

}  // namespace

JsonFieldReader::JsonFieldReader(const json* object, const json* element, std::string where,
                                 std::string path, const ReferenceResolver* references)
    : object_(object),
      element_(element),
      where_(std::move(where)),
      path_(std::move(path)),
      references_(references) {}

void JsonFieldReader::Read(const json& object, FieldList& target, std::string where,
                           const ReferenceResolver* references) {
    JsonFieldReader reader(&object, nullptr, std::move(where), std::string(), references);
    // Checked after the reader is made, since its Fail builds the message, and before the visit,
    // which looks up keys.
    if (!object.is_object())
        reader.Fail("", fmt::format("expected an object, not {}", KindOf(object)));
    target.DescribeFields(reader);
    reader.CheckAllUsed();
}

const json* JsonFieldReader::Take(std::string_view name) {
    // A list element has no keys: it answers to kElement alone, and other names leave their field
    // unchanged.
    if (!object_) return name == kElement ? element_ : nullptr;
    auto found = object_->find(name);
    if (found == object_->end()) return nullptr;
    // CheckAllUsed compares against this list; a key not noted here would be reported as unknown.
    used_.emplace_back(name);
    return &*found;
}

std::string JsonFieldReader::PathOf(std::string_view name) const {
    if (name.empty()) return path_;
    return path_.empty() ? std::string(name) : fmt::format("{}.{}", path_, name);
}

void JsonFieldReader::Fail(std::string_view name, std::string_view problem) const {
    const std::string path = PathOf(name);
    if (path.empty()) {
        // The whole value is wrong; drop the separator that would lead to a field.
        std::string where = where_;
        // An example: "settings.json: " becomes "settings.json", so that the message does not get
        // two colons.
        while (!where.empty() &&
               (where.back() == ' ' || where.back() == '.' || where.back() == ':')) {
            where.pop_back();
        }
        throw LoadException(fmt::format("{}: {}", where, problem));
    }
    throw LoadException(fmt::format("{}{}: {}", where_, path, problem));
}

void JsonFieldReader::CheckAllUsed() const {
    // An element reader has no keys to check; a record inside a list is checked by Record.
    if (!object_) return;
    for (const auto& [key, value] : object_->items()) {
        if (std::find(used_.begin(), used_.end(), key) == used_.end()) {
            Fail(key, "no such field");
        }
    }
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    const json* v = Take(name);
    if (!v) return;
    // Null is a value of the wrong kind here, not a missing key. Only references and assets accept
    // it.
    if (!v->is_boolean()) Fail(name, fmt::format("expected true or false, not {}", KindOf(*v)));
    value = v->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_number()) Fail(name, fmt::format("expected a number, not {}", KindOf(*v)));
    // Read as a double, which holds every int exactly, so 3.0 is accepted, 3.5 is refused and a
    // large value is still intact for the range check.
    const double number = v->get<double>();
    if (number != std::floor(number)) Fail(name, "expected a whole number");
    // Must come before the cast: converting a double that does not fit into an int is undefined
    // behaviour.
    if (number < INT_MIN || number > INT_MAX) Fail(name, "the number is out of range");
    value = static_cast<int>(number);
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_number()) Fail(name, fmt::format("expected a number, not {}", KindOf(*v)));
    value = v->get<float>();
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, fmt::format("expected a string, not {}", KindOf(*v)));
    value = v->get<std::string>();
}

// `values` must point at `count` floats in a row. They are written only after the size and all
// elements have been checked, so a bad array changes none of them.
void JsonFieldReader::ReadFloats(std::string_view name, float* values, int count) {
    const json* v = Take(name);
    if (!v) return;
    const auto size = static_cast<std::size_t>(count);
    if (!v->is_array() || v->size() != size ||
        !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); })) {
        Fail(name, fmt::format("expected an array of {} numbers", count));
    }
    for (std::size_t i = 0; i < size; ++i) values[i] = (*v)[i].get<float>();
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) {
    // Relies on the vector's components lying next to each other, starting at x.
    ReadFloats(name, &value.x, 2);
}

void JsonFieldReader::Field(std::string_view name, glm::vec3& value) {
    ReadFloats(name, &value.x, 3);
}

void JsonFieldReader::Field(std::string_view name, glm::vec4& value) {
    ReadFloats(name, &value.x, 4);
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
    const json* v = Take(name);
    if (!v) return;
    if (v->is_string()) {
        if (!ParseHexColor(v->get<std::string>(), value)) {
            Fail(name, fmt::format("expected a colour as #RRGGBB or #RRGGBBAA, not \"{}\"",
                                   v->get<std::string>()));
        }
        return;
    }
    const bool numbers = v->is_array() && std::all_of(v->begin(), v->end(),
                                                      [](const json& e) { return e.is_number(); });
    // The size test also refuses an empty array, for which all_of is true.
    if (!numbers || v->size() < 3 || v->size() > 4) {
        Fail(name, "expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
    // Array components are stored as written, without the division by 255 that hex digits get; [1,
    // 0.5, 0] has alpha 1.
    value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
             v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
}

// Stores the position in `names`, so their order must match the enumeration's values: the second
// name gives 1. Matching is case-sensitive, and a value that is not a string ends at the same
// error as an unknown name.
void JsonFieldReader::Enum(std::string_view name, int& value,
                           std::span<const std::string_view> names) {
    const json* v = Take(name);
    if (!v) return;
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                value = static_cast<int>(i);
                return;
            }
        }
    }
    Fail(name, fmt::format("expected one of {}", fmt::join(names, ", ")));
}

void JsonFieldReader::Reference(std::string_view name, ReferenceSlot& slot) {
    const json* v = Take(name);
    if (!v) return;
    if (v->is_null()) {
        slot.Set(nullptr);
        return;
    }
    if (!v->is_string()) {
        Fail(name, fmt::format("expected a path such as \"Body/Title\", not {}", KindOf(*v)));
    }
    if (!references_) Fail(name, "references can only be set inside a template");
    // The resolver returns only the problem; Fail adds the file and the field path.
    const std::string problem = references_->Resolve(v->get<std::string>(), slot);
    if (!problem.empty()) Fail(name, problem);
}

void JsonFieldReader::Asset(std::string_view name, AssetReferenceBase& asset) {
    const json* v = Take(name);
    if (!v) return;
    if (v->is_null()) {
        asset.SetAddress({});
        return;
    }
    if (!v->is_string()) Fail(name, fmt::format("expected an address, not {}", KindOf(*v)));
    asset.SetAddress(v->get<std::string>());
}

void JsonFieldReader::Record(std::string_view name, FieldList& record) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_object()) Fail(name, fmt::format("expected an object, not {}", KindOf(*v)));
    // The nested reader has its own list of used keys, so an unknown key inside the record is
    // reported with its full path, such as "record.key".
    JsonFieldReader reader(v, nullptr, where_, PathOf(name), references_);
    record.DescribeFields(reader);
    reader.CheckAllUsed();
}

void JsonFieldReader::List(std::string_view name, ListSlot& list) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, fmt::format("expected an array, not {}", KindOf(*v)));
    // The list takes the array's length before elements are visited by index; an empty array gives
    // an empty list.
    list.Resize(v->size());
    const std::string path = PathOf(name);
    for (std::size_t i = 0; i < v->size(); ++i) {
        JsonFieldReader element(nullptr, &(*v)[i], where_, fmt::format("{}[{}]", path, i),
                                references_);
        list.VisitElement(element, i);
    }
}

json ParseJson(std::string_view text, std::string_view fileName) {
    try {
        return json::parse(text);
    } catch (const json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without its tag;
        // a number too large for a double ("1e999") is an out_of_range error, not a parse error.
        std::string_view message = error.what();
        // Only the part up to the first "] " is dropped; a message without it is kept whole.
        if (auto close = message.find("] "); close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
        throw LoadException(fmt::format("{}: malformed JSON: {}", fileName, message));
    }
}

void ReadJsonFields(std::string_view text, FieldList& target, std::string_view fileName) {
    // Without a resolver a reference field can only be null here; a path in it is an error.
    JsonFieldReader::Read(ParseJson(text, fileName), target, fmt::format("{}: ", fileName),
                          nullptr);
}

}  // namespace Engine
