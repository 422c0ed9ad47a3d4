/*
 * Holds the one price and prize table in force and replaces it from JSON. LoadEconomyFile reads
 * the file, ParseEconomy checks it section by section through Reader and stops at the first fault,
 * and Install swaps the result in as a whole. Until an install, Get returns the built-in defaults.
 * The file must be complete: its values are not merged with the defaults.
 */
#include "state/economy.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>


namespace md {

namespace {

using Json = nlohmann::json;

// Built on first use, so the defaults are ready whenever Get is first called, even during static
// initialisation.
Economy& Current() {
  static Economy economy = Economy::Defaults();
  return economy;
}

struct SingleUseName {
  const char* name;
  SingleUseCode code;
};
constexpr SingleUseName kSingleUse[] = {{"hoverboard", SingleUseCode::kHoverboard},
                                        {"chestBox", SingleUseCode::kChestBox},
                                        {"headStart", SingleUseCode::kHeadStart},
                                        {"scoreBooster", SingleUseCode::kScoreBooster}};
// The order is the slot order of boxPrizes: ParseEconomy uses one index for both, so reordering
// names here would move the prizes.
constexpr const char* kPrizeNames[Economy::kPrizeSlots] = {"coins", "keys", "hoverboards",
                                                          "headStarts", "scoreBoosters"};

// Reads the table with the path of every value at hand, so the first fault
// can say exactly where it is.
class Reader {
 public:
  Reader(std::string_view file, std::string* error) : file_(file), error_(error) {}

  // Returns false so that a check can report and leave in one statement. The error pointer is
  // written without a test and must not be null.
  bool Fail(const std::string& path, const std::string& why) {
    *error_ = std::string(file_) + ": " + path + ": " + why;
    return false;
  }

  // A whole, non-negative number of coins (or seconds, or items).
  bool Count(const Json& v, const std::string& path, int* out) {
    // The test is on the value, not its spelling: 5.0 passes as 5, while 2.5 is refused.
    if (!v.is_number()) return Fail(path, "must be a number");
    double d = v.get<double>();
    if (d < 0) return Fail(path, "must not be negative (" + v.dump() + ")");
    if (std::floor(d) != d) return Fail(path, "must be a whole number (" + v.dump() + ")");
    // The limit keeps the cast below in range, since 1e9 fits in a 32-bit int.
    if (d > 1e9) return Fail(path, "is too large (" + v.dump() + ")");
    *out = static_cast<int>(d);
    return true;
  }

  // The pointer handed back points into doc, so it is good only while doc lives.
  bool Object(const Json& doc, const char* key, const Json** out) {
    auto it = doc.find(key);
    if (it == doc.end()) return Fail(key, "is missing");
    if (!it->is_object()) return Fail(key, "must be an object");
    *out = &*it;
    return true;
  }

  // Every key of `obj` must be one of `known`.
  bool OnlyKnown(const Json& obj, const std::string& path, const std::set<std::string>& known) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (!known.count(it.key())) return Fail(path + "." + it.key(), "is not an entry this table has");
    return true;
  }

  // Codes are not checked against a list, so any key is accepted and an empty object gives an
  // empty table. A bad price stops the loop with the map partly filled.
  bool Prices(const Json& obj, const std::string& path, std::map<std::string, int, std::less<>>* out) {
    out->clear();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      int price = 0;
      if (!Count(it.value(), path + "." + it.key(), &price)) return false;
      (*out)[it.key()] = price;
    }
    return true;
  }

 private:
  std::string_view file_;
  std::string* error_;
};

}  // namespace

// -1 means there is no such entry. It cannot be mistaken for a price, because Count refuses
// negatives, while 0 is a real price, so callers must not treat 0 as unknown.
int Economy::SingleUsePrice(int code) const {
  auto it = singleUse.find(code);
  return it == singleUse.end() ? -1 : it->second;
}

int Economy::CharacterPrice(std::string_view code) const {
  // The map's transparent comparator lets a string_view be looked up without building a
  // std::string.
  auto it = characters.find(code);
  return it == characters.end() ? -1 : it->second;
}

int Economy::HoverboardPrice(std::string_view code) const {
  auto it = hoverboards.find(code);
  return it == hoverboards.end() ? -1 : it->second;
}

const Economy& Economy::Get() { return Current(); }
// Assigns into the same static object, so a reference from Get stays valid and shows the new
// values, but iterators or references to entries inside its old maps must not be kept across this
// call.
void Economy::Install(Economy economy) { Current() = std::move(economy); }

