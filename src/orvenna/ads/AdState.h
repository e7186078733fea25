#pragma once

namespace Orvenna::Ads {

// The state of one ad slot as the implementation reports it.
enum class AdState { NotReady = 0, Loading = 1, Ready = 2 };

}  // namespace Orvenna::Ads
