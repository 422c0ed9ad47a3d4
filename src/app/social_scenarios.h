// The program's side of the social network: the `social` and `invite` scenarios (the player logs in; with
// `social` the run chases friends instead of the country, for this run only),
// the social pages of `--scenario page:NAME` and the report's `social`.
#pragma once

#include <string>
#include <string_view>

#include "online/social_screens.h"

namespace md {

class Engine;
struct RunReport;

class SocialScenario {
 public:
  // `scenario` as given on the command line; `dataDir` is D.
  SocialScenario(Engine& engine, const std::string& dataDir, const std::string& scenario);
  // Right after the saved state is loaded: what the scenario changes for this run.
  void AfterLoad();
  // Once per frame: the login the scenario asks for, as soon as the
  // component and the client are there (again after a closed screen).
  void AfterFrame();
  void FillReport(RunReport& report) const;

  bool Invite() const { return invite_; }

 private:
  Engine& engine_;
  bool logIn_ = false, invite_ = false, social_ = false;
  int nextTry_ = 0;
  int tries_ = 0;
};

// `page` of a `page:NAME` scenario that is the social network's.
bool IsSocialPage(std::string_view page);
// Opens it; false while what it needs is not there yet.
bool OpenSocialPage(Engine& engine, std::string_view page);

}  // namespace md