Economy Economy::Defaults() {
  Economy e;
  // Keyed by the integer codes SingleUsePrice takes: code 3 costs 1400, and code 1, absent here,
  // gives -1.
  e.singleUse = {{2, 500}, {3, 1400}, {4, 2000}, {5, 1500}};
  e.characters = {{"001", 0},      {"002", 5000},  {"003", 8000}, {"004", 10000},
                  {"005", 20000},  {"006", 15000}, {"007", 12000}};
  e.hoverboards = {{"001", 0},     {"002", 4000},  {"003", 6000},  {"004", 8000},
                   {"005", 10000}, {"006", 12000}, {"007", 15000}, {"008", 25000},
                   {"009", 18000}, {"010", 20000}};
  // In kPrizeNames order, each pair being min and max: coins 200 to 1600, keys 1 to 3, and so on.
  // The cooldowns are not set here and keep the struct's own initial values.
  e.boxPrizes = {{{200, 1600}, {1, 3}, {1, 3}, {1, 2}, {1, 2}}};
  return e;
}

bool ParseEconomy(std::string_view jsonText, std::string_view fileName, Economy* out,
                  std::string* error) {
  Reader r(fileName, error);
  // The false turns exceptions off, so malformed text comes back as a discarded value for the next
  // line to catch.
  Json doc = Json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return r.Fail("(file)", "is not a JSON object");
  if (!r.OnlyKnown(doc, "(file)",
                   {"singleUse", "characters", "hoverboards", "boxPrizes", "cooldownSeconds"}))
    return false;
  // Filled locally and moved to out only at the very end, so a fault anywhere leaves the caller's
  // table untouched.
  Economy e;

  const Json* single = nullptr;
  if (!r.Object(doc, "singleUse", &single)) return false;
  std::set<std::string> singleNames;
  for (const SingleUseName& s : kSingleUse) singleNames.insert(s.name);
  // Runs before the search for missing entries, so a misspelt "hoverbord" is reported under its
  // own name rather than as a missing "hoverboard".
  if (!r.OnlyKnown(*single, "singleUse", singleNames)) return false;
  for (const SingleUseName& s : kSingleUse) {
    std::string path = std::string("singleUse.") + s.name;
    auto it = single->find(s.name);
    if (it == single->end()) return r.Fail(path, "is missing");
    int price = 0;
    if (!r.Count(*it, path, &price)) return false;
    e.singleUse[static_cast<int>(s.code)] = price;
  }

  const Json* heroes = nullptr;
  const Json* boards = nullptr;
  if (!r.Object(doc, "characters", &heroes) || !r.Prices(*heroes, "characters", &e.characters))
    return false;
  if (!r.Object(doc, "hoverboards", &boards) || !r.Prices(*boards, "hoverboards", &e.hoverboards))
    return false;

  const Json* prizes = nullptr;
  if (!r.Object(doc, "boxPrizes", &prizes)) return false;
  if (!r.OnlyKnown(*prizes, "boxPrizes", std::set<std::string>(std::begin(kPrizeNames), std::end(kPrizeNames))))
    return false;
  for (int slot = 0; slot < Economy::kPrizeSlots; ++slot) {
    std::string path = std::string("boxPrizes.") + kPrizeNames[slot];
    auto it = prizes->find(kPrizeNames[slot]);
    if (it == prizes->end()) return r.Fail(path, "is missing");
    if (!it->is_array() || it->size() != 2) return r.Fail(path, "must be [min, max]");
    PrizeRange& range = e.boxPrizes[static_cast<size_t>(slot)];
    if (!r.Count((*it)[0], path + "[0]", &range.min) || !r.Count((*it)[1], path + "[1]", &range.max))
      return false;
    // Equal ends are allowed, as in [2, 2]; [3, 1] is refused.
    if (range.min > range.max)
      return r.Fail(path, "min " + std::to_string(range.min) + " is above max " + std::to_string(range.max));
  }

  const Json* waits = nullptr;
  if (!r.Object(doc, "cooldownSeconds", &waits)) return false;
  if (!r.OnlyKnown(*waits, "cooldownSeconds", {"keys", "hoverboards"})) return false;
  // Each name is paired with a pointer into e, so Count writes straight into the field.
  for (auto [name, field] : {std::pair{"keys", &e.cooldownKeySeconds},
                             std::pair{"hoverboards", &e.cooldownSkisSeconds}}) {
    std::string path = std::string("cooldownSeconds.") + name;
    auto it = waits->find(name);
    if (it == waits->end()) return r.Fail(path, "is missing");
    if (!r.Count(*it, path, field)) return false;
    // Count accepts zero, so a wait of no length has to be refused here.
    if (*field == 0) return r.Fail(path, "must be at least 1 second");
  }
  *out = std::move(e);
  return true;
}

bool LoadEconomyFile(const std::string& path, std::string* error) {
  // Binary mode hands the parser the file's bytes without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  Economy economy;
  // Returning before Install keeps the table in force when the file is faulty.
  if (!ParseEconomy(text.str(), path, &economy, error)) return false;
  Economy::Install(std::move(economy));
  return true;
}

}  // namespace md
