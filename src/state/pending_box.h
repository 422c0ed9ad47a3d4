// A chest box bought in the shop is paid for before it is opened on the
// mystery-box page. The debit and a pending mark are saved in one flush; the
// prize's save clears the mark. A box still pending when the game loads was
// paid for and never opened (the game quit in between), so loading refunds it.
#pragma once

namespace md {

struct PendingBox {
  PendingBox() = delete;

  // The saved mark: the coins a pending box cost, "0" or missing when none.
  static constexpr const char* kSaveKey = "SaveShopBoxPending";

  // Takes `price` coins and marks the box pending, saved together. The caller
  // has checked the coins.
  static void BuyPending(int price);
  // Coins a pending box cost; 0 when none is pending.
  static int Pending();
  // The box's prize has been paid: the mark goes, with the prize's own save
  // when called inside its flush scope.
  static void Clear();
  // At load: gives back the coins of a box that was never opened. Returns
  // the coins refunded.
  static int RefundOnLoad();
};

}  // namespace md
