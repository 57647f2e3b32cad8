/*
 * Turns the words of the command line into a CommandLine, or into an EINVAL failure whose message
 * is in the user's language. readArguments settles help and version first, then takes flags and
 * verbs in any order and stops at the first word that is neither. Verbs are recognised by
 * comparing with verbName, so reading and printing share one spelling.
 */
#include "entry/Arguments.h"

#include "texts/Catalogue.h"

namespace morlune {

std::string verbName(Action action) {
    switch (action) {
        case Action::install:
            return "install";
        case Action::uninstall:
            return "uninstall";
        case Action::status:
            return "status";
    }
    return {};
}

namespace {

std::optional<Action> verbOf(const std::string& word) {
    // A new Action needs a place in this list as well as in verbName, or its word is refused as
    // unknown.
    for (const Action action : {Action::install, Action::uninstall, Action::status})
        if (word == verbName(action)) return action;
    return std::nullopt;
}

// The flag `word` names in `line`, or none.
bool* flagOf(const std::string& word, CommandLine& line) {
    // The pointer leads into `line`, so it is valid only as long as that object is.
    if (word == "--dry-run") return &line.dryRun;
    if (word == "--json") return &line.json;
    if (word == "--quiet") return &line.quiet;
    return nullptr;
}

}  // namespace

Result<CommandLine> readArguments(const std::vector<std::string>& arguments, Language language) {
    const auto unknown = [&](const std::string& argument) {
        return Status::failure(EINVAL, texts::run::unknownArgument(argument).in(language));
    };
    // The two questions stand alone: anything beside them is not understood.
    for (const auto& [word, request] : {std::pair{"--help", CommandLine::Request::help},
                                        {"-h", CommandLine::Request::help},
                                        {"--version", CommandLine::Request::version}})
        if (!arguments.empty() && arguments.front() == word) {
            // "--help install" is refused naming "install"; "install --help" does not match here
            // and is refused below naming "--help".
            if (arguments.size() > 1) return unknown(arguments[1]);
            CommandLine question;
            question.request = request;
            return question;
        }
    CommandLine line;
    for (const auto& argument : arguments) {
        if (bool* flag = flagOf(argument, line)) {
            *flag = true;
        } else if (const auto verb = verbOf(argument)) {
            // Repeating a verb does no harm: "install install" passes, while "install status"
            // fails and names both.
            if (line.verb && *line.verb != *verb)
                return Status::failure(
                    EINVAL, texts::run::contradiction(verbName(*line.verb), argument).in(language));
            line.verb = verb;
        } else {
            return unknown(argument);
        }
    }
    return line;
}

std::string versionLine() {
    return std::string("morlune-installer ") + MORLUNE_VERSION + "\n";
}

}  // namespace morlune
