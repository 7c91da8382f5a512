/*
 * Reads and changes the coin balance held by Progress and writes it into text elements.
 * AddCurrency is a read followed by a write through the other two static calls. A display changes
 * when its own GetCurrencyCount runs, so code that changes the balance must refresh the displays
 * afterwards, as FreeCoins does.
 */
#include "lumenfold/shop/CurrencyCount.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"

namespace lf {

int CurrencyCount::CheckCurrentCount() {
    return Progress::Coins();
}

void CurrencyCount::SetCurrencyCount(int amount_) {
    Progress::SetCoins(amount_);
}

void CurrencyCount::AddCurrency(int amount_) {
    SetCurrencyCount(CheckCurrentCount() + amount_);
}

void CurrencyCount::GetCurrencyCount() {
    m_text = GetGameObject().GetComponent<engine::Text>();
    if (engine::Text* text = m_text.Get()) {
        text->SetText(std::to_string(CheckCurrentCount()));
    }
}

// The coins are stored first because each display reads the balance back from storage.
void CoinCheat::FreeCoins(int amount_) {
    CurrencyCount::AddCurrency(amount_);
    if (engine::Runtime::Instance == nullptr) {
        return;
    }
    for (CurrencyCount* display : engine::Runtime::Instance->FindObjectsOfType<CurrencyCount>()) {
        display->GetCurrencyCount();
    }
}

}  // namespace lf
