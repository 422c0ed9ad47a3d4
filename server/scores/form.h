// A URL-encoded form (application/x-www-form-urlencoded): the request body of
// every score script. The service reads fields only through this, so it needs
// no HTTP library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace md::scores {

class Form {
 public:
  // Splits at "&" and "=", turns "+" into a space and decodes %XX; a bad
  // escape is kept as it stands.
  static Form Parse(std::string_view body);

  void Add(std::string name, std::string value);

  // The first value given for `name`; a repeated field cannot override it.
  std::optional<std::string_view> Get(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace md::scores
