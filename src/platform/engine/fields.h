// Authored fields: how a member is loaded from an asset and how the references
// inside it are visited (for remapping template copies). Every component type
// and authored record describes its fields once with a FieldListBuilder; the
// description serves loading, copying and error messages alike.
//
// Supported member types: bool, int, int64_t, float, double, std::string,
// Vec2, Vec3, Vec4, Color, RangeF, RangeI, enums (as integers), ObjectRef,
// ComponentRef<T>, std::vector of any of these, and records (a struct with
// `static void Describe(FieldListBuilder<R>&)`). Later layers add their own
// asset kinds by specialising FieldTraits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/asset_value.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/ranges.h"

namespace md {

class GameObject;
class Component;

// What loading needs from the loader: error reporting, deferred reference
// binding (references resolve once the whole file's tree exists) and named
// assets of other kinds.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void Fail(const AssetValue& at, std::string_view message) = 0;
  // `at` holds a reference: a path "Child/Grandchild" from the root of the
  // file's tree, "." for the root itself, or {"template": "name"}. `bind`
  // receives the object and returns false (with a message) if it is unsuitable.
  virtual void DeferReference(const AssetValue& at,
                              std::function<bool(GameObject*, std::string*)> bind) = 0;
  // A named asset of a kind that a later layer registers (clips, sprites, ...);
  // null when there is none.
  virtual const void* FindAsset(std::string_view kind, std::string_view name) = 0;
};

// The usual context: keeps the first fault as one line naming the file, the
// JSON path, the line and the column. Files that cannot hold object
// references (models, clips, sound recipes) use it as it is; loaders with more
// to offer override the reference and asset hooks.
class AssetLoadContext : public LoadContext {
 public:
  // `what` names the files in the fault for a stray reference ("models").
  explicit AssetLoadContext(std::string_view what = "these files") : what_(what) {}
  void Fail(const AssetValue& at, std::string_view message) override;
  void DeferReference(const AssetValue& at,
                      std::function<bool(GameObject*, std::string*)> bind) override;
  const void* FindAsset(std::string_view kind, std::string_view name) override;

  // Keeps a fault that another file's loading already put into words.
  void FailWith(std::string line) {
    if (error_.empty()) error_ = std::move(line);
  }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::string what_;
  std::string error_;
};

// Fails at the first key of object `v` that is not in `allowed`.
bool CheckKeys(const AssetValue& v, std::initializer_list<std::string_view> allowed,
               LoadContext& ctx);

class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(ObjectRef& ref) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;  // undefined: an unsupported member type fails to compile

namespace field_detail {
inline bool LoadFloats(float* out, int count, const AssetValue& v, LoadContext& ctx,
                       const char* kind) {
  if (!v.IsArray() || static_cast<int>(v.Size()) != count) {
    ctx.Fail(v, std::string("expected ") + kind + " (an array of " + std::to_string(count) +
                    " numbers), found " + v.TypeName());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    AssetValue e = v.At(static_cast<size_t>(i));
    if (!e.IsNumber()) {
      ctx.Fail(e, "expected a number, found " + e.TypeName());
      return false;
    }
    out[i] = static_cast<float>(e.AsNumber());
  }
  return true;
}
}  // namespace field_detail

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static bool Load(bool& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsBool()) return ctx.Fail(v, "expected true or false, found " + v.TypeName()), false;
    out = v.AsBool();
    return true;
  }
  static void VisitRefs(bool&, RefVisitor&) {}
};

// Integers, and enums as their integer values.
template <class T>
struct FieldTraits<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                                       std::is_enum_v<T>>> {
  static constexpr bool kHasRefs = false;
  static bool Load(T& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsInteger()) return ctx.Fail(v, "expected an integer, found " + v.TypeName()), false;
    out = static_cast<T>(v.AsInteger());
    return true;
  }
  static void VisitRefs(T&, RefVisitor&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kHasRefs = false;
  static bool Load(T& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsNumber()) return ctx.Fail(v, "expected a number, found " + v.TypeName()), false;
    out = static_cast<T>(v.AsNumber());
    return true;
  }
  static void VisitRefs(T&, RefVisitor&) {}
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static bool Load(std::string& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsString()) return ctx.Fail(v, "expected a text, found " + v.TypeName()), false;
    out = v.AsString();
    return true;
  }
  static void VisitRefs(std::string&, RefVisitor&) {}
};

