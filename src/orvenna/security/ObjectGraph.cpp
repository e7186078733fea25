/*
 * Turns a tree of records into one flat table of bytes and back, driven both ways by the records'
 * own DescribeFields. Writing gives each record its own entry in the table, and the parent stores
 * only that entry's index. Reading takes two passes: the first walks all the bytes to check the
 * layout and note where each object's fields start, the second begins at object 0 and jumps to
 * those places to fill the records. Both directions look types up in one registry behind a lock.
 * Malformed input ends the read through an internal exception that Deserialize turns into null.
 */
#include "orvenna/security/ObjectGraph.h"

#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Color.h"
#include "engine/core/Exception.h"

namespace Orvenna::Security {

namespace {

// These numbers are stored in the data, so renumbering one makes existing graphs unreadable. The
// fixed underlying type lets the reader cast any byte to Kind; SkipValue then rejects the unknown
// ones.
enum Kind : std::uint8_t {
    kBool = 1,
    kInt = 2,
    kFloat = 3,
    kText = 4,
    kVec2 = 5,
    kVec3 = 6,
    kVec4 = 7,
    kColor = 8,
    kEnum = 9,
    kRecord = 10,
    kList = 11,
};

struct TypeTable {
    std::mutex lock;
    std::vector<SerializableTypes::Entry> entries;
};
// The table is built on first use, so registrations that run during static initialization find it
// ready whatever order the source files are initialized in.
TypeTable& Types() {
    static TypeTable table;
    return table;
}

// The malformed graph that the reader gives up on.
struct BadGraph {};

class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    // Writes the low byte first on any machine: 258 becomes 02 01 00 00.
    void U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> out;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8() {
        Need(1);
        return bytes_[at_++];
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return v;
    }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text() {
        const std::uint32_t size = U32();
        // The length is checked before the string is made, so a huge length in a short graph is
        // refused without allocating for it.
        Need(size);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return text;
    }
    std::size_t Position() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    // Relies on at_ never passing the end, which holds because Seek is only given values that came
    // from Position. Subtracting, rather than adding count to at_, cannot overflow: with 10 bytes
    // and at_ at 8, a request for 4 finds 2 left and throws.
    void Need(std::size_t count) const {
        if (bytes_.size() - at_ < count) throw BadGraph{};
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Writes one object's fields; records become further objects of the table.
class FieldWriter final : public Engine::FieldVisitor {
public:
    FieldWriter(std::vector<Writer>& objects, Writer& fields) : objects_(objects), out_(fields) {}

    // Appends the record and, through Record, everything nested in it, and returns its index. The
    // lookup uses the record's dynamic type, so a nested record of an unregistered type throws
    // just as the root does.
    static std::uint32_t Add(std::vector<Writer>& objects, Engine::FieldList& record) {
        const auto* entry = SerializableTypes::Find(typeid(record));
        if (!entry) {
            throw Engine::ArgumentException("The type " + Engine::TypeName(typeid(record)) +
                                            " is not registered as serializable.");
        }
        const auto index = static_cast<std::uint32_t>(objects.size());
        // The slot is taken before the fields are visited, which gives parents lower indices than
        // their children. A root holding records a and c, with b inside a, yields root 0, a 1, b
        // 2, c 3.
        objects.emplace_back();
        // The fields go to a separate buffer because their count, which precedes them in the
        // output, is known only after the visit.
        Writer body;
        std::uint32_t count = 0;
        FieldWriter fields(objects, body);
        record.DescribeFields(fields);
        count = fields.count_;
        // Fetched only now: nested calls of Add grow the vector and may move its elements, so a
        // reference taken before DescribeFields could dangle.
        Writer& object = objects[index];
        object.Text(entry->name);
        object.U32(count);
        object.out.insert(object.out.end(), body.out.begin(), body.out.end());
        return index;
    }

    void Field(std::string_view name, bool& v) override { Head(name, kBool).U8(v ? 1 : 0); }
    void Field(std::string_view name, int& v) override {
        Head(name, kInt).U32(static_cast<std::uint32_t>(v));
    }
    void Field(std::string_view name, float& v) override { Head(name, kFloat).F32(v); }
    void Field(std::string_view name, std::string& v) override { Head(name, kText).Text(v); }
    // Passing the address of x relies on the vector's components lying next to each other as
    // floats.
    void Field(std::string_view name, glm::vec2& v) override { Floats(name, kVec2, &v.x, 2); }
    void Field(std::string_view name, glm::vec3& v) override { Floats(name, kVec3, &v.x, 3); }
    void Field(std::string_view name, glm::vec4& v) override { Floats(name, kVec4, &v.x, 4); }
    void Field(std::string_view name, Engine::Color& v) override {
        float values[4] = {v.r, v.g, v.b, v.a};
        Floats(name, kColor, values, 4);
    }
    // The name is stored instead of the number, so the names may be reordered without changing the
    // meaning of old graphs, while renaming one breaks them. A number outside the names is written
    // as empty text.
    void Enum(std::string_view name, int& v, std::span<const std::string_view> names) override {
        Head(name, kEnum)
            .Text(v >= 0 && static_cast<std::size_t>(v) < names.size()
                      ? names[static_cast<std::size_t>(v)]
                      : std::string_view());
    }
    // Head is not called, so the field count stays in step with what was really written.
    void Reference(std::string_view, Engine::ReferenceSlot&) override {}
    void Asset(std::string_view, Engine::AssetReferenceBase&) override {}
    void Record(std::string_view name, Engine::FieldList& record) override {
        const std::uint32_t index = Add(objects_, record);
        Head(name, kRecord).U32(index);
    }
    void List(std::string_view name, Engine::ListSlot& list) override {
        Head(name, kList).U32(static_cast<std::uint32_t>(list.Size()));
        for (std::size_t i = 0; i < list.Size(); ++i) {
            // Each element is written by a visitor of its own with inElement_ set, so it gets a
            // kind byte but no name and does not raise the owner's field count. Records in the
            // list still go into the shared object table.
            Writer element;
            std::vector<Writer>& objects = objects_;
            FieldWriter inner(objects, element);
            inner.inElement_ = true;
            list.VisitElement(inner, i);
            out_.out.insert(out_.out.end(), element.out.begin(), element.out.end());
        }
    }

private:
    // Starts a value and returns the stream for its content. Every stored field passes through
    // here once, which is what keeps count_ right.
    Writer& Head(std::string_view name, Kind kind) {
        if (!inElement_) {
            ++count_;
            out_.Text(name);
        }
        out_.U8(kind);
        return out_;
    }
    void Floats(std::string_view name, Kind kind, const float* values, int count) {
        Writer& w = Head(name, kind);
        for (int i = 0; i < count; ++i) w.F32(values[i]);
    }

    std::vector<Writer>& objects_;
    Writer& out_;
    std::uint32_t count_ = 0;
    bool inElement_ = false;
};

// Reads objects back into records, each field by the kind its owner expects.
class GraphReader {
public:
    GraphReader(std::span<const std::uint8_t> bytes, const SerializationBinder& binder)
        : reader_(bytes), binder_(binder) {}

    // Runs the layout pass over the whole table, then makes the root and fills it. The root is the
    // one object made through a registered factory; nested records already exist inside their
    // owners.
    std::unique_ptr<Engine::FieldList> ReadRoot() {
        if (reader_.U32() != 0x3147564F) throw BadGraph{};  // "OVG1"
        // The count needs no upper limit here: each object takes bytes, so an exaggerated count
        // runs into the end of the data and throws.
        const std::uint32_t count = reader_.U32();
        if (count == 0) throw BadGraph{};
        // Index the objects: each one's type and where its fields start.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string type = reader_.Text();
            // The mapped name is what gets stored, so the later lookups see only the binder's
            // result.
            if (binder_) type = binder_(type);
            const std::uint32_t fields = reader_.U32();
            offsets_.push_back({type, fields, reader_.Position()});
            for (std::uint32_t f = 0; f < fields; ++f) {
                reader_.Text();
                // Walking over each value checks its kind and length now, and leaves the reader at
                // the next field or object.
                SkipValue(static_cast<Kind>(reader_.U8()));
            }
        }
        if (!reader_.AtEnd()) throw BadGraph{};
        const auto* entry = Registered(offsets_[0].type);
        auto root = entry->make();
        Fill(0, *root, 0);
        return root;
    }

    struct Value {
        Kind kind;
        std::size_t at;  // where the value starts
    };

    // Fills `record` from object `index`.
    void Fill(std::uint32_t index, Engine::FieldList& record, int depth) {
        // The index comes from the data and may point anywhere. The root has depth 0, so records
        // down to depth 64 are accepted and depth 65 is refused.
        if (index >= offsets_.size() || depth > ObjectGraph::kMaxDepth) throw BadGraph{};
        // building_ holds the objects on the path from the root to here. If 0 holds 1 and 1 holds
        // 0 again, the second insert of 0 fails.
        if (!building_.insert(index).second) throw BadGraph{};  // a cycle
        const auto& object = offsets_[index];
        const auto* entry = Registered(object.type);
        // The owner has already fixed the record's class, so the stored type must be exactly that
        // class; a derived one is refused too.
        if (*entry->type != typeid(record)) throw BadGraph{};
        // Values are gathered by name first, so the stored order need not match the order in which
        // the type describes its fields. A repeated name keeps its last value.
        std::map<std::string, Value, std::less<>> values;
        reader_.Seek(object.start);
        for (std::uint32_t f = 0; f < object.fields; ++f) {
            std::string name = reader_.Text();
            const auto kind = static_cast<Kind>(reader_.U8());
            values[std::move(name)] = {kind, reader_.Position()};
            SkipValue(kind);
        }
        FieldReader fields(*this, values, depth);
        record.DescribeFields(fields);
        // A field missing from the graph keeps the value it had, but a stored one nobody asked for
        // is an error. With a and b stored and a type that describes a and c, used is 1 against 2
        // values, so the graph is refused.
        if (fields.used != values.size()) throw BadGraph{};  // a field its type lacks
        // Leaving the path lets another field name the same object; each such field is filled with
        // its own copy of the values.
        building_.erase(index);
    }

    class FieldReader final : public Engine::FieldVisitor {
    public:
        FieldReader(GraphReader& graph, const std::map<std::string, Value, std::less<>>& values,
                    int depth)
            : graph_(graph), values_(values), depth_(depth) {}

        void Field(std::string_view name, bool& v) override {
            if (At(name, kBool)) v = graph_.reader_.U8() != 0;
        }
        void Field(std::string_view name, int& v) override {
            if (At(name, kInt)) v = static_cast<int>(graph_.reader_.U32());
        }
        void Field(std::string_view name, float& v) override {
            if (At(name, kFloat)) v = graph_.reader_.F32();
        }
        void Field(std::string_view name, std::string& v) override {
            if (At(name, kText)) v = graph_.reader_.Text();
        }
        void Field(std::string_view name, glm::vec2& v) override { Floats(name, kVec2, &v.x, 2); }
        void Field(std::string_view name, glm::vec3& v) override { Floats(name, kVec3, &v.x, 3); }
        void Field(std::string_view name, glm::vec4& v) override { Floats(name, kVec4, &v.x, 4); }
        void Field(std::string_view name, Engine::Color& v) override {
            // Starts from the present colour, which is replaced only when the graph has a value
            // for it.
            float values[4] = {v.r, v.g, v.b, v.a};
            if (Floats(name, kColor, values, 4)) v = {values[0], values[1], values[2], values[3]};
        }
        void Enum(std::string_view name, int& v, std::span<const std::string_view> names) override {
            if (!At(name, kEnum)) return;
            const std::string text = graph_.reader_.Text();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == text) {
                    v = static_cast<int>(i);
                    return;
                }
            }
            throw BadGraph{};
        }
        void Reference(std::string_view name, Engine::ReferenceSlot&) override { Refuse(name); }
        void Asset(std::string_view name, Engine::AssetReferenceBase&) override { Refuse(name); }
        void Record(std::string_view name, Engine::FieldList& record) override {
            if (!At(name, kRecord)) return;
            const std::uint32_t index = graph_.reader_.U32();
            const std::size_t resume = graph_.reader_.Position();
            graph_.Fill(index, record, depth_ + 1);
            graph_.reader_.Seek(resume);
        }
        void List(std::string_view name, Engine::ListSlot& list) override {
            if (!At(name, kList)) return;
            const std::uint32_t count = graph_.reader_.U32();
            // Limits how many elements Resize may create to 1048576.
            if (count > (1u << 20)) throw BadGraph{};
            list.Resize(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                const auto kind = static_cast<Kind>(graph_.reader_.U8());
                // An element has no stored name, so it is offered as a one-entry map under
                // kElement. That lets the same visitor, with its kind checks, read it like a
                // field.
                std::map<std::string, Value, std::less<>> element{
                    {std::string(kElement), {kind, graph_.reader_.Position()}}};
                FieldReader inner(graph_, element, depth_);
                list.VisitElement(inner, i);
                // Exactly one value must have been taken; an element that was not read at all is
                // refused.
                if (inner.used != 1) throw BadGraph{};
                // Reading a nested record or list moves the reader about. Going back to the
                // element's start and skipping by kind always lands on the next element.
                graph_.reader_.Seek(element.begin()->second.at);
                graph_.SkipValue(kind);
            }
        }

