// The per-type description of a component: its name, how to make and copy one,
// which hooks it overrides (so the engine only dispatches to those), its
// authored fields and its operations callable by name (delayed calls).
//
// A component type declares itself with MD_COMPONENT(Type) and may describe
// its fields and operations:
//
//   class Spinner : public Component {
//     MD_COMPONENT(Spinner)
//    public:
//     float speed = 90;
//     void Flip();
//     static void Describe(TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Operation("Flip", &Spinner::Flip);
//     }
//   };
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"

namespace md {

class Component;

enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookPhysicsStep = 1u << 2,
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  // Index of the operation called `name`, or -1.
  int FindOperation(std::string_view opName) const {
    for (size_t i = 0; i < operations.size(); ++i)
      if (operations[i].name == opName) return static_cast<int>(i);
    return -1;
  }
};

template <class T>
class TypeBuilder : public FieldListBuilder<T, Component> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldListBuilder<T, Component>(info.fields), info_(info) {}

  // `member` may belong to a base of the component (a struct of tuning the
  // component shares with its arithmetic).
  template <class M, class Base>
  requires std::is_base_of_v<Base, T> TypeBuilder& Field(std::string name, M Base::*member) {
    FieldListBuilder<T, Component>::Field(std::move(name), member);
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (T::*fn)()) {
    info_.operations.push_back(
        {std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // Adds the fields and operations that a base component type describes.
  template <class Base>
  TypeBuilder& Inherit() {
    TypeBuilder<Base> base(info_);
    Base::Describe(base);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
concept DescribedComponent = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};

template <class T>
TypeInfo BuildTypeInfo() {
  TypeInfo info;
  info.name = T::kTypeName;
  if constexpr (std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (std::is_copy_constructible_v<T>)
    info.clone = [](const Component& c) {
      return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    };
  // A hook counts as overridden when its member pointer is no longer the base's.
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    info.hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    info.hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), void (Component::*)()>)
    info.hooks |= kHookPhysicsStep;
  if constexpr (DescribedComponent<T>) {
    TypeBuilder<T> builder(info);
    T::Describe(builder);
  }
  return info;
}

// The description of T, built once on first use and never changed after.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = BuildTypeInfo<T>();
  return info;
}

// Component types by name, for loading assets. Each engine has one; every
// module registers its types at start-up.
class TypeRegistry {
 public:
  template <class T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& info) { types_[info.name] = &info; }
  const TypeInfo* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& [name, info] : types_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace md

#define MD_COMPONENT(Type)                         \
 public:                                           \
  static constexpr const char* kTypeName = #Type;  \
  const ::md::TypeInfo& GetType() const override { \
    return ::md::TypeOf<Type>();                   \
  }                                                \
                                                   \
 private:
