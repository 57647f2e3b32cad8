/*
 * Reads the environment variables that choose how the installer runs and reports. The mode is
 * matched loosely, any unexpected value falling through to the next choice, while the headless
 * options are strict and fail on a value they don't know.
 */
#include "app/RunMode.h"

#include <optional>
#include <vector>

#include "texts/Catalogue.h"

namespace morlune {

bool holds(const Environment& environment, const std::string& name, const std::string& value) {
    const auto found = environment.find(name);
    return found != environment.end() && found->second == value;
}

namespace {

// The index in `values` of the variable's value; 0 when it is absent, none for any other value.
std::optional<size_t> choice(const Environment& environment, const std::string& name,
                             const std::vector<std::string>& values) {
    // With {"text", "json"}, an absent variable gives 0, "json" gives 1, and "JSON" or an empty
    // value gives none.
    const auto found = environment.find(name);
    if (found == environment.end()) return 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (found->second == values[i]) return i;
    return std::nullopt;
}

Status unknownValue(const std::string& name, const std::string& first, const std::string& second,
                    Language language) {
    return Status::failure(EINVAL, texts::run::mustBeOneOf(name, first, second).in(language));
}

}  // namespace

Result<HeadlessOptions> headlessOptions(const Environment& environment, Language language) {
    const auto report = choice(environment, "MORLUNE_INSTALL_REPORT", {"text", "json"});
    // Tests whether there is an index at all: index 0, the default, is still a value and passes.
    if (!report) return unknownValue("MORLUNE_INSTALL_REPORT", "text", "json", language);
    const auto dryRun = choice(environment, "MORLUNE_INSTALL_DRYRUN", {"0", "1"});
    if (!dryRun) return unknownValue("MORLUNE_INSTALL_DRYRUN", "0", "1", language);
    return HeadlessOptions{.report = *report == 1 ? ReportFormat::json : ReportFormat::text,
                           .dryRun = *dryRun == 1};
}

RunMode chooseRunMode(const Environment& environment) {
    // Asked first, so headless wins when both variables are "1".
    if (holds(environment, "MORLUNE_INSTALL_HEADLESS", "1")) return RunMode::headless;
    if (holds(environment, "MORLUNE_INSTALL_DUMPLAYOUT", "1")) return RunMode::layoutReport;
    return RunMode::window;
}

}  // namespace morlune
