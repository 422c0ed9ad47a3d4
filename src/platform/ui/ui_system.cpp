#include "platform/ui/ui_system.h"

#include "platform/ui/ui_canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_gl_renderer.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace md {

namespace {

// Movement in pixels before a press becomes a drag.
constexpr float kDragThreshold = 10;

void FindCanvases(GameObject& o, std::vector<std::pair<GameObject*, UiCanvas*>>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* c = o.GetComponent<UiCanvas>(); c && c->Enabled()) {
    out.emplace_back(&o, c);
    return;
  }
  for (GameObject* child : o.Children()) FindCanvases(*child, out);
}

}  // namespace

float UiCanvas::ScaleFor(int width, int height) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0)
    return 1;
  // A blend in log space, so halving one side and doubling the other evens out.
  float lw = std::log2(static_cast<float>(width) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(height) / referenceResolution.y);
  float m = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void UiSystem::BuildFrame(Engine& engine) {
  vertices_.clear();
  batches_.clear();
  targets_.clear();
  std::vector<std::pair<GameObject*, UiCanvas*>> canvases;
  for (GameObject* root : engine.Roots()) FindCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.second->sortOrder < b.second->sortOrder; });
  canvasScale_ = canvases.empty() ? 1 : canvases[0].second->ScaleFor(screenWidth_, screenHeight_);
  for (auto& [object, canvas] : canvases) VisitCanvas(*object, *canvas);
}

void UiSystem::VisitCanvas(GameObject& root, UiCanvas& canvas) {
  float scale = canvas.ScaleFor(screenWidth_, screenHeight_);
  UiRect rect{0, 0, static_cast<float>(screenWidth_) / scale,
              static_cast<float>(screenHeight_) / scale};
  UiMapping mapping{scale, scale, 0, 0};
  if (auto* rt = root.GetComponent<RectTransform>()) {
    rt->rect_ = rect;
    rt->mapping_ = mapping;
    rt->laidOut_ = true;
  }
  UiRect none;
  std::vector<UiGraphic*> graphics;
  root.GetComponents(graphics);
  for (UiGraphic* g : graphics) {
    if (!g->Enabled() || !g->visible) continue;
    scratch_.vertices.clear();
    scratch_.texture = nullptr;
    g->BuildMesh(rect, scale, scratch_);
    AddPart(root, rect, mapping, false, none, scratch_);
    if (g->raycastTarget) targets_.push_back({root.Ref(), mapping.Apply(rect), false, none});
  }
  float alpha = GroupAlpha(root, 1);
  for (GameObject* child : root.Children()) Visit(*child, rect, mapping, false, none, scale, alpha);
}

float UiSystem::GroupAlpha(const GameObject& object, float parentAlpha) {
  auto* group = object.GetComponent<UiCanvasGroup>();
  return group && group->Enabled() ? parentAlpha * group->alpha : parentAlpha;
}

