#include "lumenfold/menus/HowToPlay.h"

#include "engine/core/Runtime.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

void HowToPlay::Awake() {
    Instance = this;
}

void HowToPlay::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void HowToPlay::Reset() {
    m_page = 0;
}

void HowToPlay::SetPage(int page_) {
    m_page = page_;
}

void HowToPlay::Close() {
    Reset();
    if (auto* manager = engine::Runtime::Instance->FindObjectOfType<GameManager>()) {
        manager->Begin();
    }
}

}  // namespace lf
