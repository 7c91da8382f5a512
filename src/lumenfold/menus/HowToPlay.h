#pragma once

#include "engine/core/Component.h"

namespace lf {

// The how-to-play pages: which page is shown. Closing them starts or resumes play.
class HowToPlay : public engine::Component {
public:
    static inline HowToPlay* Instance = nullptr;

    int m_page = 0;

    void Awake() override;
    void OnDestroy() override;

    void Reset();
    void SetPage(int page_);
    void Close();
};

}  // namespace lf