void UiSystem::Visit(GameObject& object, const UiRect& parentRect, const UiMapping& parentMapping,
                     bool clipped, UiRect clip, float pixelsPerUnit, float alpha) {
  if (!object.ActiveSelf()) return;
  alpha = GroupAlpha(object, alpha);
  auto* rt = object.GetComponent<RectTransform>();
  UiRect rect = parentRect;
  UiMapping mapping = parentMapping;
  if (rt) {
    if (auto* slider = object.GetComponent<UiSlider>()) slider->UpdateVisuals();
    rect = rt->RectIn(parentRect);
    if (auto* group = object.GetComponent<UiLayoutGroup>(); group && group->Enabled()) {
      group->Arrange(rect);
      if (group->fitContent) {
        rect = rt->RectIn(parentRect);
        group->Arrange(rect);
      }
    }
    // The object's scale (a dialog growing open) acts about the pivot.
    Vec3 s = object.GetTransform().LocalScale();
    if (s.x != 1 || s.y != 1) {
      float px = rect.x + rt->pivot.x * rect.width, py = rect.y + rt->pivot.y * rect.height;
      mapping.tx = parentMapping.sx * (px - s.x * px) + parentMapping.tx;
      mapping.ty = parentMapping.sy * (py - s.y * py) + parentMapping.ty;
      mapping.sx = parentMapping.sx * s.x;
      mapping.sy = parentMapping.sy * s.y;
    }
    rt->rect_ = rect;
    rt->mapping_ = mapping;
    rt->laidOut_ = true;
  }

  // Graphics are listed by slot rather than collected: this runs for every
  // object every frame.
  for (size_t slot = 0; slot < object.ComponentSlots() && alpha > 0; ++slot) {
    auto* g = dynamic_cast<UiGraphic*>(object.ComponentAt(slot));
    if (!g || !g->Enabled() || !g->visible) continue;
    scratch_.vertices.clear();
    scratch_.texture = nullptr;
    g->BuildMesh(rect, pixelsPerUnit, scratch_);
    if (alpha < 1)
      for (auto& v : scratch_.vertices) v.color.a *= alpha;
    AddPart(object, rect, mapping, clipped, clip, scratch_);
    if (g->raycastTarget) targets_.push_back({object.Ref(), mapping.Apply(rect), clipped, clip});
  }
  if (auto* mask = object.GetComponent<UiMask>(); mask && mask->Enabled()) {
    UiRect r = mapping.Apply(rect);
    clip = clipped ? clip.Intersect(r) : r;
    clipped = true;
  }
  for (GameObject* child : object.Children())
    Visit(*child, rect, mapping, clipped, clip, pixelsPerUnit, alpha);
}

