#pragma once

#include "engine/core/Color.h"

namespace Engine {
class LayoutRect;
class Text;
class Selectable;
}  // namespace Engine

namespace Orvenna::Base::DebugMenu {

// A colour from bytes, 0 to 255.
constexpr Engine::Color Rgba(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// Rectangle presets of the debug interface, in canvas units. Sizes are size deltas (the extent
// beyond the anchors) and positions anchored positions.
class RectStyleExtensions {
public:
    static constexpr float DefaultMessageBoxSize = 900;
    static constexpr float DebugMenuScrollRectSize = 900;
    // A choice of the page selector's list: a finger's height.
    static constexpr float DropdownItemHeight = 100;
    // Three quarters of the screen's smaller side, read at each call.
    static float DefaultRootSize();
    static float DefaultMenuSize() { return DefaultRootSize(); }

    static void Stretch(Engine::LayoutRect& rt);
    static void ApplyRootStyle(Engine::LayoutRect& rt);
    static void ApplyMenuStyle(Engine::LayoutRect& rt);
    static void ApplyButtonStyleDefault(Engine::LayoutRect& rt);
    static void ApplyDropdownStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownCaptionStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownArrowStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownScrollRectStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownContentStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownItemStyleDefault(Engine::LayoutRect& rt);
    static void ApplyDropdownItemBackgroundStyle(Engine::LayoutRect& rt) { Stretch(rt); }
    static void ApplyDropdownItemCheckmarkStyle(Engine::LayoutRect& rt);
    static void ApplyDropdownItemLabelStyle(Engine::LayoutRect& rt);
    static void ApplyMenuItemButtonStyle(Engine::LayoutRect& rt);
    static void ApplyDebugMenuContentStyle(Engine::LayoutRect& rt);
    static void ApplyMessageBox(Engine::LayoutRect& rt);
    static void ApplyMessageBoxTitleStyle(Engine::LayoutRect& rt);
    static void ApplyMessageBoxScrollViewStyle(Engine::LayoutRect& rt);
    static void ApplyScrollContentDefault(Engine::LayoutRect& rt) {
        ApplyDropdownScrollRectStyle(rt);
    }
    static void ApplyScrollbarStyle(Engine::LayoutRect& rt);
    static void ApplyScrollbarSlidingAreaStyle(Engine::LayoutRect& rt);
    static void ApplyScrollbarHandleStyle(Engine::LayoutRect& rt);
    static void ApplyViewportStyleDefault(Engine::LayoutRect& rt) { Stretch(rt); }
    // Over the device's safe area of the element's canvas.
    static void ApplyFPSRootStyle(Engine::LayoutRect& rt);
    static void ApplyFPSTextStyle(Engine::LayoutRect& rt);
};

// Text presets; each also applies the rectangle preset of its name where there is one.
class UIDebugTextStyleExtensions {
public:
    // Size 32, black, centred, "placeholder", no touches.
    static void ApplyDefaultStyle(Engine::Text& text);
    static void ApplyMenuItemButtonStyle(Engine::Text& text);
    static void ApplyDropdownCaptionStyle(Engine::Text& text);
    static void ApplyDropdownArrowStyle(Engine::Text& text);
    static void ApplyDropdownItemCheckmarkStyle(Engine::Text& text);
    static void ApplyDropdownItemLabelStyle(Engine::Text& text);
    static void ApplyMessageBoxTitleStyle(Engine::Text& text);
    static void ApplyMessageBoxMessageStyle(Engine::Text& text);
    // Lower left, size 24, green, never wrapped or cut.
    static void ApplyFPSTextStyle(Engine::Text& text);
};

// The colour blocks of the page selector and the scrollbar (the same four tints).
class SelectableColorsExtensions {
public:
    static void ApplyDropdownColors(Engine::Selectable& selectable);
    static void ApplyScrollbarColors(Engine::Selectable& selectable);
};

}  // namespace Orvenna::Base::DebugMenu
