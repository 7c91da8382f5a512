/*
 * Gathers the online score settings in one object, where a later source writes over an earlier
 * one, and hands them on through Apply only when the settings file has been read without error.
 */
#include "app/ScoreSetup.h"

#include "app/Options.h"
#include "lumenfold/scores/ScoreSettings.h"

#ifndef LUMENFOLD_SCORE_SERVER
#define LUMENFOLD_SCORE_SERVER ""
#endif
#ifndef LUMENFOLD_SCORE_SECRET_FILE
#define LUMENFOLD_SCORE_SECRET_FILE ""
#endif

namespace app {

bool ConfigureScores(const Options& options_, std::string& error_) {
    lf::ScoreSettings settings;
    settings.m_server = LUMENFOLD_SCORE_SERVER;
    settings.m_secretFile = LUMENFOLD_SCORE_SECRET_FILE;
    if (!settings.ReadFile(lf::ScoreSettings::DefaultPath(), error_)) {
        return false;
    }
    // Empty means the option was not given, since ParseOptions refuses an empty value, so the
    // earlier setting stays.
    if (!options_.m_scoreServer.empty()) {
        settings.m_server = options_.m_scoreServer;
    }
    if (!options_.m_scoreSecretFile.empty()) {
        settings.m_secretFile = options_.m_scoreSecretFile;
    }
    return settings.Apply(error_);
}

}  // namespace app
