#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace Engine {

// A file's raw content, as text or bytes: .txt, .json and .bytes files by address.
class TextAsset {
public:
    explicit TextAsset(std::string content) : content_(std::move(content)) {}

    const std::string& Text() const { return content_; }
    std::span<const std::byte> Bytes() const {
        return std::as_bytes(std::span<const char>(content_.data(), content_.size()));
    }

private:
    std::string content_;
};

}  // namespace Engine
