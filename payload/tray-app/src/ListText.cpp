/*
 * Draws the sessions as lines for a given width. Each session first becomes a `Row` of cleaned
 * text; `fitted` then sets one set of column widths from all rows together, so that columns line
 * up across groups and machines; a second walk in the same order writes headings and rows. Text is
 * cut and padded before colour goes on, because escape codes take bytes but no room on the screen.
 */
#include "ListText.h"

#include <algorithm>

#include "HostTexts.h"
#include "TerminalText.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

constexpr size_t gap = 2;
constexpr size_t widestFolder = 24;
// Below this the text of a line is cut before the folder is.
constexpr size_t narrowestWhat = 12;
constexpr size_t narrowestFolder = 8;

// Select Graphic Rendition codes: each state its colour, as the window gives it one.
const char* colourOf(Standing standing) {
    switch (standing) {
        case Standing::needs:
            return "33";  // amber
        case Standing::working:
            return "34";  // blue
        case Standing::started:
            return "36";  // cyan
        case Standing::done:
            return "32";  // green
        case Standing::unknown:
        case Standing::stale:
            break;
    }
    return "2";  // faint
}

std::string painted(const std::string& text, const std::string& codes, bool colour) {
    return colour ? "\x1b[" + codes + "m" + text + "\x1b[0m" : text;
}

struct Row {
    std::string agent, folder, what, age;
};

Row rowOf(const ListedSession& listed, Clock::time_point now, Language language) {
    const Session& session = *listed.session;
    // The id stands in for a missing project. Both arms are strings owned by the session, so the
    // reference makes no copy.
    const std::string& project = session.project.empty() ? session.id : session.project;
    std::string what = terminalSafe(listed.what);
    if (what.empty()) what = texts::shortSession(terminalSafe(session.id.substr(0, 8)), language);
    return {terminalSafe(session.agent), terminalSafe(project), std::move(what),
            texts::age(now - session.changed, language)};
}

struct Columns {
    size_t agent = 0, folder = 0, what = 0, age = 0;
};

// The columns' widths: each as wide as its widest cell where the width allows; else the text is
// cut first, down to a few words, then the folder, then the agent left out.
Columns fitted(const std::vector<Row>& rows, size_t width, size_t lead) {
    Columns natural;
    for (const Row& row : rows) {
        natural.agent = std::max(natural.agent, cellsOf(row.agent));
        natural.folder = std::max(natural.folder, cellsOf(row.folder));
        natural.what = std::max(natural.what, cellsOf(row.what));
        natural.age = std::max(natural.age, cellsOf(row.age));
    }
    natural.folder = std::min(natural.folder, widestFolder);
    Columns columns = natural;
    const auto roomFor = [&](size_t agent) {
        // The folder and the text each bring a gap, the agent its own. With lead 4, agent 6 and
        // age 3 that is 4 + 8 + 4 + 3 = 19 cells, so a width of 80 leaves 61.
        const size_t taken = lead + (agent ? agent + gap : 0) + 2 * gap + natural.age;
        // The sizes are unsigned: a width below what is taken must give 0, not wrap.
        return width > taken ? width - taken : 0;
    };
    const size_t leastWhat = std::min(natural.what, narrowestWhat);
    const size_t leastFolder = std::min(natural.folder, narrowestFolder);
    size_t room = roomFor(columns.agent);
    // With the same cells, a long folder and a long text, width 38 leaves 19, under the 8 + 12
    // they need at least; dropping the agent and its gap raises that to 27.
    if (room < leastFolder + leastWhat && columns.agent) {
        columns.agent = 0;
        room = roomFor(0);
    }
    // The text is assured its least before the folder grows past its own: a room of 27 gives a
    // 24-cell folder 27 - 12 = 15 and the text 12. A room of 10 gives the folder 8 and the text 2.
    columns.folder = std::max(std::min(leastFolder, room),
                              std::min(natural.folder, room - std::min(room, leastWhat)));
    columns.what = std::min(natural.what, room - columns.folder);
    return columns;
}

}  // namespace

std::vector<std::string> listLines(const std::vector<ListedMachine>& machines,
                                   Clock::time_point now, const ListLook& look) {
    const size_t width = look.width;
    const bool headed = machines.size() > 1;
    const bool empty = std::all_of(machines.begin(), machines.end(),
                                   [](const ListedMachine& one) { return one.groups.empty(); });
    // An empty `machines` lands here too, as `all_of` holds for an empty range.
    if (!headed && empty) return {cutToCells(texts::emptyLine(look.language), width)};
    std::vector<Row> all;
    for (const ListedMachine& machine : machines)
        for (const ListGroup& group : machine.groups)
            for (const ListedSession& listed : group.sessions)
                all.push_back(rowOf(listed, now, look.language));
    const std::string dot = look.colour ? "● " : "";
    const std::string outer = headed ? "  " : "";
    const std::string indent = outer + "  ";
    // The dot is several bytes but is measured in cells; the indent is plain spaces, where both
    // agree.
    const size_t lead = indent.size() + cellsOf(dot);
    const Columns columns = fitted(all, width, lead);
    const std::string space(gap, ' ');

    std::vector<std::string> lines;
    // `row` moves through `all` in step with the loops below. They must visit machines, groups and
    // sessions in the order that filled it, or rows would land under the wrong heading.
    auto row = all.begin();
    for (const ListedMachine& machine : machines) {
        if (headed) {
            const std::string heading =
                machine.host
                    ? texts::hostHeading(terminalSafe(machine.host->host), machine.host->state,
                                         machine.host->since, look.language)
                    : texts::thisMachine(look.language);
            lines.push_back(painted(cutToCells(heading, width), "1", look.colour));
        }
        for (const ListGroup& group : machine.groups) {
            const std::string colour = colourOf(group.standing);
            const std::string heading =
                cutToCells(texts::standing(group.standing, look.language) + " · " +
                               std::to_string(group.sessions.size()),
                           width > outer.size() ? width - outer.size() : 0);
            lines.push_back(cutToCells(outer, width) +
                            painted(heading, "1;" + colour, look.colour));
            for (size_t i = 0; i < group.sessions.size(); ++i, ++row) {
                std::string line = indent + dot;
                if (columns.agent) line += fitToCells(row->agent, columns.agent) + space;
                line += fitToCells(row->folder, columns.folder) + space;
                line += fitToCells(row->what, columns.what) + space;
                // Sets the age flush right; its column is as wide as the widest age, so the
                // subtraction cannot wrap.
                line += std::string(columns.age - cellsOf(row->age), ' ') + row->age;
                line = cutToCells(line, width);
                // A line too narrow to keep its dot stays plain. In the others the dot's 3 UTF-8
                // bytes give way to a painted one.
                if (look.colour && line.starts_with(indent + dot)) {
                    // The dot in the state's colour, the age faint; cut lines lose their age
                    // first.
                    line = indent + painted("●", colour, true) + line.substr(indent.size() + 3);
                    // Searched from the end, as the same text may also stand in the prompt; it is
                    // painted only where it closes the line.
                    const size_t age = line.rfind(row->age);
                    if (age != std::string::npos && age + row->age.size() == line.size())
                        line = line.substr(0, age) + painted(row->age, "2", true);
                }
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

}  // namespace morlune::tray_app