        std::size_t used = 0;

    private:
        // Positions the reader at the field's value; false when the graph has none for it.
        bool At(std::string_view name, Kind kind) {
            auto it = values_.find(name);
            if (it == values_.end()) return false;
            if (it->second.kind != kind) throw BadGraph{};
            ++used;
            graph_.reader_.Seek(it->second.at);
            return true;
        }
        bool Floats(std::string_view name, Kind kind, float* values, int count) {
            if (!At(name, kind)) return false;
            for (int i = 0; i < count; ++i) values[i] = graph_.reader_.F32();
            return true;
        }
        // Only a graph that does store a value under this name is refused; a field that is simply
        // absent passes.
        void Refuse(std::string_view name) {
            if (values_.find(name) != values_.end()) throw BadGraph{};
        }

        GraphReader& graph_;
        const std::map<std::string, Value, std::less<>>& values_;
        int depth_;
    };

    // Moves past one value without keeping it. A record is skipped as its index alone, since its
    // content stands elsewhere in the table.
    void SkipValue(Kind kind) {
        switch (kind) {
            case kBool: reader_.U8(); return;
            case kInt:
            case kFloat:
            case kRecord: reader_.U32(); return;
            case kText:
            case kEnum: reader_.Text(); return;
            case kVec2:
            case kVec3:
            case kVec4:
            case kColor:
                for (int i = 0; i < (kind == kVec2 ? 2 : kind == kVec3 ? 3 : 4); ++i) reader_.U32();
                return;
            case kList: {
                const std::uint32_t count = reader_.U32();
                // Lists within lists recurse here, so their nesting is limited as well: the 65th
                // level throws.
                if (++skipDepth_ > ObjectGraph::kMaxDepth) throw BadGraph{};
                for (std::uint32_t i = 0; i < count; ++i)
                    SkipValue(static_cast<Kind>(reader_.U8()));
                --skipDepth_;
                return;
            }
        }
        throw BadGraph{};
    }

private:
    // Compares the name only, not the module, and the first entry registered under it wins.
    const SerializableTypes::Entry* Registered(const std::string& type) const {
        std::lock_guard lock(Types().lock);
        for (const auto& entry : Types().entries) {
            if (entry.name == type) return &entry;
        }
        throw BadGraph{};
    }

