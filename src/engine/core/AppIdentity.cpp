/*
 * Returns identity strings fixed by build macros, and derives the home variable's name from the
 * first one.
 */
#include "engine/core/AppIdentity.h"

#include <cctype>

namespace engine {

std::string_view AppName() {
    return ENGINE_APP_NAME;
}
std::string_view AppTitle() {
    return ENGINE_APP_TITLE;
}
std::string_view AppVersion() {
    return ENGINE_APP_VERSION;
}

const std::string& AppHomeVariable() {
    // Built on the first call, then shared, so the returned reference stays valid.
    static const std::string variable = [] {
        std::string upper(AppName());
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        return upper + "_HOME";
    }();
    return variable;
}

}  // namespace engine
