#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Orvenna::Analytics {

// Adds a debug page of buttons that do not close the menu (debug builds only; nothing else).
void AddButtonPage(const std::string& name,
                   std::vector<std::pair<std::string, std::function<void()>>> buttons);

}  // namespace Orvenna::Analytics