    struct Offset {
        std::string type;
        std::uint32_t fields;
        std::size_t start;
    };
    Reader reader_;
    const SerializationBinder& binder_;
    std::vector<Offset> offsets_;
    std::set<std::uint32_t> building_;
    int skipDepth_ = 0;
};

}  // namespace

// Entries are appended without a check for duplicates; the searches return the earliest match.
void SerializableTypes::Add(Entry entry) {
    std::lock_guard lock(Types().lock);
    Types().entries.push_back(std::move(entry));
}

const SerializableTypes::Entry* SerializableTypes::Find(const std::string& name,
                                                        const std::string& assembly) {
    std::lock_guard lock(Types().lock);
    for (const auto& entry : Types().entries) {
        if (entry.name == name && entry.assembly == assembly) return &entry;
    }
    return nullptr;
}

const SerializableTypes::Entry* SerializableTypes::Find(const std::type_info& type) {
    std::lock_guard lock(Types().lock);
    for (const auto& entry : Types().entries) {
        // The type_info objects are compared by value, as one type may have several of them at
        // different addresses.
        if (*entry.type == type) return &entry;
    }
    return nullptr;
}

std::vector<std::uint8_t> ObjectGraph::Serialize(Engine::FieldList& root) {
    std::vector<Writer> objects;
    // The root must be added first, because the reader takes object 0 as the root.
    FieldWriter::Add(objects, root);
    Writer out;
    out.U32(0x3147564F);
    out.U32(static_cast<std::uint32_t>(objects.size()));
    for (const Writer& object : objects)
        out.out.insert(out.out.end(), object.out.begin(), object.out.end());
    // A member of a local is not moved on return by itself; without the move the whole buffer
    // would be copied.
    return std::move(out.out);
}

std::unique_ptr<Engine::FieldList> ObjectGraph::Deserialize(std::span<const std::uint8_t> bytes,
                                                            const SerializationBinder& binder) {
    // Only BadGraph becomes null. Other exceptions, such as one thrown by the binder, reach the
    // caller.
    try {
        GraphReader reader(bytes, binder);
        return reader.ReadRoot();
    } catch (const BadGraph&) {
        return nullptr;
    }
}

}  // namespace Orvenna::Security
