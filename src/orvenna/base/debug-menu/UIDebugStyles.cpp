/*
 * Holds the fixed looks of the debug interface as functions that write anchors, offsets, sizes,
 * fonts and tints into an existing element. They keep no state, so they can be applied again at
 * will, and the last one applied wins for the values it sets. Many text presets first place the
 * text's own rectangle through the matching rectangle preset, then set font and colour. Sizes are
 * mostly constants; the root and menu sizes follow the screen.
 */
#include "orvenna/base/debug-menu/UIDebugStyles.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "orvenna/base/LayoutRectExtensions.h"

namespace Orvenna::Base::DebugMenu {

namespace {

using glm::vec2;

// Sets only the reference frame; callers set position and size afterwards, since both are measured
// from the anchors and pivot.
void Place(Engine::LayoutRect& rt, vec2 anchorMin, vec2 anchorMax, vec2 pivot) {
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
}

// Writes all three values each time; a preset that wants to keep one passes the text's current
// value back in. The closing SetAllDirty makes the text rebuild with the new fields.
void SetStyle(Engine::Text& text, float size, Engine::Color color, Engine::TextAnchor anchor) {
    text.style.fontSize = size;
    text.color = color;
    text.style.anchor = anchor;
    text.SetAllDirty();
}

// The font size is fitted to the rectangle between 10 and 48. Colour and anchor are left alone, so
// callers set them before this call and its SetAllDirty covers them too.
void BestFit(Engine::Text& text, bool bold) {
    text.style.bold = bold;
    text.style.bestFit = true;
    text.style.minSize = 10;
    text.style.maxSize = 48;
    text.SetAllDirty();
}

}  // namespace

float RectStyleExtensions::DefaultRootSize() {
    const Engine::Screen& screen = Engine::Screen::Current();
    // On a 1080 by 1920 screen this gives 1080 * 3 * 0.25 = 810, in either orientation.
    return std::min(screen.Width(), screen.Height()) * 3 * 0.25f;
}

void RectStyleExtensions::Stretch(Engine::LayoutRect& rt) {
    rt.Stretch();
    rt.SetLocalScale({1, 1, 1});
}

void RectStyleExtensions::ApplyRootStyle(Engine::LayoutRect& rt) {
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta(vec2(DefaultRootSize()));
}

void RectStyleExtensions::ApplyMenuStyle(Engine::LayoutRect& rt) {
    rt.SetSizeDelta(vec2(DefaultMenuSize()));
}

void RectStyleExtensions::ApplyButtonStyleDefault(Engine::LayoutRect& rt) {
    rt.SetSizeDelta({900, 100});
}

void RectStyleExtensions::ApplyDropdownStyle(Engine::LayoutRect& rt) {
    Place(rt, {0, 1}, {1, 1}, {0.5f, 1});
    rt.SetSizeDelta({1000, 100});
}

void RectStyleExtensions::ApplyDropdownCaptionStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    // With a centred pivot the offset and the negative size together leave margins of 10 on the
    // left, 25 on the right, 7 at the top and 6 at the bottom. Changing one value alone shifts two
    // opposite margins.
    rt.SetAnchoredPosition({-7.5f, -0.5f});
    rt.SetSizeDelta({-35, -13});
}

void RectStyleExtensions::ApplyDropdownArrowStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({1, 0.5f}, {1, 0.5f});
    // With a centred pivot the 100-unit square fills the right end of its parent, flush with the
    // edge.
    rt.SetAnchoredPosition({-50, 0});
    rt.SetSizeDelta({100, 100});
}

void RectStyleExtensions::ApplyDropdownScrollRectStyle(Engine::LayoutRect& rt) {
    // Anchored to the parent's bottom edge with the pivot at its own top, so the list hangs below
    // the parent. The offset of 2 makes it overlap the parent by two units, and 900 units show
    // nine choices of 100.
    Place(rt, {0, 0}, {1, 0}, {0.5f, 1});
    rt.SetAnchoredPosition({0, 2});
    rt.SetSizeDelta({0, 900});
}

void RectStyleExtensions::ApplyDropdownContentStyle(Engine::LayoutRect& rt) {
    Place(rt, {0, 1}, {1, 1}, {0.5f, 1});
    rt.SetAnchoredPosition({0, 0});
    // One choice tall: the list's first choice sits in it whole, the others below.
    rt.SetSizeDelta({0, DropdownItemHeight});
}

void RectStyleExtensions::ApplyDropdownItemStyleDefault(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0.5f}, {1, 0.5f});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, RectStyleExtensions::DropdownItemHeight});
}

void RectStyleExtensions::ApplyDropdownItemCheckmarkStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0.5f}, {0, 0.5f});
    // Centred 25 from the left and 40 wide, the mark spans 5 to 45; the label preset starts at 70,
    // clear of it.
    rt.SetAnchoredPosition({25, 0});
    rt.SetSizeDelta({40, 40});
}

void RectStyleExtensions::ApplyDropdownItemLabelStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    // Again for a centred pivot: the text starts 30 + 40 = 70 from the left and ends 10 before the
    // right edge.
    rt.SetAnchoredPosition({30, -0.5f});
    rt.SetSizeDelta({-80, -3});
}

void RectStyleExtensions::ApplyMenuItemButtonStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 0});
}

