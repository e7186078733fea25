#pragma once

#include <string>
#include <typeinfo>

#include "engine/assets/AssetStore.h"

namespace Engine {

// An asset field: the address a template names, and the asset once something asks for it.
// Templates set the address; copying a component copies the address, not the loaded asset.
class AssetReferenceBase {
public:
    AssetReferenceBase() = default;
    explicit AssetReferenceBase(std::string address) : address_(std::move(address)) {}
    virtual ~AssetReferenceBase() = default;

    const std::string& Address() const { return address_; }
    bool HasAddress() const { return !address_.empty(); }
    // A new address lets go of the asset loaded for the old one.
    void SetAddress(std::string address) {
        if (address == address_) return;
        ReleaseAsset();
        address_ = std::move(address);
    }
    virtual const std::type_info& AssetType() const = 0;
    // Gives up the loaded asset, if any; the address stays.
    virtual void ReleaseAsset() = 0;

protected:
    AssetReferenceBase(const AssetReferenceBase&) = default;
    AssetReferenceBase& operator=(const AssetReferenceBase&) = default;

private:
    std::string address_;
};

template <class T>
class AssetReference final : public AssetReferenceBase {
public:
    AssetReference() = default;
    explicit AssetReference(std::string address) : AssetReferenceBase(std::move(address)) {}
    AssetReference(const AssetReference& other) : AssetReferenceBase(other) {}
    AssetReference& operator=(const AssetReference& other) {
        if (this != &other) SetAddress(other.Address());
        return *this;
    }
    ~AssetReference() override { ReleaseAsset(); }

    const std::type_info& AssetType() const override { return typeid(T); }
    void ReleaseAsset() override {
        handle_.Release();
        handle_ = {};
    }

    // The asset, loaded now on first use; throws LoadException when the address is bad.
    T& Get() {
        if (!handle_.IsValid() || (handle_.IsDone() && !handle_.Succeeded())) {
            handle_ = AssetStore::Current().LoadNow<T>(Address());
        } else if (!handle_.IsDone()) {
            // A load in flight finishes later; this use cannot wait for it.
            AssetHandle<T> now = AssetStore::Current().LoadNow<T>(Address());
            handle_.Release();
            handle_ = now;
        }
        return handle_.Result();
    }
    // Starts loading on a later frame, or returns the load under way.
    AssetHandle<T> LoadAsync() {
        if (!handle_.IsValid()) handle_ = AssetStore::Current().Load<T>(Address());
        return handle_;
    }
    // The asset when it is loaded, else nullptr.
    T* Loaded() const { return handle_.Succeeded() ? &handle_.Result() : nullptr; }

private:
    AssetHandle<T> handle_;
};

}  // namespace Engine
