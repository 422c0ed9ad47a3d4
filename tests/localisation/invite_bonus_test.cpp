/*
 * Checks that the invitation texts keep the coin bonus they were built with: the number is joined
 * into the text once, so changing Modules::coinBonusInvite from 450 to 999 afterwards does not
 * reach them.
 */
#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "state/modules.h"

namespace md {
namespace {

TEST(InviteBonus, TextKeepsTheBonusOfWhenTheTableWasBuilt) {
  Modules::coinBonusInvite = 450;
  const std::string first = AllLanguages::menuNoteInvite[0];
  EXPECT_NE(first.find("(450 coins/ friend)"), std::string::npos) << first;
  EXPECT_NE(AllLanguages::menuNoteInvite[7].find("450"), std::string::npos);

  Modules::coinBonusInvite = 999;
  EXPECT_EQ(AllLanguages::menuNoteInvite[0], first);
  for (int i = 0; i < AllLanguages::kLanguageCount; ++i)
    EXPECT_EQ(AllLanguages::menuNoteInvite[i].find("999"), std::string::npos);
}

}  // namespace
}  // namespace md
