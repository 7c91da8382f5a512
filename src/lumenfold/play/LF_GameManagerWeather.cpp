// The weather between moves. The board changes come with the weather work; until then the
// routine keeps the timing, the countdown and the hand-over to the next move.
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/Raycaster.h"

namespace lf {

namespace {
constexpr float kWeatherLead = 0.25f;  // seconds before the effect starts
constexpr float kWeatherStep = 1.0f;   // seconds the effect, then the board change, show
}  // namespace

engine::Routine LF_GameManager::NewWeather(Weather weather_) {
    m_weather = weather_;
    if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
        canvas->DisableControls(true);
    }
    co_await engine::WaitSeconds{kWeatherLead};

    raycasters.clear();
    for (Raycaster* source : engine::Runtime::Instance->FindObjectsOfType<Raycaster>()) {
        source->m_no = false;
        raycasters.emplace_back(source);
    }
    if (weather_ == Weather::Avalanche) {
        m_avalanche = false;
    }
    co_await engine::WaitSeconds{kWeatherStep};
    if (weather_ != Weather::None) {
        co_await engine::WaitSeconds{kWeatherStep};
    }

    if (!(m_endless && m_weather == Weather::HeavySnow)) {
        m_rainCount = m_rain;
    }
    if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
        canvas->DisableControls(false);
    }
    NextRoundSetup();
}

// Redraws the forecast without updating the counter on the canvas, and uses up one random number.
void LF_GameManager::SetWeather() {
    DrawForecast();
}

// Plays start rain that is still waiting, as it is after an avalanche opening, where Setup leaves
// the flag set. Clearing the flag first makes a second call do nothing.
void LF_GameManager::StartWeather() {
    if (m_startRain) {
        m_startRain = false;
        CheckWeather();
    }
}

}  // namespace lf
