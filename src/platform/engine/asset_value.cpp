#include "platform/engine/asset_value.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace md {

using Json = nlohmann::ordered_json;

struct AssetDocument::Impl {
  Json root;
};

namespace {
const Json& Node(const void* node) {
  static const Json kNull;
  return node ? *static_cast<const Json*>(node) : kNull;
}

std::string EscapePointerToken(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}
}  // namespace

AssetDocument::~AssetDocument() = default;

std::shared_ptr<AssetDocument> AssetDocument::Parse(std::string file, std::string_view text,
                                                    std::string* error) {
  std::shared_ptr<AssetDocument> doc(new AssetDocument());
  doc->file_ = std::move(file);
  doc->impl_ = std::make_unique<Impl>();
  try {
    doc->impl_->root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = doc->file_ + ": not valid JSON: " + e.what();
    return nullptr;
  }
  return doc;
}

std::shared_ptr<AssetDocument> AssetDocument::ParseFile(const std::string& path,
                                                        std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(path, buffer.str(), error);
}

AssetValue AssetDocument::Root() const { return AssetValue(shared_from_this(), &impl_->root, ""); }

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

bool AssetValue::AsBool() const { return IsBool() && Node(node_).get<bool>(); }
double AssetValue::AsNumber() const { return IsNumber() ? Node(node_).get<double>() : 0.0; }
int64_t AssetValue::AsInteger() const {
  const Json& n = Node(node_);
  if (n.is_number_integer()) return n.get<int64_t>();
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
  if (!n.is_array() || index >= n.size()) return AssetValue(doc_, nullptr, path_);
  return AssetValue(doc_, &n[index], path_ + "/" + std::to_string(index));
}

bool AssetValue::Has(std::string_view key) const {
  const Json& n = Node(node_);
  return n.is_object() && n.find(key) != n.end();
}

AssetValue AssetValue::Get(std::string_view key) const {
  const Json& n = Node(node_);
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
  static const std::string kNone = "(no file)";
  return doc_ ? doc_->File() : kNone;
}

std::string AssetValue::Where() const { return File() + ": " + (path_.empty() ? "/" : path_); }

std::string AssetValue::TypeName() const {
  const Json& n = Node(node_);
  if (!node_) return "nothing";
  return n.type_name();
}

}  // namespace md