#define MD_FLOAT_AGGREGATE_TRAITS(Type, count, kind)                       \
  template <>                                                              \
  struct FieldTraits<Type> {                                               \
    static constexpr bool kHasRefs = false;                                \
    static bool Load(Type& out, const AssetValue& v, LoadContext& ctx) {   \
      float f[count];                                                      \
      if (!field_detail::LoadFloats(f, count, v, ctx, kind)) return false; \
      static_assert(sizeof(Type) == sizeof(f));                            \
      std::memcpy(&out, f, sizeof(f));                                     \
      return true;                                                         \
    }                                                                      \
    static void VisitRefs(Type&, RefVisitor&) {}                           \
  };
}  // namespace md

#include <cstring>

namespace md {
MD_FLOAT_AGGREGATE_TRAITS(Vec2, 2, "a 2-vector")
MD_FLOAT_AGGREGATE_TRAITS(Vec3, 3, "a 3-vector")
MD_FLOAT_AGGREGATE_TRAITS(Vec4, 4, "a 4-vector")
MD_FLOAT_AGGREGATE_TRAITS(RangeF, 2, "a pair of numbers")
#undef MD_FLOAT_AGGREGATE_TRAITS

template <>
struct FieldTraits<RangeI> {
  static constexpr bool kHasRefs = false;
  static bool Load(RangeI& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsArray() || v.Size() != 2 || !v.At(0).IsInteger() || !v.At(1).IsInteger())
      return ctx.Fail(v, "expected a pair of integers, found " + v.TypeName()), false;
    out.min = static_cast<int>(v.At(0).AsInteger());
    out.max = static_cast<int>(v.At(1).AsInteger());
    return true;
  }
  static void VisitRefs(RangeI&, RefVisitor&) {}
};

bool ParseHexColor(std::string_view text, Color* out);

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static bool Load(Color& out, const AssetValue& v, LoadContext& ctx);
  static void VisitRefs(Color&, RefVisitor&) {}
};

template <>
struct FieldTraits<ObjectRef> {
  static constexpr bool kHasRefs = true;
  static bool Load(ObjectRef& out, const AssetValue& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    ctx.DeferReference(v, [&out](GameObject* target, std::string*) {
      out = target;
      return true;
    });
    return true;
  }
  static void VisitRefs(ObjectRef& ref, RefVisitor& visitor) { visitor.Visit(ref); }
};

// Binds a component reference to the first component of type T on an object.
bool BindComponentRef(GameObject* target, const std::type_info& type, std::string_view typeName,
                      bool (*matches)(const Component*), ObjectRef* object, uint32_t* slot,
                      std::string* error);

