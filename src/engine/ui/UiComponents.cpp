// Every component of the UI package, by name for templates and for copies of live trees.
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

// The types carry their Engine:: prefix because these lines stand at file scope, outside the
// namespace. Graphic has no line although its header is included: it is the base that Text,
// UiImage and RawImage build on, and those are listed.
ENGINE_REGISTER_COMPONENT(Engine::LayoutRect);
ENGINE_REGISTER_COMPONENT(Engine::Canvas);
ENGINE_REGISTER_COMPONENT(Engine::CanvasScaler);
ENGINE_REGISTER_COMPONENT(Engine::CanvasGroup);
ENGINE_REGISTER_COMPONENT(Engine::RectMask2D);
ENGINE_REGISTER_COMPONENT(Engine::Mask);
ENGINE_REGISTER_COMPONENT(Engine::LayoutElement);
ENGINE_REGISTER_COMPONENT(Engine::ContentSizeFitter);
ENGINE_REGISTER_COMPONENT(Engine::AspectRatioFitter);
ENGINE_REGISTER_COMPONENT(Engine::HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::VerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::GridLayoutGroup);
ENGINE_REGISTER_COMPONENT(Engine::GraphicRaycaster);
ENGINE_REGISTER_COMPONENT(Engine::UiImage);
// RawImage shares a header with UiImage but derives from Graphic, not from UiImage, so it takes a
// line of its own.
ENGINE_REGISTER_COMPONENT(Engine::RawImage);
ENGINE_REGISTER_COMPONENT(Engine::Text);
ENGINE_REGISTER_COMPONENT(Engine::Button);
ENGINE_REGISTER_COMPONENT(Engine::Toggle);
// A toggle's described `group` field refers to a separate ToggleGroup component, so a tree that
// uses both needs both registered.
ENGINE_REGISTER_COMPONENT(Engine::ToggleGroup);
ENGINE_REGISTER_COMPONENT(Engine::Scrollbar);
ENGINE_REGISTER_COMPONENT(Engine::ScrollRect);
ENGINE_REGISTER_COMPONENT(Engine::Dropdown);
ENGINE_REGISTER_COMPONENT(Engine::InputField);
