// The economy table against the content: every character and hoverboard
// template has a price and every priced code a template, so nothing on the
// collection page goes unpriced and no price is left for something gone.
#pragma once

#include <string>
#include <string_view>

#include "state/economy.h"

namespace md {

class AssetLibrary;

// False with the file and the path of the first fault in `error`.
bool CheckEconomyCodes(const Economy& economy, const AssetLibrary& assets, std::string_view fileName,
                       std::string* error);

}  // namespace md
