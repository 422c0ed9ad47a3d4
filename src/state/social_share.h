// What the share flow of the shared record asks of the social component,
// which sits above this layer: the share's description is made of table
// texts in the player's language. The component lives on
// Modules::facebookController; without it the share still goes, with the
// score alone as its description.
#pragma once

#include <string>

namespace md {

class SocialShareText {
 public:
  virtual ~SocialShareText() = default;
  virtual std::string ShareDescription() const = 0;
};

}  // namespace md
