/*
 * Turns values into the sentences a person reads. Nearly every function looks up a sentence by its
 * key and has `told` put it into the given language, passing values as strings under a name such
 * as "count". Some first choose between sentences by their input, and summary() builds its text
 * out of smaller ones. Nothing is kept between calls. The texts carry no escaping for the place
 * they are shown in: TrayRadar, for one, doubles "&" itself before it puts them into a menu.
 */
#include "Texts.h"

#include "Sentences.h"

namespace morlune::tray_app::texts {

std::string standing(Standing standing, Language language) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when Standing grows. StandingCounts has a fixed size of 6 and has to grow with it.
    switch (standing) {
        case Standing::needs:
            return told(sentence("standing.needs"), language);
        case Standing::working:
            return told(sentence("standing.working"), language);
        case Standing::done:
            return told(sentence("standing.done"), language);
        case Standing::started:
            return told(sentence("standing.started"), language);
        case Standing::unknown:
            return told(sentence("standing.unknown"), language);
        case Standing::stale:
            return told(sentence("standing.stale"), language);
    }
    // Reached only with a value outside the cases above, for instance from a cast.
    return {};
}

std::string age(Clock::duration elapsed, Language language) {
    using namespace std::chrono;
    // The type is spelled out in full because the variable's own name already hides
    // std::chrono::minutes inside its initialiser. The cast drops the fraction, so 119 seconds
    // count as 1 minute.
    const auto minutes = duration_cast<std::chrono::minutes>(elapsed).count();
    // A negative duration lands here too, so a clock set back gives no negative age.
    if (minutes < 1) return told(sentence("age.justNow"), language);
    if (minutes < 60)
        return told(sentence("age.minutes"), language, {{"minutes", std::to_string(minutes)}});
    // Integer division rounds down: 119 minutes make 1 hour and 1439 make 23. From 1440 on days
    // are told, and 2879 minutes are still 1 day.
    if (minutes < 24 * 60)
        return told(sentence("age.hours"), language, {{"hours", std::to_string(minutes / 60)}});
    return told(sentence("age.days"), language, {{"days", std::to_string(minutes / (24 * 60))}});
}

std::string summary(const StandingCounts& counts, Language language) {
    std::string parts;
    // The index doubles as the Standing, so the enumerators have to run from 0 without gaps, and
    // their order is the order of the text.
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        // Put before each part but the first: counts of 1, 2 and four zeros give two parts and one
        // separator.
        if (!parts.empty()) parts += told(sentence("summary.between"), language);
        parts += told(sentence("summary.count"), language,
                      {{"count", std::to_string(counts[i])},
                       {"standing", standing(static_cast<Standing>(i), language)}});
    }
    // With every count zero `parts` stays empty, and the noSessions text takes its place.
    return told(sentence("summary"), language,
                {{"counts", parts.empty() ? noSessions(language) : parts}});
}

std::string accessibleLine(const std::vector<std::string>& parts, Language language) {
    const std::string comma = told(sentence("accessible.between"), language);
    std::string line;
    // Testing `line` rather than an index keeps the separators right when leading parts are empty:
    // "", "a", "", "b" give a, one separator, b. No parts, or only empty ones, give an empty line.
    for (const std::string& part : parts)
        if (!part.empty()) line += (line.empty() ? "" : comma) + part;
    return line;
}

std::string shortSession(const std::string& id, Language language) {
    return told(sentence("shortSession"), language, {{"id", id}});
}

std::string more(size_t count, Language language) {
    return told(sentence("more"), language, {{"count", std::to_string(count)}});
}

std::string moreBelow(size_t count, Language language) {
    return told(sentence("moreBelow"), language, {{"count", std::to_string(count)}});
}

std::string noSessions(Language language) {
    return told(sentence("noSessions"), language);
}

std::string tagline(Language language) {
    return told(sentence("tagline"), language);
}

std::string emptyLine(Language language) {
    return told(sentence("emptyLine"), language);
}

std::string startAtLogin(Language language) {
    return told(sentence("startAtLogin"), language);
}

std::string openSessionsFolder(Language language) {
    return told(sentence("openSessionsFolder"), language);
}

