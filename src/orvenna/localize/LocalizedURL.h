#pragma once

#include "engine/scene/Fields.h"
#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Localize {

// One entry of a per-language list of pages, chosen by the current language. It names only the
// language; the page itself belongs to whoever keeps the list.
struct LocalizedURL : Engine::FieldList {
    LanguageType language = LanguageType::ENGLISH;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Orvenna::Localize
