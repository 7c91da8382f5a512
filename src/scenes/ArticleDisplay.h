#pragma once

namespace engine {
class Runtime;
}

namespace lf {
class SciencePiece;
}

namespace scenes {

// The scene's science articles: the table (a ScienceManager filled from data/science.toml)
// and the full-screen article display over everything else, hidden until an article opens.
lf::SciencePiece& AddArticleDisplay(engine::Runtime& runtime_);

}  // namespace scenes
