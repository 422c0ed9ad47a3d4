/*
 * Compares the codes found on the loaded templates with the codes in the economy table, in both
 * directions. The codes are first gathered into sets, then one shared lambda checks characters and
 * hoverboards.
 */
#include "collection/economy_codes.h"

#include <set>

#include "platform/engine/asset_library.h"
#include "platform/engine/game_object.h"
#include "runner/hero_model.h"
#include "runner/skis_controller.h"

namespace md {

bool CheckEconomyCodes(const Economy& economy, const AssetLibrary& assets, std::string_view fileName,
                       std::string* error) {
  std::set<std::string> heroCodes, boardCodes;
  for (const std::string& name : assets.TemplateNames()) {
    GameObject* root = assets.FindTemplate(name);
    if (!root) continue;
    // A hero model outside characters/ is ignored, so it needs no price.
    if (auto* hero = root->GetComponent<HeroModel>(); hero && name.starts_with("characters/"))
      heroCodes.insert(hero->idHero);
    if (auto* skis = root->GetComponent<SkisController>()) boardCodes.insert(skis->idSkis);
  }
  // Missing prices are looked for before leftover ones, in code order, and the first fault ends
  // the check.
  auto check = [&](const std::set<std::string>& codes, const std::map<std::string, int, std::less<>>& prices,
                   const char* what, const char* kind) {
    for (const std::string& code : codes)
      if (!prices.count(code)) {
        *error = std::string(fileName) + ": " + what + "." + code + ": is missing (the " + kind +
                 " template with this code has no price)";
        return false;
      }
    for (const auto& [code, price] : prices)
      if (!codes.count(code)) {
        *error = std::string(fileName) + ": " + what + "." + code + ": no " + kind +
                 " template has this code";
        return false;
      }
    return true;
  };
  // The && stops after a character fault, so error keeps that message.
  return check(heroCodes, economy.characters, "characters", "character") &&
         check(boardCodes, economy.hoverboards, "hoverboards", "hoverboard");
}

}  // namespace md
