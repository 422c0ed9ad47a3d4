// Fonts as authored fields: a text naming a chain ("A:JP", "sans-bold"),
// found in the font library or, failing that, among the "font" assets a
// layer registered with the asset library (the language chains, made on
// first use). Lets a scene's resource holder list each language's fonts.
#pragma once

#include "platform/engine/fields.h"
#include "platform/text/font.h"

namespace md {

template <>
struct FieldTraits<FontRef> {
  static constexpr bool kHasRefs = false;
  static bool Load(FontRef& out, const AssetValue& v, LoadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    if (!v.IsString()) return ctx.Fail(v, "expected a font name, found " + v.TypeName()), false;
    out = FontLibrary::Get().Find(v.AsString());
    if (!out)
      if (const void* found = ctx.FindAsset("font", v.AsString()))
        out = *static_cast<const FontRef*>(found);
    if (!out) return ctx.Fail(v, "no font called \"" + v.AsString() + "\""), false;
    return true;
  }
  static void VisitRefs(FontRef&, RefVisitor&) {}
};

}  // namespace md
