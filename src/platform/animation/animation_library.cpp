/*
 * Builds two name-keyed maps, one of clips and one of controllers, from JSON sets. LoadDirectory
 * passes each file it lists to AddSet, which stores the set's clips at once and parks the parsed
 * document in pending_ if it has controllers. FinishControllers then parses the parked controllers
 * against the whole clip map, so it has to run after the last AddSet. Parse faults gather in an
 * AnimationLoadContext, and the public calls turn them into a false result and an error text.
 */
#include "platform/animation/animation_library.h"

#include <filesystem>

#include "platform/engine/asset_files.h"
#include "platform/engine/asset_library.h"

namespace md {

namespace fs = std::filesystem;

namespace {

// Clip files hold no object references; the only assets they name are clips.
class AnimationLoadContext : public AssetLoadContext {
 public:
  explicit AnimationLoadContext(const AnimationLibrary& library)
      : AssetLoadContext("clip files"), library_(library) {}
  // The result points at found_, a ref held by this context, not at the clip itself. The next
  // successful kind match overwrites it, so a caller has to copy the ref before asking again.
  const void* FindAsset(std::string_view kind, std::string_view name) override {
    if (kind != "animation") return nullptr;
    found_ = library_.FindClip(name);
    return found_ ? &found_ : nullptr;
  }

