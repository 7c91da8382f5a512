// Renders the launcher icon's SVG into the PNG sizes desktops look for.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/sdl/ImageFile.h"

int main(int argc_, char** argv_) {
    engine::SetLogName("lumenfold-icon");
    if (argc_ != 4) {
        std::fprintf(stderr, "usage: lumenfold-icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv_[2]);
    if (size <= 0 || size > 4096) {
        engine::LogFormatted("bad size %s", argv_[2]);
        return 2;
    }
    return engine::RenderSvgToPng(argv_[1], size, argv_[3]) ? 0 : 1;
}
