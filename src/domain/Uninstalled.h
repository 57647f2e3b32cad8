#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/StepResult.h"
#include "platform/Status.h"

namespace morlune {

// What became of one item of the uninstall's report (the app, the hook files, a wiring...),
// gathered over the removals that make it up.
struct Removal {
    bool found = false;           // something of it was there
    std::optional<Text> failure;  // why the first removal that did not work did not

    // Counts one removal: none when nothing was there, else how removing it went.
    void add(const std::optional<Status>& outcome);
    // Counts one removal of something that was there, which failed for `why` unless none.
    void addFound(const std::optional<Text>& why);
    // Counts the removals that make up `part`.
    void add(const Removal& part);
};

// What an uninstall did, as short texts in both languages, in step order.
struct Uninstalled {
    std::vector<Text> removed;  // found and taken away
    std::vector<Text> failed;   // found but still there, each with why: "App (<reason>)"

    // What each step's part did, in step order, as `append` was given them.
    struct Part {
        InstallStep step;
        std::vector<Text> removed, failed;
    };
    std::vector<Part> parts;
    // Why nothing was looked at: another installer kept the lock. Everything else is then empty.
    std::optional<Text> notRun;

    // Files `item` under `removed` or `failed`; nothing when none of it was found.
    void record(const Text& item, const Removal& removal);
    // Adds what the uninstall of `step` did as that step's part.
    void append(InstallStep step, const Uninstalled& part);
    // The steps of which something found is still there, in step order.
    std::vector<InstallStep> left() const;
};

}  // namespace morlune
