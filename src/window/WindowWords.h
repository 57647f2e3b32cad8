#pragma once

#include <QString>
#include <map>

#include "domain/StepResult.h"

namespace morlune {

// The words the window's views show, which its presenter gives them in the user's language.

// A step's card before any run: its name, its status, and what a screen reader says of it.
struct CardWords {
    QString name;
    QString status;
    QString description;
};

// The reload hint: its lead-in, the sentence naming the editors, the instruction after the key
// caps, and the whole instruction, keys included, as a screen reader reads it.
struct ReloadHint {
    QString leadIn;
    QString body;
    QString instruction;
    QString description;
};

// The question before an uninstall: what it removes and leaves, and its two answers.
struct UninstallQuestion {
    QString question;
    QString warning;
    QString uninstall;
    QString cancel;
};

// The window's own words, which stay as they are through every run.
struct WindowWords {
    QString title;
    std::map<InstallStep, CardWords> cards;
    // The progress bar's name for a screen reader.
    QString progress;
    QString uninstallLink;
    UninstallQuestion uninstall;
};

}  // namespace morlune
