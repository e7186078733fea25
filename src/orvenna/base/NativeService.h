#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Screen.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Native {

// The platform's share sheet.
class NativeServiceImpl {
public:
    virtual ~NativeServiceImpl() = default;
    // Any of the three may be missing.
    virtual void ShowShareIntent(const std::optional<std::string>& text,
                                 const std::optional<std::string>& url,
                                 const std::optional<std::string>& imagePath) = 0;
};

// The desktop's share sheet stand-in.
class NativeServiceImplDesktop final : public NativeServiceImpl {
public:
    void ShowShareIntent(const std::optional<std::string>& text,
                         const std::optional<std::string>& url,
                         const std::optional<std::string>& imagePath) override;
};

// The device's own features that need a scene object.
class NativeService : public Base::Service::SceneObjectService<NativeService> {
public:
    NativeService();

    // Opens the share sheet with the text followed by the non-empty hash tags: "#a" when the
    // text is missing or empty, else " #a" for each. The rectangle (where a tablet anchors its
    // sheet) is not used here.
    virtual void Share(const std::optional<std::string>& text,
                       const std::optional<std::string>& url,
                       const std::optional<std::string>& imagePath,
                       const std::optional<std::vector<std::string>>& hashTags,
                       Engine::ScreenRect rect = {});

    // For tests and ports.
    void SetImpl(std::unique_ptr<NativeServiceImpl> impl) { impl_ = std::move(impl); }

    static std::optional<std::string> WithHashTags(
        std::optional<std::string> text, const std::optional<std::vector<std::string>>& hashTags);

private:
    std::unique_ptr<NativeServiceImpl> impl_;
};

}  // namespace Orvenna::Native
