#pragma once

namespace Orvenna::GameFramework::Presets {

// Published on the default message broker once the texts have been reloaded in a newly chosen
// language.
struct LanguageChanged {};

}  // namespace Orvenna::GameFramework::Presets
