/*
 * Binds the command line's run options to the fields of a RunOptions, which must outlive the parse
 * because the parser writes into it by reference.
 */
#include "analysis/runoptions.h"

void addRunOptions(CLI::App& app, RunOptions& options) {
    app.add_option("--threads", options.threads, "worker threads (default: every hardware thread)")
        ->check(CLI::Range(1, 1024));
    app.add_flag("--csv", options.csv, "also write NAME.csv and NAME-variables.csv beside the report");
    app.add_flag("--exact", options.exact,
                 "also write NAME-exact.HTM, the report with the values of an exact FORM solve");
    app.add_flag("--summary", options.summary, "also write the summary page NAME-summary.html");
    // The check admits just the two words, so a value other than "ratio" can be taken as "set".
    app.add_option_function<std::string>(
           "--x", [&options](const std::string& axis) { options.summaryByRatio = axis == "ratio"; },
           "the summary's ANALYSIS charts against the set number (set) or Xn(2)/Xn(1) (ratio)")
        ->check(CLI::IsMember({"set", "ratio"}));
}