void UiSystem::AddPart(GameObject& object, const UiRect& rect, const UiMapping& mapping,
                       bool clipped, const UiRect& clip, UiMeshPart& part) {
  if (part.vertices.empty()) return;
  for (size_t slot = 0; slot < object.ComponentSlots(); ++slot)
    if (auto* e = dynamic_cast<UiVertexEffect*>(object.ComponentAt(slot)))
      e->ModifyVertices(rect, part.vertices);
  for (UiVertex& v : part.vertices) {
    Vec2 p = mapping.Apply(Vec2{v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  // Text and plain colour draw from any batch; a picture needs its texture.
  bool merge = false;
  if (!batches_.empty()) {
    Batch& b = batches_.back();
    bool sameClip = b.clipped == clipped && (!clipped || b.clip == clip);
    bool textureFits = part.texture == nullptr || b.texture == nullptr || b.texture == part.texture;
    merge = sameClip && textureFits;
    if (merge && part.texture) b.texture = part.texture;
  }
  if (!merge) batches_.push_back({part.texture, clipped, clip, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), part.vertices.begin(), part.vertices.end());
  batches_.back().count += part.vertices.size();
}

void UiSystem::Render(Engine& engine) {
  BuildFrame(engine);
  if (!gl_) gl_ = std::make_unique<UiGlRenderer>();
  std::vector<UiGlRenderer::Batch> batches;
  batches.reserve(batches_.size());
  for (const Batch& b : batches_)
    batches.push_back({b.texture, b.clipped, b.clip, b.first, b.count});
  lastDrawCalls_ = gl_->Draw(vertices_, batches, UiGlyphAtlas(), screenWidth_, screenHeight_);
  totalDrawCalls_ += lastDrawCalls_;
}

GameObject* UiSystem::TargetAt(Vec2 p) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (!it->rect.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    GameObject* o = it->object.Get();
    if (o && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

bool UiSystem::IsPointerOverUi(Vec2 pixels) const {
  return TargetAt(pixels) != nullptr;
}

UiPointerHandler* UiSystem::AsHandler(const ComponentRef<Component>& ref) {
  Component* c = ref.Get();
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<UiPointerHandler*>(c);
}

Vec2 UiSystem::LocalPoint(Component& c, Vec2 pixels) {
  auto* rt = c.Object().GetComponent<RectTransform>();
  return rt ? rt->LastMapping().Invert(pixels) : pixels;
}

UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

bool UiSystem::HandlePointer(const PointerEvent& e) {
  if (e.phase == PointerPhase::kBegan) {
    if (Pointer* old = FindPointer(e.id)) {
      if (UiPointerHandler* h = AsHandler(old->handler)) h->OnPointerUp(e.position, false);
      pointers_.erase(pointers_.begin() + (old - pointers_.data()));
    }
    GameObject* hit = TargetAt(e.position);
    UiInputField* focused = Focused();
    if (focused && (!hit || !hit->IsDescendantOf(&focused->Object()))) focused->Unfocus();
    if (!hit) return false;
    Pointer p;
    p.id = e.id;
    p.pressed = hit;
    p.start = p.last = e.position;
    // The press goes to the nearest handler on the target or its parents
    // that takes it.
    for (GameObject* o = hit; o && !p.handler; o = o->Parent()) {
      for (size_t slot = 0; slot < o->ComponentSlots(); ++slot) {
        Component* c = o->ComponentAt(slot);
        auto* h = c && c->IsActiveAndEnabled() ? dynamic_cast<UiPointerHandler*>(c) : nullptr;
        if (h && h->OnPointerDown(LocalPoint(*c, e.position))) {
          p.handler = ComponentRef<Component>(c);
          break;
        }
      }
    }
    pointers_.push_back(p);
    return true;
  }

  Pointer* p = FindPointer(e.id);
  if (!p) return false;
  UiPointerHandler* h = AsHandler(p->handler);
  if (e.phase == PointerPhase::kMoved) {
    Vec2 delta = e.position - p->last;
    p->last = e.position;
    if (!h) return true;
    if (!p->dragging) {
      Vec2 moved = e.position - p->start;
      if (std::hypot(moved.x, moved.y) < kDragThreshold && !h->WantsMoves()) return true;
      p->dragging = true;
      if (!h->TakesDrags() && !h->WantsMoves()) {
        // A drag that starts on a button moves the scroll view around it.
        Component* current = p->handler.Get();
        ComponentRef<Component> next;
        for (GameObject* o = current->Object().Parent(); o && !next; o = o->Parent())
          for (size_t slot = 0; slot < o->ComponentSlots() && !next; ++slot) {
            Component* c = o->ComponentAt(slot);
            auto* d = c && c->IsActiveAndEnabled() ? dynamic_cast<UiPointerHandler*>(c) : nullptr;
            if (d && d->TakesDrags()) next = ComponentRef<Component>(c);
          }
        h->OnPointerUp(LocalPoint(*current, e.position), false);
        p->handler = next;
        h = AsHandler(next);
        if (!h) return true;
        h->OnDragBegin(LocalPoint(*next.Get(), p->start));
      }
    }
    h->OnPointerDrag(LocalPoint(*p->handler.Get(), e.position), delta);
    return true;
  }

  // Ended or cancelled: a click needs the release over what was pressed.
  if (h) {
    Component* c = p->handler.Get();
    GameObject* over = e.phase == PointerPhase::kEnded ? TargetAt(e.position) : nullptr;
    bool inside = over && (over == &c->Object() || over->IsDescendantOf(&c->Object()));
    h->OnPointerUp(LocalPoint(*c, e.position), inside);
  }
  pointers_.erase(pointers_.begin() + (p - pointers_.data()));
  return true;
}

UiInputField* UiSystem::Focused() const {
  Component* c = focus_.Get();
  return c ? dynamic_cast<UiInputField*>(c) : nullptr;
}

void UiSystem::SetFocus(UiInputField* field) {
  UiInputField* old = Focused();
  if (old == field) return;
  focus_ = ComponentRef<Component>(field);
  if (old) old->Unfocus();
  if (textHost_) textHost_->StartTextInput();
}

void UiSystem::ClearFocus(UiInputField* field) {
  if (Focused() != field) return;
  focus_ = nullptr;
  if (textHost_) textHost_->StopTextInput();
}

void UiSystem::TextInput(std::string_view utf8) {
  if (UiInputField* f = Focused()) f->CommitText(utf8);
}
void UiSystem::TextEditing(std::string_view utf8) {
  if (UiInputField* f = Focused()) f->SetComposition(utf8);
}
void UiSystem::KeyBackspace() {
  if (UiInputField* f = Focused()) f->Backspace();
}
void UiSystem::KeyReturn() {
  if (UiInputField* f = Focused()) f->Submit();
}

}  // namespace md
