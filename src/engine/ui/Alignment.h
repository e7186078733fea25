#pragma once

#include <string_view>

namespace Engine {

// Where content sits in a box: rows from the top, columns from the left.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
inline constexpr std::string_view kTextAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};

// 0 left, 0.5 centre, 1 right.
inline float ColumnFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float RowFraction(TextAnchor anchor) {
    const int row = static_cast<int>(anchor) / 3;
    return static_cast<float>(row) * 0.5f;
}

}  // namespace Engine
