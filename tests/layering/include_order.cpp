/*
 * Walks the source folders and reports each quoted include that points to a layer its file may not
 * see. FindUpwardIncludes gathers the files and hands them to one Checker, which reads their
 * includes, resolves each to a path in the tree, gives both ends a Layer and lets Allowed judge
 * the pair. Layers come from the path alone, except for shared test headers, whose layer is worked
 * out from their own includes and remembered. No compiler is involved, so includes under a false
 * #if count too.
 */
#include "include_order.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>

namespace md::layering {
namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string name;  // "platform", "state", ..., "server/scores"; "other" for the rest
  int rank = 0;
  bool server = false;
};

// Higher than the ranks in kOrder, so such files may include any game layer, while a layer that
// includes one of them is reported.
constexpr int kOtherRank = 100;  // tests and tools that belong to no layer

// The game's order, lowest first; equal ranks are separate folders that do
// not include each other.
constexpr std::array<std::pair<std::string_view, int>, 10> kOrder = {{
    {"platform", 0},
    {"state", 1},
    {"localisation", 2},
    {"runner", 3},
    {"world", 4},
    {"collection", 5},
    {"store", 5},
    {"online", 6},
    {"flow", 7},
    {"app", 8},
}};

// A folder missing from kOrder gives no rank, and its files then count as "other". A new game
// folder has to be listed there or its own includes go unchecked.
std::optional<int> RankOf(std::string_view folder) {
  for (const auto& [name, rank] : kOrder)
    if (name == folder) return rank;
  return std::nullopt;
}

std::vector<std::string> Parts(const std::string& relative) {
  std::vector<std::string> parts;
  for (const fs::path& p : fs::path(relative)) parts.push_back(p.string());
  return parts;
}

bool IsSupport(const std::string& relative) {
  const std::vector<std::string> p = Parts(relative);
  return p.size() > 2 && p[0] == "tests" && p[1] == "support";
}

// The layer a file's folder belongs to, by its path alone.
Layer LayerOfPath(const std::string& relative) {
  // The size checks ask for a file inside the folder: "src/flow/page.cpp" has three parts and gets
  // rank 7, while "src/main.cpp" has two and is "other". Tests of a server are matched before the
  // general rule for tests/.
  const std::vector<std::string> p = Parts(relative);
  if (p.size() > 2 && p[0] == "server") return {"server/" + p[1], 0, true};
  if (p.size() > 3 && p[0] == "tests" && p[1] == "server") return {"server/" + p[2], 0, true};
  if (p.size() > 2 && (p[0] == "src" || p[0] == "tests" || p[0] == "bench"))
    if (std::optional<int> rank = RankOf(p[1])) return {p[1], *rank, false};
  return {"other", kOtherRank, false};
}

// The order of the checks matters. Servers all have rank 0, so they must be settled before ranks
// are compared, or any higher layer could include them. The reason may be filled in even when the
// answer is true, so read it only after false.
bool Allowed(const Layer& from, const Layer& to, std::string* reason) {
  if (from.name == to.name) return true;
  if (to.server) {
    *reason = "only the app embeds a server; " + from.name + " may not include " + to.name;
    return from.name == "app" || from.name == "other";
  }
  if (from.server) {
    *reason = "a server includes only itself and the platform";
    return to.name == "platform";
  }
  if (to.rank < from.rank) return true;
  *reason = to.rank == from.rank
                ? from.name + " and " + to.name + " share a rank and do not include each other"
                : to.name + " is above " + from.name + " in the layer order";
  return false;
}

struct Include {
  int line = 0;
  std::string text;
};

std::vector<Include> ReadIncludes(const fs::path& file) {
  // Matches quotes only, so includes in angle brackets are passed over. It is static because
  // building a regex is costly and this runs for each file.
  static const std::regex pattern(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    if (std::regex_search(line, m, pattern)) out.push_back({number, m[1].str()});
  }
  return out;
}

class Checker {
 public:
  explicit Checker(fs::path root) : root_(std::move(root)) {}

  // The included file, relative to the root: beside the includer first, then
  // from the include roots (src/ for the game's folders, the root for tests/,
  // bench/ and server/).
  std::string Resolve(const std::string& includer, const std::string& text) const {
    const fs::path beside = fs::path(includer).parent_path() / text;
    std::error_code ec;
    if (fs::exists(root_ / beside, ec)) return beside.lexically_normal().string();
    const std::string first = Parts(text).empty() ? std::string() : Parts(text)[0];
    if (first == "tests" || first == "bench" || first == "server")
      return fs::path(text).lexically_normal().string();
    // The result may name a file that does not exist; Check tests for that afterwards.
    // "state/modules.h" becomes "src/state/modules.h".
    return (fs::path("src") / text).lexically_normal().string();
  }

  // A shared test header ranks as the highest layer it includes.
  Layer LayerOf(const std::string& relative) {
    if (!IsSupport(relative)) return LayerOfPath(relative);
    if (auto it = supportLayers_.find(relative); it != supportLayers_.end()) return it->second;
    // If the headers include each other, the inner call finds this lowest layer and returns, and
    // the real result replaces it at the end.
    supportLayers_[relative] = {"platform", 0, false};  // guards include cycles
    Layer highest{"platform", 0, false};
    for (const Include& inc : ReadIncludes(root_ / relative)) {
      Layer l = LayerOf(Resolve(relative, inc.text));
      if (l.server || l.rank > highest.rank) highest = l;
    }
    return supportLayers_[relative] = highest;
  }

  void Check(const std::string& relative, std::vector<Violation>& out) {
    if (IsSupport(relative)) return;  // judged where it is included
    const Layer from = LayerOfPath(relative);
    for (const Include& inc : ReadIncludes(root_ / relative)) {
      const std::string target = Resolve(relative, inc.text);
      std::error_code ec;
      if (!fs::exists(root_ / target, ec)) continue;  // not ours: a library's header
      const Layer to = LayerOf(target);
      std::string reason;
      if (!Allowed(from, to, &reason)) out.push_back({relative, inc.line, inc.text, reason});
    }
  }

 private:
  fs::path root_;
  std::map<std::string, Layer> supportLayers_;
};

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  return kExtensions.count(p.extension().string()) > 0;
}

}  // namespace

std::vector<Violation> FindUpwardIncludes(const fs::path& root) {
  Checker checker(root);
  std::vector<std::string> files;
  for (const char* top : {"src", "tests", "bench", "server"}) {
    std::error_code ec;
    if (!fs::is_directory(root / top, ec)) continue;
    // The error_code overloads do not throw; an error ends the walk of this folder and the files
    // found so far are kept.
    for (auto it = fs::recursive_directory_iterator(root / top, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec) && IsSource(it->path()))
        files.push_back(fs::relative(it->path(), root).string());
  }
  // Directory iteration has no fixed order, so sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<Violation> out;
  for (const std::string& f : files) checker.Check(f, out);
  return out;
}

}  // namespace md::layering
