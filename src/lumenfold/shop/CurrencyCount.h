#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/config/SavedStateView.h"

namespace engine {
class Text;
}

namespace lf {

// The coin balance: the static calls read and change the stored balance; the component shows it
// in the text element of its own object. No bound is kept here; the shop refuses what the
// balance cannot cover.
class CurrencyCount : public SavedStateView {
public:
    static int CheckCurrentCount();
    static void SetCurrencyCount(int amount_);
    // Negative amounts subtract.
    static void AddCurrency(int amount_);

    // Shows the balance in plain decimal. The static calls never refresh a display.
    void GetCurrencyCount();

    void Start() override { GetCurrencyCount(); }
    void OnEnable() override { GetCurrencyCount(); }
    void OnDataCleared() override { GetCurrencyCount(); }

private:
    engine::Handle<engine::Text> m_text;
};

// A control that hands out coins and refreshes the balance on screen at once.
class CoinCheat : public engine::Component {
public:
    // With no balance shown in the scene the coins are still stored.
    void FreeCoins(int amount_);
};

}  // namespace lf
