// The bot on the social network's screens: what it presses on each, in turn.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/autopilot_social.h"
#include "online/online_types.h"
#include "online/social_screens.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_types.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// Puts the three authored social screens under one canvas and hands them to the host, whose Show
// calls open them for the bot.
struct SocialBot : SaveFixture {
  SocialBot() {
    RegisterUiTypes(engine.Types());
    RegisterOnlineTypes(engine.Types());
    GameObject* canvas = engine.CreateObject("SocialCanvas");
    host = canvas->AddComponent<SocialScreensHost>();
    for (auto [ref, name] : {std::pair{&host->loginScreen, "ui/social/login"},
                             std::pair{&host->shareScreen, "ui/social/share"},
                             std::pair{&host->inviteScreen, "ui/social/invite"}}) {
      // The same name serves as the path of the file and as the key the template is found by.
      std::ifstream in(std::string(MD_ASSET_DIR) + "/templates/" + name + ".json");
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      EXPECT_TRUE(engine.Assets().AddTemplate(name, text.str(), &error)) << error;
      *ref = ObjectRef(engine.Instantiate(*engine.Assets().FindTemplate(name), canvas));
    }
  }
  // The presses of the next `frames` frames, by button name, each pressed at once.
  std::vector<std::string> Presses(int frames) {
    // The bot only points at a button; the click is made here, before the frame runs, so the next
    // question to the bot sees its effect. The hold flag is received but not used.
    std::vector<std::string> names;
    for (int i = 0; i < frames; ++i) {
      bool hold = false;
      if (GameObject* b = bot.Next(engine, true, &hold)) {
        names.push_back(b->Name());
        b->GetComponent<UiButton>()->Click();
      }
      engine.RunFrame(100);
    }
    return names;
  }
  SocialScreensHost* host = nullptr;
  AutopilotSocial bot;
};

TEST_F(SocialBot, AcceptsTheLoginGoesThroughTheShareCardAndInvitesTheFirstAccount) {
  bool accepted = false;
  host->ShowLogin({"public_profile"}, [&](const SocialScreens::LoginChoice& c) { accepted = c.accepted; });
  // The list must match exactly, so a second press within the 80 frames would fail as well.
  EXPECT_EQ(Presses(80), (std::vector<std::string>{"Accept"}));
  EXPECT_TRUE(accepted);

  int closed = 0;
  host->ShowShare({"Metro Dash", "d", "", "http://x/l"}, [&] { ++closed; });
  // The order counts too: the bot closes the card only after using both of its other buttons.
  EXPECT_EQ(Presses(150), (std::vector<std::string>{"SavePicture", "CopyLink", "Close"}));
  EXPECT_EQ(closed, 1);

  std::vector<std::string> sent;
  host->ShowInvite("T", "M", {{"a", "Ana"}, {"b", "Bo"}},
                   [&](const std::vector<std::string>& ids) { sent = ids; });
  // "Item" picks an account and "Send" confirms it; the ids passed back show that it was the first
  // in the list.
  EXPECT_EQ(Presses(120), (std::vector<std::string>{"Item", "Send"}));
  EXPECT_EQ(sent, (std::vector<std::string>{"a"}));

  // A value the callback must replace. Without it, an empty list at the end could also mean that
  // the callback never ran.
  sent = {"untouched"};
  host->ShowInvite("T", "M", {}, [&](const std::vector<std::string>& ids) { sent = ids; });
  EXPECT_EQ(Presses(120), (std::vector<std::string>{"Cancel"})) << "nobody to invite";
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace md::test
