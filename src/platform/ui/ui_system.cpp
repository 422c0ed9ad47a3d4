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

// Every enabled canvas of every engine, kept by the canvases themselves. It
// lives as long as the process, so a canvas of an engine torn down at exit
// still finds it.
struct CanvasRegistry {
  std::vector<UiCanvas*> canvases;
  uint64_t generation = 1;  // moves on every change; 0 is never current
};

CanvasRegistry& Registry() {
  static auto* registry = new CanvasRegistry;
  return *registry;
}

void Unlist(UiCanvas* canvas) {
  auto& list = Registry().canvases;
  auto it = std::find(list.begin(), list.end(), canvas);
  if (it == list.end()) return;
  list.erase(it);
  ++Registry().generation;
}

}  // namespace

UiCanvas::~UiCanvas() {
  // The engine runs no hooks when it goes, so a canvas may still be listed.
  Unlist(this);
}

void UiCanvas::OnEnable() {
  Registry().canvases.push_back(this);
  ++Registry().generation;
}

void UiCanvas::OnDisable() {
  Unlist(this);
}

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
  if (&engine != canvasEngine_ || Registry().generation != canvasGeneration_ ||
      !CanvasesStillHold(engine))
    FindCanvases(engine);
  // Sort orders may change any frame; an insertion sort keeps canvases of the
  // same order in hierarchy order, as a stable sort would, without the
  // buffer std::stable_sort allocates.
  drawOrder_.clear();
  for (CanvasEntry& e : canvases_)
    if (e.topLevel) drawOrder_.push_back(&e);
  for (size_t i = 1; i < drawOrder_.size(); ++i)
    for (size_t j = i;
         j > 0 && drawOrder_[j]->canvas->sortOrder < drawOrder_[j - 1]->canvas->sortOrder; --j)
      std::swap(drawOrder_[j], drawOrder_[j - 1]);
  canvasScale_ =
      drawOrder_.empty() ? 1 : drawOrder_[0]->canvas->ScaleFor(screenWidth_, screenHeight_);
  for (CanvasEntry* e : drawOrder_) VisitCanvas(*e->object, *e->canvas);
}

void UiSystem::FindCanvases(Engine& engine) {
  canvasEngine_ = &engine;
  canvasGeneration_ = Registry().generation;
  canvases_.clear();
  chain_.clear();
  for (UiCanvas* c : Registry().canvases) {
    GameObject& o = c->Object();
    // Only an object's first canvas counts, as GetComponent would find it.
    if (&o.GetEngine() != &engine || !o.ActiveInHierarchy() || o.GetComponent<UiCanvas>() != c)
      continue;
    CanvasEntry e{&o, c, chain_.size(), 0, true};
    for (GameObject* link = &o; link; link = link->Parent()) {
      chain_.push_back({link, link->Parent(), link->SiblingIndex()});
      ++e.links;
    }
    canvases_.push_back(e);
  }
  // A canvas inside another canvas's tree is drawn as part of that tree.
  for (CanvasEntry& e : canvases_)
    for (const CanvasEntry& other : canvases_)
      if (&other != &e && e.object->IsDescendantOf(other.object)) e.topLevel = false;
  // Hierarchy order (depth first over the roots), which is the drawing order
  // of canvases of the same sort order. Few canvases: an insertion sort.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && BeforeInHierarchy(canvases_[j], canvases_[j - 1]); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
}

bool UiSystem::CanvasesStillHold(const Engine& engine) const {
  // A canvas moved, or anything above it moved or was reordered, without
  // being enabled or disabled: its chain no longer matches.
  for (const CanvasEntry& e : canvases_) {
    GameObject* o = e.object;
    for (size_t k = 0; k < e.links; ++k, o = o->Parent()) {
      const ChainLink& link = chain_[e.firstLink + k];
      if (o != link.object || o->Parent() != link.parent) return false;
      const std::vector<GameObject*>& siblings =
          link.parent ? link.parent->Children() : engine.Roots();
      if (link.index >= siblings.size() || siblings[link.index] != o) return false;
    }
  }
  return true;
}

bool UiSystem::BeforeInHierarchy(const CanvasEntry& a, const CanvasEntry& b) const {
  // Compare the places from the roots down to where the chains part.
  for (size_t k = 1; k <= a.links && k <= b.links; ++k) {
    size_t ia = chain_[a.firstLink + a.links - k].index;
    size_t ib = chain_[b.firstLink + b.links - k].index;
    if (ia != ib) return ia < ib;
  }
  return a.links < b.links;  // an ancestor comes before what it holds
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
  // The canvas's own group fades its children, not its own graphics.
  AddGraphics(root, rect, mapping, false, none, scale, 1);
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

  AddGraphics(object, rect, mapping, clipped, clip, pixelsPerUnit, alpha);
  if (auto* mask = object.GetComponent<UiMask>(); mask && mask->Enabled()) {
    UiRect r = mapping.Apply(rect);
    clip = clipped ? clip.Intersect(r) : r;
    clipped = true;
  }
  for (GameObject* child : object.Children())
    Visit(*child, rect, mapping, clipped, clip, pixelsPerUnit, alpha);
}

void UiSystem::AddGraphics(GameObject& object, const UiRect& rect, const UiMapping& mapping,
                           bool clipped, const UiRect& clip, float pixelsPerUnit, float alpha) {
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
}

void UiSystem::AddPart(GameObject& object, const UiRect& rect, const UiMapping& mapping,
                       bool clipped, const UiRect& clip, UiMeshPart& part) {
  if (part.vertices.empty()) return;
  for (size_t slot = 0; slot < object.ComponentSlots(); ++slot)
    if (auto* e = dynamic_cast<UiVertexEffect*>(object.ComponentAt(slot)))
      e->ModifyVertices(rect, part.vertices);
  // A turn about z (a tutorial arrow pointing the way) turns the object's own
  // quads about its pivot, counter-clockwise on screen for a positive angle;
  // its children keep their own placement.
  const float turn = object.GetTransform().LocalEulerAngles().z;
  if (turn != 0) {
    const auto* rt = object.GetComponent<RectTransform>();
    const float cx = rect.x + (rt ? rt->pivot.x : 0.5f) * rect.width;
    const float cy = rect.y + (rt ? rt->pivot.y : 0.5f) * rect.height;
    const float radians = turn * 3.14159265f / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    for (UiVertex& v : part.vertices) {
      const float dx = v.x - cx, dy = v.y - cy;
      v.x = cx + dx * c - dy * sn;
      v.y = cy + dx * sn + dy * c;
    }
  }
  for (UiVertex& v : part.vertices) {
    Vec2 p = mapping.Apply(Vec2{v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  // Text and plain colour draw from any batch; a picture needs its texture.
  bool merge = false;
  if (!batches_.empty()) {
    UiBatch& b = batches_.back();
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
  lastDrawCalls_ = gl_->Draw(vertices_, batches_, UiGlyphAtlas(), screenWidth_, screenHeight_);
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
