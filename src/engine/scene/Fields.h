#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Object;
class FieldVisitor;
class AssetReferenceBase;

// Something with stored fields: a component, or a plain record inside one. It names each field
// once, and that one list drives loading from templates and copying.
class FieldList {
public:
    virtual ~FieldList() = default;
    virtual void DescribeFields(FieldVisitor& fields) = 0;
};

// A reference field, seen without its type.
class ReferenceSlot {
public:
    virtual ~ReferenceSlot() = default;
    virtual Object* Get() const = 0;
    // False, and nothing set, when the object is not of the field's type.
    virtual bool Set(Object* target) = 0;
    virtual const std::type_info& Type() const = 0;
};

// A list field, seen without its element type.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element i as the field named by FieldVisitor::kElement.
    virtual void VisitElement(FieldVisitor& fields, std::size_t index) = 0;
};

// Walks the stored fields of a FieldList. Readers (templates), writers and the copier implement
// it; field owners only call Field(), which picks the overload by type.
class FieldVisitor {
public:
    // The name under which list elements are visited.
    static constexpr std::string_view kElement = "";

    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec2& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    // An enumeration stored by name; `names[i]` is the name of value i.
    virtual void Enum(std::string_view name, int& value,
                      std::span<const std::string_view> names) = 0;
    virtual void Reference(std::string_view name, ReferenceSlot& slot) = 0;
    virtual void Asset(std::string_view name, AssetReferenceBase& asset) = 0;
    virtual void Record(std::string_view name, FieldList& record) = 0;
    virtual void List(std::string_view name, ListSlot& list) = 0;

    template <class T>
    void Field(std::string_view name, Handle<T>& handle);
    template <class T>
    void Field(std::string_view name, std::vector<T>& values);
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value, std::span<const std::string_view> names) {
        int raw = static_cast<int>(value);
        Enum(name, raw, names);
        value = static_cast<E>(raw);
    }
    template <class R>
        requires std::is_base_of_v<FieldList, R>
    void Field(std::string_view name, R& record) {
        Record(name, record);
    }
    template <class A>
        requires std::is_base_of_v<AssetReferenceBase, A>
    void Field(std::string_view name, A& asset) {
        Asset(name, asset);
    }
};

namespace detail {

template <class T>
class TypedReferenceSlot final : public ReferenceSlot {
public:
    explicit TypedReferenceSlot(Handle<T>& handle) : handle_(handle) {}
    Object* Get() const override { return handle_.Get(); }
    bool Set(Object* target) override {
        if (!target) {
            handle_.Reset();
            return true;
        }
        auto* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        handle_ = Handle<T>(typed);
        return true;
    }
    const std::type_info& Type() const override { return typeid(T); }

private:
    Handle<T>& handle_;
};

template <class T>
class VectorSlot final : public ListSlot {
public:
    explicit VectorSlot(std::vector<T>& values) : values_(values) {}
    std::size_t Size() const override { return values_.size(); }
    void Resize(std::size_t size) override { values_.resize(size); }
    void VisitElement(FieldVisitor& fields, std::size_t index) override {
        fields.Field(FieldVisitor::kElement, values_[index]);
    }

private:
    std::vector<T>& values_;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, Handle<T>& handle) {
    detail::TypedReferenceSlot<T> slot(handle);
    Reference(name, slot);
}

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& values) {
    detail::VectorSlot<T> slot(values);
    List(name, slot);
}

}  // namespace Engine
