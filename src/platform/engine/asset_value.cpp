/*
 * Parses JSON text into a tree held by a shared document and hands out small views into it. A view
 * keeps the document alive and carries a node pointer plus the JSON pointer that led there. A
 * lookup that misses returns a view without a node, so lookups can be chained and the readers fall
 * back to false, zero or empty. When a fault needs a position, the kept text is walked again along
 * the view's path and the offset found is turned into a line and column.
 */
#include "platform/engine/asset_value.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/engine/asset_files.h"

namespace md {

using Json = nlohmann::ordered_json;

struct AssetDocument::Impl {
  Json root;
};

namespace {
// Turns the header's untyped pointer back into a Json. An absent node reads as a shared null
// value, so the methods below can test its type without checking the pointer first.
const Json& Node(const void* node) {
  static const Json kNull;
  return node ? *static_cast<const Json*>(node) : kNull;
}

// Escapes a key for use in a JSON pointer, where '/' separates tokens and '~' starts an escape:
// "a/b~c" becomes "a~1b~0c". PositionFinder::Unescape reverses it.
std::string EscapePointerToken(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Finding where a value starts in the text. nlohmann keeps no positions, and
// positions only matter once something is wrong, so the text is walked again
// along the value's JSON pointer when a fault asks. The text parsed, so the
// walk can trust its shape.
class PositionFinder {
 public:
  // Only a view is kept, so the text must outlive the finder.
  explicit PositionFinder(std::string_view text) : t_(text) {}

  size_t Find(std::string_view pointer) {
    // A UTF-8 byte order mark is stepped over but still counts in the offsets.
    size_t pos = SkipSpace(t_.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    size_t at = 1;  // the pointer's leading '/'
    // For "/a/b" the tokens start at 1 and 3, and the walk ends when `at` reaches 5. The <= lets
    // an empty last token through, since "/" names the member whose key is empty; the empty
    // pointer names the root and takes no step.
    while (at <= pointer.size() && !pointer.empty()) {
      size_t end = std::min(pointer.find('/', at), pointer.size());
      std::string token = Unescape(pointer.substr(at, end - at));
      size_t inner = Step(pos, token);
      if (inner == kNone) return pos;  // absent: the nearest enclosing value
      pos = inner;
      at = end + 1;
    }
    return pos;
  }

 private:
  static constexpr size_t kNone = std::string_view::npos;

  static std::string Unescape(std::string_view token) {
    std::string out;
    // One pass from the left, so "~01" gives "~1". Replacing "~0" first and "~1" afterwards would
    // wrongly make it "/".
    for (size_t i = 0; i < token.size(); ++i) {
      if (token[i] == '~' && i + 1 < token.size()) {
        out += token[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        out += token[i];
      }
    }
    return out;
  }

  size_t SkipSpace(size_t pos) const {
    while (pos < t_.size() &&
           (t_[pos] == ' ' || t_[pos] == '\t' || t_[pos] == '\n' || t_[pos] == '\r'))
      ++pos;
    return pos;
  }

  // Reads the string at `pos` into `out` (escapes decoded enough to compare
  // keys); returns the position after its closing quote.
  size_t ReadString(size_t pos, std::string* out) const {
    ++pos;
    while (pos < t_.size() && t_[pos] != '"') {
      if (t_[pos] == '\\' && pos + 1 < t_.size()) {
        char e = t_[pos + 1];
        if (e == 'u' && pos + 5 < t_.size()) {
          unsigned code = 0;
          std::from_chars(t_.data() + pos + 2, t_.data() + pos + 6, code, 16);
          AppendUtf8(code, out);
          pos += 6;
          continue;
        }
        if (out) *out += Unescaped(e);
        // Passing both characters at once keeps an escaped quote from ending the string.
        pos += 2;
        continue;
      }
      if (out) *out += t_[pos];
      ++pos;
    }
    return pos + 1;
  }

  static char Unescaped(char e) {
    switch (e) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case 'b': return '\b';
      case 'f': return '\f';
      default: return e;  // '"', '\\' and '/' stand for themselves
    }
  }

  static void AppendUtf8(unsigned c, std::string* out) {
    // A null `out` means that the caller only wants to get past the string.
    if (!out) return;
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += static_cast<char>(0xC0 | (c >> 6));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {  // surrogate halves stay apart: keys with them are not worth more
      *out += static_cast<char>(0xE0 | (c >> 12));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Returns the position just after the value at `pos`, without decoding it.
  size_t SkipValue(size_t pos) const {
    if (pos >= t_.size()) return pos;
    if (t_[pos] == '"') return ReadString(pos, nullptr);
    if (t_[pos] == '{' || t_[pos] == '[') {
      int depth = 0;
      while (pos < t_.size()) {
        char c = t_[pos];
        // Strings are passed whole, so that brackets inside them do not change the depth: in
        // {"a":"}"} only the last brace closes the object.
        if (c == '"') {
          pos = ReadString(pos, nullptr);
          continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return pos + 1;
        ++pos;
      }
      return pos;
    }
    // Numbers, true, false and null have no closing mark; they run up to the next delimiter or the
    // end of the text.
    while (pos < t_.size() &&
           std::string_view(",}] \t\r\n").find(t_[pos]) == std::string_view::npos)
      ++pos;
    return pos;
  }

  // The start of member `token` of the object or array at `pos`, or kNone.
  size_t Step(size_t pos, const std::string& token) const {
    if (pos >= t_.size() || (t_[pos] != '{' && t_[pos] != '[')) return kNone;
    bool isObject = t_[pos] == '{';
    size_t index = 0, wanted = 0;
    if (!isObject) {
      auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), wanted);
      // The whole token has to be a number to index an array; "2x" stops after the 2 and finds
      // nothing.
      if (ec != std::errc() || ptr != token.data() + token.size()) return kNone;
    }
    pos = SkipSpace(pos + 1);
    while (pos < t_.size() && t_[pos] != '}' && t_[pos] != ']') {
      bool match;
      if (isObject) {
        std::string key;
        pos = SkipSpace(ReadString(pos, &key));
        pos = SkipSpace(pos + 1);  // ':'
        match = key == token;
      } else {
        // Compares before counting, so the first element has index 0.
        match = index++ == wanted;
      }
      if (match) return pos;
      pos = SkipSpace(SkipValue(pos));
      if (pos < t_.size() && t_[pos] == ',') pos = SkipSpace(pos + 1);
    }
    return kNone;
  }

  std::string_view t_;
};

std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  // The search starts one before the offset, so a newline at the offset itself still belongs to
  // the line it ends.
  size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  size_t column =
      lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message starts "[json.exception.parse_error.101] parse error at
// line 1, column 2: "; the position is given our way instead, at the end.
std::string ParseReason(const std::string& what) {
  size_t column = what.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  // Messages without a position lose only their bracketed id; one without that either is returned
  // whole.
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}
}  // namespace

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
AssetDocument::~AssetDocument() = default;

std::shared_ptr<AssetDocument> AssetDocument::Parse(std::string file, std::string_view text,
                                                    std::string* error) {
  // The constructor is private, which rules out make_shared. A shared_ptr has to own the document
  // from the start, because Root calls shared_from_this.
  std::shared_ptr<AssetDocument> doc(new AssetDocument());
  doc->file_ = std::move(file);
  // Copied, since the caller's text may be gone by the time a view asks for its position.
  doc->text_.assign(text);
  doc->impl_ = std::make_unique<Impl>();
  try {
    doc->impl_->root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // `byte` counts the characters read, the offending one included.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    if (error)
      *error = doc->file_ + ": not valid JSON: " + ParseReason(e.what()) + " (" +
               LineAndColumn(text, offset) + ")";
    return nullptr;
  } catch (const Json::exception& e) {
    // Other failures, such as a number too large for a double, carry no byte offset, so no
    // position is added.
    if (error) *error = doc->file_ + ": not valid JSON: " + ParseReason(e.what());
    return nullptr;
  }
  return doc;
}

std::shared_ptr<AssetDocument> AssetDocument::ParseFile(const std::string& path,
                                                        std::string* error) {
  std::string text, readError;
  if (!ReadAssetFile(path, &text, &readError)) {
    if (error) *error = readError;
    return nullptr;
  }
  return Parse(path, text, error);
}

AssetValue AssetDocument::Root() const { return AssetValue(shared_from_this(), &impl_->root, ""); }

// True for a written null and for an absent value alike; Has and TypeName tell them apart.
bool AssetValue::IsNull() const { return Node(node_).is_null(); }
bool AssetValue::IsBool() const { return Node(node_).is_boolean(); }
bool AssetValue::IsNumber() const { return Node(node_).is_number(); }
bool AssetValue::IsInteger() const {
  const Json& n = Node(node_);
  if (n.is_number_integer()) return true;
  if (!n.is_number_float()) return false;
  double d = n.get<double>();
  return d == static_cast<double>(static_cast<int64_t>(d));
}
bool AssetValue::IsString() const { return Node(node_).is_string(); }
bool AssetValue::IsArray() const { return Node(node_).is_array(); }
bool AssetValue::IsObject() const { return Node(node_).is_object(); }

// The type is tested first because nlohmann's get throws on a mismatch; a value of another type
// reads as false.
bool AssetValue::AsBool() const { return IsBool() && Node(node_).get<bool>(); }
double AssetValue::AsNumber() const { return IsNumber() ? Node(node_).get<double>() : 0.0; }
int64_t AssetValue::AsInteger() const {
  const Json& n = Node(node_);
  if (n.is_number_integer()) return n.get<int64_t>();
  // Drops the fraction, towards zero: 2.9 gives 2 and -2.9 gives -2. Callers who mind should ask
  // IsInteger first.
  if (n.is_number_float()) return static_cast<int64_t>(n.get<double>());
  return 0;
}
std::string AssetValue::AsString() const {
  return IsString() ? Node(node_).get<std::string>() : std::string();
}

size_t AssetValue::Size() const {
  const Json& n = Node(node_);
  return (n.is_array() || n.is_object()) ? n.size() : 0;
}

AssetValue AssetValue::At(size_t index) const {
  const Json& n = Node(node_);
  // A miss keeps the path of this value without the index, unlike Get, which names the member that
  // was asked for.
  if (!n.is_array() || index >= n.size()) return AssetValue(doc_, nullptr, path_);
  return AssetValue(doc_, &n[index], path_ + "/" + std::to_string(index));
}

bool AssetValue::Has(std::string_view key) const {
  const Json& n = Node(node_);
  return n.is_object() && n.find(key) != n.end();
}

AssetValue AssetValue::Get(std::string_view key) const {
  const Json& n = Node(node_);
  // Built before the lookup, so that a missing member's fault still names its key, while Position
  // falls back to the nearest enclosing value.
  std::string path = path_ + "/" + EscapePointerToken(key);
  if (!n.is_object()) return AssetValue(doc_, nullptr, path);
  auto it = n.find(key);
  if (it == n.end()) return AssetValue(doc_, nullptr, path);
  return AssetValue(doc_, &*it, path);
}

std::vector<std::string> AssetValue::Keys() const {
  std::vector<std::string> keys;
  const Json& n = Node(node_);
  if (n.is_object())
    for (auto it = n.begin(); it != n.end(); ++it) keys.push_back(it.key());
  return keys;
}

const std::string& AssetValue::File() const {
  // Static because the method returns a reference, which has to outlive the call.
  static const std::string kNone = "(no file)";
  return doc_ ? doc_->File() : kNone;
}

std::string AssetValue::Where() const { return File() + ": " + (path_.empty() ? "/" : path_); }

std::string AssetValue::Position() const {
  if (!doc_) return {};
  // Scans the text anew on each call, which suits error reports better than regular use.
  return LineAndColumn(doc_->text_, PositionFinder(doc_->text_).Find(path_));
}

std::string AssetValue::Fault(std::string_view message) const {
  std::string line = Where() + ": " + std::string(message);
  if (std::string at = Position(); !at.empty()) line += " (" + at + ")";
  return line;
}

std::string AssetValue::TypeName() const {
  const Json& n = Node(node_);
  // Separates an absent value from a written null, whose type name is "null".
  if (!node_) return "nothing";
  return n.type_name();
}

}  // namespace md