void RectStyleExtensions::ApplyDebugMenuContentStyle(Engine::LayoutRect& rt) {
    rt.SetAnchoredPosition({0, 0});
}

void RectStyleExtensions::ApplyMessageBox(Engine::LayoutRect& rt) {
    rt.SetSizeDelta(vec2(DefaultMessageBoxSize));
}

void RectStyleExtensions::ApplyMessageBoxTitleStyle(Engine::LayoutRect& rt) {
    rt.SetSizeDelta({DefaultMessageBoxSize, 64});
}

void RectStyleExtensions::ApplyMessageBoxScrollViewStyle(Engine::LayoutRect& rt) {
    rt.SetSizeDelta(vec2(DebugMenuScrollRectSize));
}

void RectStyleExtensions::ApplyScrollbarStyle(Engine::LayoutRect& rt) {
    // A strip 20 wide along the parent's right edge, over its full height.
    Place(rt, {1, 0}, {1, 1}, {1, 1});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({20, 0});
}

void RectStyleExtensions::ApplyScrollbarSlidingAreaStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetAnchoredPosition({0, 0});
    // Insets the area by 10 on each side. The handle preset adds the same 20 back, so the two
    // values must change together.
    rt.SetSizeDelta({-20, -20});
}

void RectStyleExtensions::ApplyScrollbarHandleStyle(Engine::LayoutRect& rt) {
    rt.SetAnchors({0, 0}, {0.2f, 1});
    rt.SetAnchoredPosition({0, 0});
    // In a bar 20 wide the sliding area has no width left, so the handle is 0.2 * 0 + 20 = 20
    // wide, the whole bar.
    rt.SetSizeDelta({20, 20});
}

void RectStyleExtensions::ApplyFPSRootStyle(Engine::LayoutRect& rt) {
    // Looks the canvas up through the parents, so the element must already be in its place in the
    // tree; without a canvas the rectangle stays as it is.
    const Engine::Canvas* canvas = rt.Owner().GetComponentInParent<Engine::Canvas>();
    if (canvas) LayoutRectExtensions::ApplySafeArea(rt, *canvas);
}

void RectStyleExtensions::ApplyFPSTextStyle(Engine::LayoutRect& rt) {
    Place(rt, {0, 0}, {0, 0}, {0, 0});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({500, 200});
}

using Anchor = Engine::TextAnchor;

void UIDebugTextStyleExtensions::ApplyDefaultStyle(Engine::Text& text) {
    text.text = "placeholder";
    text.raycastTarget = false;
    SetStyle(text, 32, Engine::Color::Black(), Anchor::MiddleCenter);
}

void UIDebugTextStyleExtensions::ApplyMenuItemButtonStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyMenuItemButtonStyle(text.Rect());
    SetStyle(text, 48, Engine::Color::White(), Anchor::MiddleCenter);
}

void UIDebugTextStyleExtensions::ApplyDropdownCaptionStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyDropdownCaptionStyle(text.Rect());
    // Changes size and anchor only; the caption keeps the colour it has.
    SetStyle(text, 48, text.color, Anchor::MiddleLeft);
}

void UIDebugTextStyleExtensions::ApplyDropdownArrowStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyDropdownArrowStyle(text.Rect());
    text.color = Engine::Color::Black();
    BestFit(text, true);
}

void UIDebugTextStyleExtensions::ApplyDropdownItemCheckmarkStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyDropdownItemCheckmarkStyle(text.Rect());
    text.color = {1, 0, 0, 1};
    BestFit(text, true);
}

void UIDebugTextStyleExtensions::ApplyDropdownItemLabelStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyDropdownItemLabelStyle(text.Rect());
    text.color = Rgba(50, 50, 50);
    text.style.anchor = Anchor::MiddleLeft;
    BestFit(text, false);
}

void UIDebugTextStyleExtensions::ApplyMessageBoxTitleStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyMessageBoxTitleStyle(text.Rect());
    SetStyle(text, 28, {0.5f, 0.5f, 0.5f, 1}, text.style.anchor);
}

void UIDebugTextStyleExtensions::ApplyMessageBoxMessageStyle(Engine::Text& text) {
    SetStyle(text, 24, Engine::Color::Black(), text.style.anchor);
}

void UIDebugTextStyleExtensions::ApplyFPSTextStyle(Engine::Text& text) {
    RectStyleExtensions::ApplyFPSTextStyle(text.Rect());
    // Set before SetStyle, whose SetAllDirty then covers these two fields as well.
    text.style.wrap = false;
    text.style.overflow = Engine::TextOverflow::Overflow;
    SetStyle(text, 24, {0, 1, 0, 1}, Anchor::LowerLeft);
}

void SelectableColorsExtensions::ApplyDropdownColors(Engine::Selectable& selectable) {
    selectable.colors.normalColor = Rgba(240, 240, 240);
    // The same as the normal tint, so highlighting shows no change; only pressing and disabling
    // darken the control.
    selectable.colors.highlightedColor = Rgba(240, 240, 240);
    selectable.colors.pressedColor = Rgba(200, 200, 200);
    selectable.colors.disabledColor = Rgba(100, 100, 100);
}

void SelectableColorsExtensions::ApplyScrollbarColors(Engine::Selectable& selectable) {
    ApplyDropdownColors(selectable);
}

}  // namespace Orvenna::Base::DebugMenu