template <class T>
struct FieldTraits<ComponentRef<T>> {
  static constexpr bool kHasRefs = true;
  static bool Load(ComponentRef<T>& out, const AssetValue& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    ctx.DeferReference(v, [&out](GameObject* target, std::string* error) {
      ObjectRef object;
      uint32_t slot = 0;
      bool ok = BindComponentRef(
          target, typeid(T), T::kTypeName,
          [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, &object,
          &slot, error);
      if (ok) out.Set(object, slot);
      return ok;
    });
    return true;
  }
  static void VisitRefs(ComponentRef<T>& ref, RefVisitor& visitor) {
    visitor.Visit(ref.ObjectHandle());
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr bool kHasRefs = FieldTraits<E>::kHasRefs;
  static bool Load(std::vector<E>& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(v, "expected a list, found " + v.TypeName()), false;
    // Sized once up front: deferred references keep pointers into the elements.
    out.clear();
    out.resize(v.Size());
    for (size_t i = 0; i < v.Size(); ++i)
      if (!FieldTraits<E>::Load(out[i], v.At(i), ctx)) return false;
    return true;
  }
  static void VisitRefs(std::vector<E>& list, RefVisitor& visitor) {
    if constexpr (kHasRefs)
      for (E& e : list) FieldTraits<E>::VisitRefs(e, visitor);
  }
};

// Values under names of the author's choosing, an object of name -> value
// ({"_Emission": 0.5}), as a material's float and colour properties are.
template <class V>
struct FieldTraits<std::map<std::string, V, std::less<>>> {
  static constexpr bool kHasRefs = false;
  static_assert(!FieldTraits<V>::kHasRefs, "named values hold no object references");
  static bool Load(std::map<std::string, V, std::less<>>& out, const AssetValue& v,
                   LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Fail(v, "expected {name: value}, found " + v.TypeName()), false;
    out.clear();
    for (const std::string& key : v.Keys())
      if (!FieldTraits<V>::Load(out[key], v.Get(key), ctx)) return false;
    return true;
  }
  static void VisitRefs(std::map<std::string, V, std::less<>>&, RefVisitor&) {}
};

// A text fixed at compile time, so an asset kind's names can be template
// arguments: NamedAssetTraits<ModelRef, "model", "model">.
template <size_t N>
struct AssetKindText {
  constexpr AssetKindText(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N];
};

namespace field_detail {
std::string ExpectedName(std::string_view noun);  // "a model name", "an animation clip name"
}

// A field that names a shared asset of a kind a later layer registers with
// the asset library ("clip", "material", "model", "sprite", ...). Null stays
// empty; a name that resolves to nothing fails at the field, so every kind's
// fault reads the same: "<file>: <path>: no <noun> called "x"". The library's
// lookup for `kind` returns a `const Ref*`.
//
//   template <> struct FieldTraits<ModelRef> : NamedAssetTraits<ModelRef, "model", "model"> {};
template <class Ref, AssetKindText kind, AssetKindText noun>
struct NamedAssetTraits {
  static constexpr bool kHasRefs = false;
  static bool Load(Ref& out, const AssetValue& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    if (!v.IsString())
      return ctx.Fail(v, "expected " + field_detail::ExpectedName(noun.text) + ", found " +
                             v.TypeName()),
             false;
    auto* found = static_cast<const Ref*>(ctx.FindAsset(kind.text, v.AsString()));
    if (!found)
      return ctx.Fail(v, "no " + std::string(noun.text) + " called \"" + v.AsString() + "\""),
             false;
    out = *found;
    return true;
  }
  static void VisitRefs(Ref&, RefVisitor&) {}
};

// One authored field of a component or record. `Root` is the pointer type the
// callbacks receive (Component for components, the record itself otherwise).
struct FieldInfo {
  std::string name;
  std::function<bool(void* owner, const AssetValue&, LoadContext&)> load;
  std::function<void(void* owner, RefVisitor&)> visitRefs;  // empty when the field holds no refs
};

template <class Owner, class Root = Owner>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

  // `member` may belong to a base of Owner, so a record can extend a plain
  // struct of defaults (a model part extends the primitive's parameters).
  template <class M, class Base>
  requires std::is_base_of_v<Base, Owner> FieldListBuilder& Field(std::string name,
                                                                  M Base::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.load = [member](void* p, const AssetValue& v, LoadContext& ctx) {
      Owner* owner = static_cast<Owner*>(static_cast<Root*>(p));
      return FieldTraits<M>::Load(owner->*member, v, ctx);
    };
    if constexpr (FieldTraits<M>::kHasRefs) {
      info.visitRefs = [member](void* p, RefVisitor& visitor) {
        Owner* owner = static_cast<Owner*>(static_cast<Root*>(p));
        FieldTraits<M>::VisitRefs(owner->*member, visitor);
      };
    }
    fields_.push_back(std::move(info));
    return *this;
  }

 protected:
  std::vector<FieldInfo>& fields_;
};

// Loads an object of fields: every key must name a field; `ignored` keys are
// the caller's own (such as "type").
bool LoadFields(const std::vector<FieldInfo>& fields, void* owner, const AssetValue& v,
                LoadContext& ctx, std::initializer_list<std::string_view> ignored = {});
void VisitFieldRefs(const std::vector<FieldInfo>& fields, void* owner, RefVisitor& visitor);

template <class R>
concept AuthoredRecord = requires(FieldListBuilder<R>& b) { R::Describe(b); };

template <class R>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    FieldListBuilder<R> builder(f);
    R::Describe(builder);
    return f;
  }();
  return fields;
}

template <AuthoredRecord R>
struct FieldTraits<R> {
  static constexpr bool kHasRefs = true;  // conservatively: a record may hold references
  static bool Load(R& out, const AssetValue& v, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Fail(v, "expected an object, found " + v.TypeName()), false;
    return LoadFields(RecordFields<R>(), &out, v, ctx);
  }
  static void VisitRefs(R& r, RefVisitor& visitor) { VisitFieldRefs(RecordFields<R>(), &r, visitor); }
};

}  // namespace md
