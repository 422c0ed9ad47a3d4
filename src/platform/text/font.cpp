/*
 * Finds font files by family name through fontconfig, opens them with FreeType and HarfBuzz, and
 * groups the faces into named fonts. MakeFont passes each request to FindFace, which asks
 * fontconfig for a file and has OpenFile open it or return the face already open. The library
 * keeps its faces, answered requests and fonts, so repeated lookups are cheap. The lists and the
 * id counter take no lock, so calls must not overlap between threads.
 */
#include "platform/text/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cstring>

#include "platform/engine/log.h"

namespace md {

namespace {

FT_Library FreeType() {
  // One FreeType instance for the process: faces outlive every caller.
  static FT_Library library = [] {
    // If the start fails, lib stays null and that result is kept: there is no second try, and
    // FontFace::Open fails each time.
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) LogError("FreeType could not start");
    return lib;
  }();
  return library;
}

uint32_t NextFaceId() {
  static uint32_t next = 1;
  return next++;
}

// A pattern can list several names for one family, so each is compared, exactly and with case,
// until fontconfig has no more.
bool FamilyMatches(FcPattern* pattern, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (family == reinterpret_cast<const char*>(value)) return true;
  return false;
}

}  // namespace

FontFace::~FontFace() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

// Returns null and fills *error on failure; error is written without a check, so it must point to
// a string.
std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int index, std::string* error) {
  FT_Library lib = FreeType();
  if (!lib) {
    *error = "FreeType is not available";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), index, &face) != 0) {
    *error = "cannot open font " + path + " (face " + std::to_string(index) + ")";
    return nullptr;
  }
  std::unique_ptr<FontFace> f(new FontFace());
  f->id_ = NextFaceId();
  f->path_ = path;
  f->index_ = index;
  // FreeType may give no family name, and a std::string cannot be built from null.
  f->family_ = face->family_name ? face->family_name : "";
  f->ftFace_ = face;
  // Fonts without outlines can report 0 here; 1000 keeps the HarfBuzz scale below from being zero.
  f->unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  f->ascender_ = face->ascender;
  f->descender_ = face->descender;
  // The descender is negative below the baseline: height 1400, ascender 1000 and descender -300
  // leave a gap of 100. A height of 1200 would give -100, which becomes 0.
  f->lineGap_ = face->height - (face->ascender - face->descender);
  if (f->lineGap_ < 0) f->lineGap_ = 0;

  // HarfBuzz shapes from the file's own tables in font units; positions are
  // scaled to the label's size afterwards, so one shaping serves every size.
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
  // so dropping our references leaves hbFont_ as the one to destroy.
  hb_blob_destroy(blob);
  f->hbFont_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_font_set_scale(f->hbFont_, f->unitsPerEm_, f->unitsPerEm_);
  hb_ot_font_set_funcs(f->hbFont_);
  return f;
}

// Glyph 0 is the font's "missing" glyph, so 0 tells the caller that this face lacks the character.
uint32_t FontFace::GlyphFor(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  if (!hb_font_get_nominal_glyph(hbFont_, codePoint, &glyph)) return 0;
  return glyph;
}

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

const FontFace* FontLibrary::OpenFile(const std::string& path, int index) {
  // The index is compared too, since one collection file can hold several faces.
  for (auto& f : faces_)
    if (f->Path() == path && f->Index() == index) return f.get();
  std::string error;
  auto face = FontFace::Open(path, index, &error);
  if (!face) {
    LogOnce(LogLevel::kError, "font:" + path, error);
    return nullptr;
  }
  faces_.push_back(std::move(face));
  return faces_.back().get();
}

const FontFace* FontLibrary::FindFace(const FaceRequest& request) {
  std::string key = request.family + (request.bold ? "|bold" : "|regular");
  for (auto& [k, face] : byRequest_)
    if (k == key) return face;

  const FontFace* found = nullptr;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig needs both substitutions, the configured rules and then the defaults, before a
    // pattern is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // Fontconfig offers its closest font even when the family is not installed, so the name is
    // checked and a replacement refused. The weight is not checked.
    if (match && result == FcResultMatch && FamilyMatches(match, request.family)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name belongs to match, so the face is opened before match is destroyed.
        found = OpenFile(reinterpret_cast<const char*>(file), index);
      }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  if (!found)
    LogOnce(LogLevel::kWarning, "face:" + key,
            "font face \"" + request.family + "\"" + (request.bold ? " bold" : "") +
                " not found (install fonts-noto-core and fonts-noto-cjk)");
  // A null result is kept as well, so a missing family is searched for once; one installed during
  // the run is not noticed.
  byRequest_.emplace_back(key, found);
  return found;
}

FontRef FontLibrary::MakeFont(const std::string& name, const std::vector<FaceRequest>& faces) {
  // An existing name wins and the faces passed are ignored.
  if (FontRef existing = Find(name)) return existing;
  std::vector<const FontFace*> list;
  for (const FaceRequest& r : faces)
    if (const FontFace* f = FindFace(r)) {
      bool dup = false;
      for (const FontFace* g : list) dup = dup || g == f;
      // The list keeps the order of the requests. Faces not found are left out, so a font can end
      // up with none.
      if (!dup) list.push_back(f);
    }
  auto font = std::make_shared<const Font>(name, std::move(list));
  fonts_.push_back(font);
  return font;
}

FontRef FontLibrary::Find(std::string_view name) const {
  for (const FontRef& f : fonts_)
    if (f->Name() == name) return f;
  return nullptr;
}

FontRef FontLibrary::Default(bool bold) {
  // Labels ask for it every frame: once made, finding it builds no requests.
  const char* name = bold ? "sans-bold" : "sans";
  if (FontRef made = Find(name)) return made;
  return MakeFont(name,
                  {{"Noto Sans", bold}, {"Noto Sans Arabic", bold}, {"Noto Sans CJK JP", bold}});
}

bool IsInvisibleCodePoint(char32_t cp) {
  // Tab and line breaks count as invisible; the second range stops before 0xA0, the no-break
  // space.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return true;
  if (cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x200E || cp == 0x200F) return true;
  // Direction embeddings and overrides; the next range holds the direction isolates.
  if (cp >= 0x202A && cp <= 0x202E) return true;
  if (cp >= 0x2066 && cp <= 0x2069) return true;
  if (cp >= 0xFE00 && cp <= 0xFE0F) return true;  // variation selectors
  if (cp == 0xFEFF) return true;
  return false;
}

}  // namespace md

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig 2.14 leaks a block while it parses its configuration files, once
// per process; it is not ours to free, and every sanitised test and run that
// draws text would otherwise fail on it.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its C name and ignores leaks whose call stack passes
  // through the named library.
  return "leak:libfontconfig.so\n";
}
#endif
