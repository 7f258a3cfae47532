// The README's hand-written parts held to what users are told
// (cmake/UserFacts.cmake, through facts/viewerfacts.h) by exact strings: its
// table of controls row by row, its trace example line by line, and every
// title, version, argument, message and status of the source it quotes.

#include "facts/viewerfacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Only printed, to tell the reader of a failure which side the README was compared with; the tests
// never open it.
const char* const source = "cmake/UserFacts.cmake";

// Reads the file afresh on each call and drops the line ends. A file that cannot be opened gives
// an empty list, not an error.
std::vector<std::string> readmeLines() {
    std::ifstream readme(README_PATH);
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines under HEADING, up to the next heading of its level.
std::vector<std::string> section(const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : readmeLines()) {
        // The heading has to match as a whole line and is not part of the result. A "### " line
        // does not start with "## ", so subsections stay inside. An absent heading gives an empty
        // list.
        if (line.rfind("## ", 0) == 0) {
            inside = line == heading;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The README as one line, each run of spaces and line ends one space: a
// quotation may be wrapped.
std::string flowedReadme() {
    std::string text;
    for (const std::string& line : readmeLines()) {
        // The line end keeps the last word of one line apart from the first of the next; the
        // replacement below then turns it into a space. "a  b" followed by " c" becomes "a b c ".
        text += line + "\n";
    }
    return std::regex_replace(text, std::regex("[ \n]+"), " ");
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Strips spaces only, not tabs. For an empty or all-space text both searches return npos, so that
// case is answered before substr() could throw on it.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// One table row as plain text, ready to compare with an entry of `controls`.
struct Row {
    std::string input, effect;
};

// The rows of a section's table, less its header and rule, without the
// backticks that mark keys as code.
std::vector<Row> tableRows(const std::vector<std::string>& lines) {
    std::vector<Row> rows;
    bool header = true;
    for (const std::string& line : lines) {
        if (line.rfind("|", 0) != 0) {
            continue;
        }
        // The first line that starts with a bar is taken as the header, whatever it says. The rule
        // is known by "|--", so it must be written without a space after the bar, or it would
        // count as a row.
        if (header || line.rfind("|--", 0) == 0) {
            header = false;
            continue;
        }
        std::string plain;
        std::copy_if(line.begin(), line.end(), std::back_inserter(plain),
                     [](char c) { return c != '`'; });
        // The search starts at 1 to pass the opening bar, and the closing bar is the last one. "|
        // q | Quits |" has middle 4 and end 12, giving " q " and " Quits " before trimming. A
        // further bar would stay in the effect, so the input cell cannot contain one.
        const size_t middle = plain.find('|', 1);
        const size_t end = plain.rfind('|');
        rows.push_back({trimmed(plain.substr(1, middle - 1)),
                        trimmed(plain.substr(middle + 1, end - middle - 1))});
    }
    return rows;
}

TEST(Readme, ItsTableOfControlsIsTheSources) {
    const std::vector<Row> rows = tableRows(section("## Controls"));
    const size_t count = std::size(controls);
    // Runs to the longer of the two lists, so that missing and surplus rows are both reported.
    // Rows are compared by position: one inserted in the middle makes the rows after it differ
    // too. ADD_FAILURE() does not stop the test, so one run shows all differences.
    for (size_t i = 0; i < std::max(rows.size(), count); ++i) {
        const std::string where = "README.md, ## Controls, row " + std::to_string(i + 1);
        if (i >= rows.size()) {
            ADD_FAILURE() << where << ": missing; " << source << " has "
                          << quoted(controls[i].input) << ": " << quoted(controls[i].effect);
        } else if (i >= count) {
            ADD_FAILURE() << where << ": " << quoted(rows[i].input) << ": "
                          << quoted(rows[i].effect) << ", which " << source << " does not have";
        } else {
            if (rows[i].input != controls[i].input) {
                ADD_FAILURE() << where << ": the input is " << quoted(rows[i].input) << "; "
                              << source << " has " << quoted(controls[i].input);
            }
            if (rows[i].effect != controls[i].effect) {
                ADD_FAILURE() << where << " (" << rows[i].input << "): the effect is "
                              << quoted(rows[i].effect) << "; " << source << " has "
                              << quoted(controls[i].effect);
            }
        }
    }
}

TEST(Readme, ItsTraceExampleIsTheSources) {
    std::vector<std::string> example;
    for (const std::string& line : section("## Output")) {
        // Four spaces mark a Markdown code block. Only those four are cut off, so any deeper
        // indentation counts in the comparison, and every indented line of the section is taken as
        // part of the example.
        if (line.rfind("    ", 0) == 0) {
            example.push_back(line.substr(4));
        }
    }
    const std::vector<std::string> expected(std::begin(traceExampleLines),
                                            std::end(traceExampleLines));
    EXPECT_EQ(example, expected) << "README.md, ## Output: its code block is not the trace "
                                 << "example of " << source;
}

TEST(Readme, QuotesWhatUsersAreToldWordForWord) {
    // Joined by single spaces, the form in which flowedReadme() gives running text.
    std::string note;
    for (const char* sentence : controlsNote) {
        note += (note.empty() ? "" : " ") + std::string(sentence);
    }
    // `what` and `from` only word the failure; `text` is what must be found. `from` names the
    // usual source unless an entry says otherwise, as the version line does.
    struct Quotation {
        const char* what;
        std::string text;
        const char* from = source;
    };
    // The backticks and quotation marks belong to the text searched for, so the README must also
    // mark these passages up as given here. Since the README is flattened before the search, a
    // text with a line end or two spaces in a row could never be found.
    std::vector<Quotation> quotations = {
        {"the window's title", quoted(viewerTitle)},
        {"the window's size",
         std::to_string(viewerSize) + " \u00d7 " + std::to_string(viewerSize) + " window"},
        {"the version line", std::string("Version ") + viewerVersion + ".", "CMakeLists.txt"},
        {"the ignored argument", std::string("`") + ignoredArgument + "`"},
        {"the note beside the controls", note},
        {"the trace example's drag", traceExampleDrag},
        {"the message with DISPLAY unset", "`" + displayMessage(openDisplayFailure, "") + "`"},
        {"the message for a display that does not exist",
         "`" + displayMessage(openDisplayFailure, absentDisplayExample) + "`"},
        {"the message for a display without GLX",
         "`" + displayMessage(noGlxFailure, noGlxDisplayExample) + "`"},
        {"the message for indirect GL", std::string("`") + indirectFailure + "`"},
        {"the server of the no-screen recipe", std::string("`") + noScreenServerCommand + "`"},
        {"the viewer of the no-screen recipe", std::string("`") + noScreenViewerCommand + "`"},
        {"the remote display", std::string("`DISPLAY=") + remoteDisplayExample + "`"},
        {"the remote server's options", std::string("`") + remoteServerOptions + "`"},
        {"the setting to leave unset", std::string("`") + indirectVariable + "` unset"},
        {"the value of it that fails", std::string("with it set to ") + indirectValue},
        {"the server without GLX", std::string("`") + noGlxServerCommand + "`"},
    };
    for (const char* error : indirectXErrors) {
        quotations.push_back({"an X error of indirect GL", std::string("`") + error + "`"});
    }
    const std::string readme = flowedReadme();
    for (const Quotation& quotation : quotations) {
        // One occurrence anywhere in the README is enough; the section it stands in is not
        // checked.
        if (readme.find(quotation.text) == std::string::npos) {
            ADD_FAILURE() << "README.md does not quote " << quotation.what << " as "
                          << quotation.from << " has it: " << quotation.text;
        }
    }
}

// Each version number in the README, in its version line and in the names
// of the release's files, is the project's.
TEST(Readme, NamesNoVersionButTheProjects) {
    const std::regex version("[0-9]+\\.[0-9]+\\.[0-9]+");
    const std::vector<std::string> lines = readmeLines();
    for (size_t n = 0; n < lines.size(); ++n) {
        // Goes line by line, not over the flowed text, so that a failure can give the line number.
        // A default-constructed iterator marks the end, and a line may hold several matches.
        for (std::sregex_iterator match(lines[n].begin(), lines[n].end(), version), end;
             match != end; ++match) {
            if (match->str() != viewerVersion) {
                ADD_FAILURE() << "README.md:" << n + 1 << " names version " << match->str()
                              << "; the project's (CMakeLists.txt) is " << viewerVersion << ": "
                              << lines[n];
            }
        }
    }
}

// Each exit status the README gives ("status 1", "the status is 1") is one
// of the source's, and it gives the quit's and the failure's.
TEST(Readme, GivesOnlyTheSourcesExitStatuses) {
    // The statuses the README may give. Those of the signals are allowed but not required; the
    // loop at the end demands only the first two.
    std::vector<int> statuses = {statusQuit, statusNoWindow};
    for (const SignalStatus& signal : signalStatuses) {
        statuses.push_back(signal.status);
    }
    const std::string readme = flowedReadme();
    // The number is the second group, because the optional "is " is the first: "status is 1" and
    // "status 1" both yield "1". Searching the flowed text also finds a number wrapped onto the
    // next line.
    const std::regex given("status (is )?([0-9]+)");
    std::vector<int> named;
    // The iterator refers to both the text and the expression without copying them, so both are
    // named variables that outlive the loop.
    for (std::sregex_iterator match(readme.begin(), readme.end(), given), end; match != end;
         ++match) {
        const int status = std::stoi((*match)[2]);
        named.push_back(status);
        if (std::find(statuses.begin(), statuses.end(), status) == statuses.end()) {
            ADD_FAILURE() << "README.md gives \"" << match->str() << "\", a status " << source
                          << " does not have";
        }
    }
    for (int status : {statusQuit, statusNoWindow}) {
        if (std::find(named.begin(), named.end(), status) == named.end()) {
            ADD_FAILURE() << "README.md never gives exit status " << status << " of " << source;
        }
    }
}

} // namespace
