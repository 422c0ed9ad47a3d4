/*
 * Checks the include rules twice: on the real source tree, which must have no violations, and on
 * small temporary trees with one include under test in each. The second test shows that the
 * checker does find violations, since the first would also pass if it found nothing by mistake.
 */
#include "include_order.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/prefs/temp_dir.h"

namespace md::layering {
namespace {

namespace fs = std::filesystem;

TEST(IncludeOrder, TheTreeKeepsTheLayerOrder) {
  std::string all;
  // Joins the violations into one text, so a failure lists all of them at once.
  for (const Violation& v : FindUpwardIncludes(MD_SOURCE_ROOT)) all += v.ToString() + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

// One file per case in a small tree: does its single include break the order?
// (An include that names no file of the tree is a library's and is not judged.)
struct Case {
  const char* file;
  const char* include;
  bool breaks;
};

TEST(IncludeOrder, NamesTheFileAndLineOfEveryUpwardInclude) {
  const std::vector<Case> cases = {
      {"src/flow/page.cpp", "state/modules.h", false},
      {"src/state/modules.cpp", "flow/page.h", true},
      {"src/state/save.cpp", "localisation/all_languages.h", true},
      {"src/localisation/rule.cpp", "state/modules.h", false},
      {"src/platform/ui/text.cpp", "state/modules.h", true},
      {"src/collection/heroes.cpp", "store/shop.h", true},
      {"src/store/shop.cpp", "world/track.h", false},
      {"tests/state/save_test.cpp", "localisation/all_languages.h", true},
      {"tests/platform/ui/draw_test.cpp", "platform/render/texture.h", false},
      {"tests/state/uses_support_test.cpp", "tests/support/flow_fixture.h", true},
      {"tests/flow/uses_support_test.cpp", "tests/support/flow_fixture.h", false},
      {"bench/state/save_bench.cpp", "flow/page.h", true},
      {"src/app/embed.cpp", "server/scores/score_service.h", false},
      {"src/online/client.cpp", "server/scores/score_service.h", true},
      {"server/scores/score_service.cpp", "platform/engine/log.h", false},
      {"server/scores/score_service.cpp", "state/modules.h", true},
      {"server/rooms/room_service.cpp", "server/scores/score_service.h", true},
  };
  // The folders are made first because an ofstream does not create them and would fail without a
  // word.
  auto write = [](const test::TempDir& tree, const std::string& relative, const std::string& text) {
    fs::create_directories((fs::path(tree.path) / relative).parent_path());
    std::ofstream(fs::path(tree.path) / relative) << text;
  };
  for (const Case& c : cases) {
    test::TempDir tree;  // each case in a tree of its own
    // This header includes flow/page.h and so ranks as flow, 7: too high for a test of state, fine
    // for a test of flow.
    write(tree, "tests/support/flow_fixture.h", "#pragma once\n#include \"flow/page.h\"\n");
    write(tree, "src/flow/page.h", "#pragma once\n");
    const std::string target = c.include;
    const bool fromRoot = target.starts_with("tests/") || target.starts_with("server/");
    // Writing the target here would replace the support header with an empty one, which would rank
    // as platform and break no rule.
    if (target != "tests/support/flow_fixture.h")
      write(tree, fromRoot ? target : "src/" + target, "#pragma once\n");
    // The include under test stands on the third line, after a comment and a library header that
    // must be counted but not judged.
    write(tree, c.file,
          std::string("// a comment line\n#include <vector>\n#include \"") + c.include + "\"\n");
    const std::vector<Violation> found = FindUpwardIncludes(tree.path);
    if (!c.breaks) {
      // The message reads found[0], which is fine because gtest evaluates it only when the list is
      // not empty.
      EXPECT_TRUE(found.empty()) << c.file << " -> " << c.include << ": " << found[0].ToString();
      continue;
    }
    // Has to be an ASSERT, since the lines below read the first element.
    ASSERT_EQ(found.size(), 1u) << c.file << " -> " << c.include;
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 3);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the text and leaves the wording of the reason open.
    EXPECT_EQ(found[0].ToString().rfind(std::string(c.file) + ":3: includes \"" + c.include, 0), 0u)
        << found[0].ToString();
  }
}

}  // namespace
}  // namespace md::layering