std::string quit(Language language) {
    return told(sentence("quit"), language);
}

std::string notifyWhenNeeded(Language language) {
    return told(sentence("notifyWhenNeeded"), language);
}

std::string dismiss(Language language) {
    return told(sentence("dismiss"), language);
}

std::string clearFinished(Language language) {
    return told(sentence("clearFinished"), language);
}

std::string nudgeTitle(const std::string& name, const std::string& agent, Language language) {
    if (agent.empty()) return told(sentence("nudgeTitle"), language, {{"name", name}});
    return told(sentence("nudgeTitle.agent"), language, {{"name", name}, {"agent", agent}});
}

std::string nudgeReason(const std::string& event, Language language) {
    // Compared exactly, case included; every other event, an empty one too, gets the general
    // reason.
    if (event == "PermissionRequest") return told(sentence("nudgeReason.permission"), language);
    return told(sentence("nudgeReason.waiting"), language);
}

std::string usage(Language language) {
    return told(sentence("usage"), language);
}

std::string version() {
    // The compiler joins the literals, so MORLUNE_VERSION has to be defined as a string literal.
    // The line break is part of the result.
    return "morlune " MORLUNE_VERSION "\n";
}

std::string unknownArgument(const std::string& argument, Language language) {
    return told(sentence("unknownArgument"), language, {{"argument", argument}});
}

std::string noDisplay(Language language) {
    return told(sentence("noDisplay"), language);
}

std::string cannotLoadRadar(const std::string& why, Language language) {
    return told(sentence("cannotLoadRadar"), language, {{"why", why}});
}

std::string cannotLoadList(const std::string& why, Language language) {
    return told(sentence("cannotLoadList"), language, {{"why", why}});
}

std::string updateTo(const std::string& version, Language language) {
    return told(sentence("updateTo"), language, {{"version", version}});
}

std::string updatingTo(const std::string& version, Language language) {
    return told(sentence("updatingTo"), language, {{"version", version}});
}

std::string updated(const std::string& version, Language language) {
    return told(sentence("updated"), language, {{"version", version}});
}

std::string details(Language language) {
    return told(sentence("details"), language);
}

std::string cannotStartUninstaller(const std::string& uninstaller, const std::string& why,
                                   Language language) {
    // becomeUninstaller passes the path it tried and the system's reason for the failed start.
    return told(sentence("cannotStartUninstaller"), language,
                {{"uninstaller", uninstaller}, {"why", why}});
}

std::string uninstallMorlune(Language language) {
    return told(sentence("uninstallMorlune"), language);
}

std::string uninstallQuestion(Language language) {
    return told(sentence("uninstallQuestion"), language);
}

std::string uninstallWarning(Language language) {
    return told(sentence("uninstallWarning"), language);
}

std::string uninstallButton(Language language) {
    return told(sentence("uninstallButton"), language);
}

std::string uninstalledTitle(bool complete, Language language) {
    return told(complete ? sentence("uninstalled") : sentence("uninstallIncomplete"), language);
}

std::string cannotStartInstaller(const std::string& installer, Language language) {
    return told(sentence("cannotStartInstaller"), language, {{"installer", installer}});
}

std::string installerTookTooLong(Language language) {
    return told(sentence("installerTookTooLong"), language);
}

std::string installerStopped(Language language) {
    return told(sentence("installerStopped"), language);
}

std::string updateFailed(int exitStatus, Language language) {
    // The status goes in as a decimal number, with no meaning read into single values.
    return told(sentence("updateFailed"), language, {{"status", std::to_string(exitStatus)}});
}

std::string updateFailedBecause(const std::string& reason, Language language) {
    return told(sentence("updateFailedBecause"), language, {{"reason", reason}});
}

std::string cannotRestart(Language language) {
    return told(sentence("cannotRestart"), language);
}

std::string folderMissing(const std::string& folder, Language language) {
    return told(sentence("folderMissing"), language, {{"folder", folder}});
}

std::string cannotOpen(const std::string& folder, Language language) {
    return told(sentence("cannotOpen"), language, {{"folder", folder}});
}

}  // namespace morlune::tray_app::texts
