/*
 * Turns authored asset values into member values and reports the first thing that does not fit.
 * LoadFields walks the keys of an asset object and hands each value to the loader of the field
 * with that name, which writes into the owner or reports a fault to the LoadContext. Object
 * references take a second step: their binding waits in the context, and BindComponentRef later
 * picks the component on the resolved object. VisitFieldRefs goes through the same field list to
 * reach the references held inside an owner.
 */
#include "platform/engine/fields.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace md {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Writes `out` only on success, so a malformed text leaves the caller's colour as it was. Without
// alpha digits the colour is opaque.
bool ParseHexColor(std::string_view text, Color* out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  // `i` steps over digit pairs behind the '#': in "#FF8000" i = 0, 2, 4 give 255, 128, 0, and i =
  // 6 ends the loop.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  *out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

bool FieldTraits<Color>::Load(Color& out, const AssetValue& v, LoadContext& ctx) {
  if (v.IsString()) {
    if (ParseHexColor(v.AsString(), &out)) return true;
    ctx.Fail(v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + v.AsString() + "\"");
    return false;
  }
  if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.Size(); ++i) {
      if (!v.At(i).IsNumber()) {
        ctx.Fail(v.At(i), "expected a number, found " + v.At(i).TypeName());
        return false;
      }
      f[i] = static_cast<float>(v.At(i).AsNumber());
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  ctx.Fail(v, "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\"), found " + v.TypeName());
  return false;
}

// The first matching slot wins when an object has several components of the type. On failure
// `object` and `slot` stay untouched.
bool BindComponentRef(GameObject* target, const std::type_info&, std::string_view typeName,
                      bool (*matches)(const Component*), ObjectRef* object, uint32_t* slot,
                      std::string* error) {
  for (size_t i = 0; i < target->ComponentSlots(); ++i) {
    if (matches(target->ComponentAt(i))) {
      *object = target;
      *slot = static_cast<uint32_t>(i);
      return true;
    }
  }
  if (error) *error = "object \"" + target->Name() + "\" has no " + std::string(typeName);
  return false;
}

void AssetLoadContext::Fail(const AssetValue& at, std::string_view message) {
  if (error_.empty()) error_ = at.Fault(message);
}

// Drops the binder without calling it. A reference field's Load still returns true afterwards, so
// this fault shows only through Failed().
void AssetLoadContext::DeferReference(const AssetValue& at,
                                      std::function<bool(GameObject*, std::string*)>) {
  Fail(at, what_ + " cannot refer to objects");
}

const void* AssetLoadContext::FindAsset(std::string_view, std::string_view) {
  return nullptr;
}

bool CheckKeys(const AssetValue& v, std::initializer_list<std::string_view> allowed,
               LoadContext& ctx) {
  for (const std::string& key : v.Keys())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      return ctx.Fail(v.Get(key), "unknown key \"" + key + "\""), false;
  return true;
}

namespace field_detail {
std::string ExpectedName(std::string_view noun) {
  // Goes by the first letter, lower case only: "animation clip" gives "an animation clip name".
  bool vowel =
      !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(noun) + " name";
}
}  // namespace field_detail

// Fields without a key keep the value they had. A failure stops at once, leaving the fields of
// earlier keys already written.
bool LoadFields(const std::vector<FieldInfo>& fields, void* owner, const AssetValue& v,
                LoadContext& ctx, std::initializer_list<std::string_view> ignored) {
  for (const std::string& key : v.Keys()) {
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    auto field = std::find_if(fields.begin(), fields.end(),
                              [&](const FieldInfo& f) { return f.name == key; });
    if (field == fields.end()) {
      ctx.Fail(v.Get(key), "unknown field \"" + key + "\"");
      return false;
    }
    if (!field->load(owner, v.Get(key), ctx)) return false;
  }
  return true;
}

// Fields without references have an empty `visitRefs`, and calling an empty std::function would
// throw.
void VisitFieldRefs(const std::vector<FieldInfo>& fields, void* owner, RefVisitor& visitor) {
  for (const FieldInfo& f : fields)
    if (f.visitRefs) f.visitRefs(owner, visitor);
}

}  // namespace md
