#pragma once

namespace lf {

// Back to a fresh start: no names given, no score server set (between tests).
void ResetScoreStatics();

}  // namespace lf
