// A read-only view of one value of an asset file, carrying the file name and
// its JSON path so that every loading error can say where it is. The JSON
// library itself stays inside asset_value.cpp and asset_library.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace md {

class AssetDocument;

class AssetValue {
 public:
  AssetValue() = default;

  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsInteger() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  bool AsBool() const;
  double AsNumber() const;
  int64_t AsInteger() const;
  std::string AsString() const;

  size_t Size() const;               // elements of an array, members of an object
  AssetValue At(size_t index) const;  // element of an array
  bool Has(std::string_view key) const;
  AssetValue Get(std::string_view key) const;  // member of an object (null view when absent)
  std::vector<std::string> Keys() const;       // members of an object, in file order

  const std::string& File() const;
  const std::string& Path() const { return path_; }  // JSON pointer, "" for the root
  std::string Where() const;  // "file: /path"
  std::string TypeName() const;

 private:
  friend class AssetDocument;
  AssetValue(std::shared_ptr<const AssetDocument> doc, const void* node, std::string path)
      : doc_(std::move(doc)), node_(node), path_(std::move(path)) {}

  std::shared_ptr<const AssetDocument> doc_;
  const void* node_ = nullptr;
  std::string path_;
};

// A parsed asset file.
class AssetDocument : public std::enable_shared_from_this<AssetDocument> {
 public:
  // Parses `text`; on failure returns null and sets `error` to "file: message".
  static std::shared_ptr<AssetDocument> Parse(std::string file, std::string_view text,
                                              std::string* error);
  static std::shared_ptr<AssetDocument> ParseFile(const std::string& path, std::string* error);
  ~AssetDocument();

  AssetValue Root() const;
  const std::string& File() const { return file_; }

 private:
  AssetDocument() = default;
  friend class AssetValue;
  std::string file_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace md
