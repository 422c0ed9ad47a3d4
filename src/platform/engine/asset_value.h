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
  // Where the value starts in its file's text, "line 3, column 14" (1-based,
  // columns in bytes). A value that is absent reads as where the nearest
  // enclosing value starts; empty without a file.
  std::string Position() const;
  // The one line every loading fault reads as: "file: /path: message (line 3, column 14)".
  std::string Fault(std::string_view message) const;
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
  // Parses `text`; on failure returns null and sets `error` to
  // "file: not valid JSON: reason (line L, column C)".
  static std::shared_ptr<AssetDocument> Parse(std::string file, std::string_view text,
                                              std::string* error);
  // Reads and parses a file; a file that cannot be read sets `error` to
  // "path: the system's reason".
  static std::shared_ptr<AssetDocument> ParseFile(const std::string& path, std::string* error);
  ~AssetDocument();

  AssetValue Root() const;
  const std::string& File() const { return file_; }

 private:
  AssetDocument() = default;
  friend class AssetValue;
  std::string file_;
  std::string text_;  // kept for the positions of faults found after parsing
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace md
