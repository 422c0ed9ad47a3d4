/*
 * Keeps the price of unopened boxes as one saved sum: BuyPending adds to it, Clear zeroes it and
 * RefundOnLoad pays it back into totalCoin.
 */
#include "state/pending_box.h"

#include <string>

#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"

namespace md {

void PendingBox::BuyPending(int price) {
  SaveLoadData::FlushOnce once;
  Modules::totalCoin -= price;
  Modules::spentCoins += price;
  ++Modules::purchasesMade;
  Modules::SaveCoin();
  // Prices add up: with 300 already pending, a box at 500 stores 800.
  SaveLoadData::SaveData(kSaveKey, std::to_string(Pending() + price), true);
}

int PendingBox::Pending() {
  int coins = SaveFormat::IntFromText(SaveLoadData::LoadData(kSaveKey, true), 0);
  // A missing, damaged or negative mark counts as nothing pending.
  return coins > 0 ? coins : 0;
}

void PendingBox::Clear() {
  if (Pending() > 0) SaveLoadData::SaveData(kSaveKey, "0", true);
}

int PendingBox::RefundOnLoad() {
  int coins = Pending();
  if (coins <= 0) return 0;
  SaveLoadData::FlushOnce once;
  Modules::totalCoin += coins;
  Modules::SaveCoin();
  SaveLoadData::SaveData(kSaveKey, "0", true);
  return coins;
}

}  // namespace md