 private:
  const AnimationLibrary& library_;
  AnimationClipRef found_;
};

// Fills `out` step by step and may leave it half filled on false, so the caller must discard it
// then. States are read before transitions because transition ends are checked with FindState.
bool ParseController(std::string name, const AssetValue& v, AnimationLoadContext& ctx,
                     AnimatorController* out) {
  out->name = std::move(name);
  if (!v.IsObject()) return ctx.Fail(v, "expected a controller object"), false;
  if (!CheckKeys(v, {"default", "unscaledTime", "states", "transitions"}, ctx)) return false;
  if (v.Has("default") && !FieldTraits<std::string>::Load(out->defaultState, v.Get("default"), ctx))
    return false;
  if (v.Has("unscaledTime") &&
      !FieldTraits<bool>::Load(out->unscaledTime, v.Get("unscaledTime"), ctx))
    return false;
  AssetValue states = v.Get("states");
  // At least one state is required; the default below relies on states.front().
  if (!states.IsArray() || states.Size() == 0)
    return ctx.Fail(states, "a controller needs a list of states"), false;
  for (size_t i = 0; i < states.Size(); ++i) {
    AssetValue s = states.At(i);
    AnimatorStateDef def;
    if (!s.IsObject() || !s.Get("name").IsString())
      return ctx.Fail(s, "a state needs a \"name\""), false;
    // Walking the keys present, instead of asking for known ones, is what lets an unknown key be
    // reported. Keys left out keep the defaults of AnimatorStateDef, such as speed 1.
    for (const std::string& key : s.Keys()) {
      AssetValue f = s.Get(key);
      bool ok = key == "name"       ? FieldTraits<std::string>::Load(def.name, f, ctx)
                : key == "clip"     ? FieldTraits<AnimationClipRef>::Load(def.clip, f, ctx)
                : key == "speed"    ? FieldTraits<float>::Load(def.speed, f, ctx)
                : key == "endEvent" ? FieldTraits<std::string>::Load(def.endEvent, f, ctx)
                                    : (ctx.Fail(f, "unknown key \"" + key + "\""), false);
      if (!ok) return false;
    }
    // FindState returns the first match, so a second state of the same name could not be reached
    // by name. The check comes before the push, or the state would find itself.
    if (out->FindState(def.name) >= 0) return ctx.Fail(s, "two states called " + def.name), false;
    out->states.push_back(std::move(def));
  }
  // Without a "default" the first state listed is used: for states Hidden, Open the controller
  // starts in Hidden.
  if (out->defaultState.empty()) out->defaultState = out->states.front().name;
  if (out->FindState(out->defaultState) < 0)
    return ctx.Fail(v.Get("default"), "no state called " + out->defaultState), false;
  AssetValue transitions = v.Get("transitions");
  // Transitions are optional; a controller without them stays in its state until Play is called.
  if (transitions.IsNull()) return true;
  if (!transitions.IsArray()) return ctx.Fail(transitions, "expected a list of transitions"), false;
  for (size_t i = 0; i < transitions.Size(); ++i) {
    AssetValue t = transitions.At(i);
    AnimatorTransitionDef def;
    if (!t.IsObject()) return ctx.Fail(t, "expected a transition object"), false;
    for (const std::string& key : t.Keys()) {
      AssetValue f = t.Get(key);
      bool ok = key == "from"       ? FieldTraits<std::string>::Load(def.from, f, ctx)
                : key == "to"       ? FieldTraits<std::string>::Load(def.to, f, ctx)
                : key == "trigger"  ? FieldTraits<std::string>::Load(def.trigger, f, ctx)
                : key == "exitTime" ? FieldTraits<float>::Load(def.exitTime, f, ctx)
                                    : (ctx.Fail(f, "unknown key \"" + key + "\""), false);
      if (!ok) return false;
    }
    // "*" stands for any state, so it is exempt from the lookup. A "from" that was left out is an
    // empty string and is looked up like any other name.
    if (def.from != "*" && out->FindState(def.from) < 0)
      return ctx.Fail(t.Get("from"), "no state called \"" + def.from + "\""), false;
    if (out->FindState(def.to) < 0)
      return ctx.Fail(t.Get("to"), "no state called \"" + def.to + "\""), false;
    // exitTime is -1 unless authored, so a negative value counts as none. With neither condition,
    // TakeTransition would take this transition as soon as its source state was current. {"from":
    // "Open", "to": "Shown", "exitTime": 1} passes, since 1 is not below 0.
    if (def.trigger.empty() && def.exitTime < 0)
      return ctx.Fail(t, "a transition needs a trigger or an exit time"), false;
    out->transitions.push_back(std::move(def));
  }
  return true;
}

}  // namespace

// Stops at the first fault; clips from sets added before it stay in the library.
bool AnimationLibrary::LoadDirectory(const std::string& assetDir, std::string* error) {
  fs::path root = fs::path(assetDir) / "clips";
  if (!RequireAssetFolder(assetDir, "asset folder", error)) return false;
  std::vector<fs::path> files;
  if (!ListAssetFiles(root, ".json", true, &files, error)) return false;
  for (const fs::path& file : files) {
    std::string text;
    if (!ReadAssetFile(file, &text, error)) return false;
    // The set name comes from the path relative to clips/, while the full path is passed along for
    // fault messages.
    if (!AddSet(AssetName(file, root), text, error, file.string())) return false;
  }
  // Waits until the loop is done because a controller may use a clip from a file later in the
  // list.
  return FinishControllers(error);
}

// `error` must not be null, as a failed context is copied into it. The clips of a set that were
// stored before a fault are kept, but its controllers are not queued.
bool AnimationLibrary::AddSet(const std::string& setName, std::string_view jsonText,
                              std::string* error, const std::string& file) {
  auto doc =
      AssetDocument::Parse(file.empty() ? "clips/" + setName + ".json" : file, jsonText, error);
  if (!doc) return false;
  AssetValue root = doc->Root();
  AnimationLoadContext ctx(*this);
  if (!root.IsObject())
    ctx.Fail(root, "expected {\"clips\": ..., \"controllers\": ...}");
  else
    CheckKeys(root, {"clips", "controllers"}, ctx);
  // A root that is not an object gives a null value here, so the clip block is skipped and the
  // fault already recorded is the one reported.
  AssetValue clips = root.IsObject() ? root.Get("clips") : AssetValue();
  if (!ctx.Failed() && !clips.IsNull()) {
    if (!clips.IsObject()) ctx.Fail(clips, "expected an object of clips");
    for (const std::string& name : clips.IsObject() ? clips.Keys() : std::vector<std::string>{}) {
      if (ctx.Failed()) break;
      AnimationClipRef clip = ParseAnimationClip(setName + "/" + name, clips.Get(name), ctx);
      // A later clip with the same full name replaces the earlier one in the map. Set "hero" with
      // clip "runNormal" is parsed under "hero/runNormal".
      if (clip) clips_[clip->name] = clip;
    }
  }
  if (ctx.Failed()) {
    *error = ctx.Error();
    return false;
  }
  // Sharing the document keeps its JSON alive after this call returns, until FinishControllers has
  // read it.
  if (root.Has("controllers")) pending_.emplace_back(setName, doc);
  return true;
}

// The queue is emptied on success and on failure alike, so a second call does not parse the same
// documents again. With nothing queued it returns true.
bool AnimationLibrary::FinishControllers(std::string* error) {
  for (auto& [setName, doc] : pending_) {
    AssetValue list = doc->Root().Get("controllers");
    AnimationLoadContext ctx(*this);
    if (!list.IsObject()) ctx.Fail(list, "expected an object of controllers");
    for (const std::string& name : list.IsObject() ? list.Keys() : std::vector<std::string>{}) {
      auto controller = std::make_shared<AnimatorController>();
      if (!ParseController(setName + "/" + name, list.Get(name), ctx, controller.get())) break;
      // Stored after the whole controller has parsed, so a half-filled one cannot be found by
      // name. Controllers finished before a later fault remain.
      controllers_[controller->name] = controller;
    }
    if (ctx.Failed()) {
      *error = ctx.Error();
      pending_.clear();
      return false;
    }
  }
  pending_.clear();
  return true;
}

void AnimationLibrary::AddClip(AnimationClipRef clip) {
  // std::move is just a cast, so clip->name is still readable for the key; the ref is emptied by
  // the assignment itself. A null clip is ignored.
  if (clip) clips_[clip->name] = std::move(clip);
}

AnimationClipRef AnimationLibrary::FindClip(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

AnimatorControllerRef AnimationLibrary::FindController(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

// Names come out sorted, in the order of the map's keys.
std::vector<std::string> AnimationLibrary::ClipNames() const {
  std::vector<std::string> names;
  for (auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

// The lookups capture `this` and hand out the address of the ref inside the map. Map nodes do not
// move when others are added, so such an address stays good while its entry exists; replacing a
// clip of the same name changes the ref in place.
void AnimationLibrary::RegisterAssetKinds(AssetLibrary& library) const {
  library.RegisterAssetKind("animation", [this](std::string_view name) -> const void* {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
  });
  library.RegisterAssetKind("animator", [this](std::string_view name) -> const void* {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : &it->second;
  });
}

}  // namespace md
