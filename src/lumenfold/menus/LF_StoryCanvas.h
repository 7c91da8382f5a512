#pragma once

#include <string>

#include "lumenfold/menus/StoryPage.h"

namespace lf {

// The chapter screen of the game scene: "Chapter N:" with the title, and the passage typed out.
// A tap (through Press), Return or gamepad A finishes the line, then continues.
class LF_StoryCanvas : public StoryPage {
public:
    // Fills the heading and the typist for Globals::CurrentLevel, before the typist's start
    // delay has passed. "<NAME>" in the passage becomes the registered name, or the story's
    // name for an unnamed caribou.
    void Start() override;
    void Update() override;

    static std::string Heading(int level_, const std::string& title_);
};

}  // namespace lf
