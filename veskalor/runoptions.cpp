/*
 * Declares the command line's options on the CLI11 app and stores what they ask in RunOptions.
 * Checks and transforms judge each argument by itself, and callbacks turn words into enum values.
 * The final callback handles what can be judged only from the whole line: whether --pf has an
 * output to show it, and whether the threads exceed the CPUs. The callbacks refer to options, so
 * that object must live until parsing is over.
 */
#include "veskalor/runoptions.h"

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "runtime/startup.h"
#include "runtime/threadroom.h"
#include "veskalor/passthreads.h"

namespace {

// More threads than the CPUs the process may use (taskset, a batch job's
// cpuset) only take turns on them: the run takes one per CPU, and says so
// once for the whole command line.
void keepThreadsToCpus(RunOptions& options) {
    // With 8 usable CPUs, --threads 16 is cut to 8 with the warning, while 8 or fewer pass
    // unchanged and silently.
    const int cpus = usableCpus();
    if (options.threads <= cpus) return;
    diagnose("veskalor", "warning: --threads " + std::to_string(options.threads) +
                             " asks for more than the CPUs the process may use; the run takes " + threadsText(cpus) +
                             ", one per CPU");
    options.threads = cpus;
}

}  // namespace

void addRunOptions(CLI::App& app, RunOptions& options) {
    app.add_option("--threads", options.threads,
                   "worker threads (default: every CPU the process may use; at most that many)")
        ->check(CLI::Range(1, 1024));
    app.add_flag("--csv", options.csv, "also write NAME.csv and NAME-variables.csv beside the report");
    app.add_flag("--exact", options.exact,
                 "also write NAME-exact.HTM, the report with the values of an exact FORM solve");
    app.add_flag("--summary", options.summary, "also write the summary page NAME-summary.html");
    // The match is case-sensitive, unlike that of --objective and --index: RATIO is refused, not
    // read as set.
    app.add_option_function<std::string>(
           "--x", [&options](const std::string& axis) { options.summaryByRatio = axis == "ratio"; },
           "the summary's ANALYSIS charts against the set number (set) or Xn(2)/Xn(1) (ratio)")
        ->check(CLI::IsMember({"set", "ratio"}));
    app.add_flag("--pf", options.pf,
                 "with --csv or --summary: SORM and the integrated failure probability of every set beside FORM's");
    // Runs after all options are parsed, so --pf may stand before or after --csv. The throw comes
    // first, so a refused line gives no thread warning.
    app.final_callback([&options] {
        if (options.pf && !options.csv && !options.summary)
            throw CLI::ValidationError("--pf", "needs --csv or --summary, whose outputs show what it computes");
        keepThreadsToCpus(options);
    });
    // The pointer is kept so that --chi and --weights can require this option. Each --calibrate
    // takes one name; without allow_extra_args(false) the vector option would also swallow the
    // case files that follow it.
    CLI::Option* const calibrate = app.add_option_function<std::vector<std::string>>(
           "--calibrate",
           [&options](const std::vector<std::string>& names) {
               for (const std::string& name : names) {
                   calibration::FactorRequest request;
                   // The returned text can be ignored here: the check below has already run the
                   // same parse on each name and refused the line on an error.
                   calibration::parseFactorRequest(name, request);
                   options.calibration.factors.push_back(request);
               }
           },
           "calibrate the partial factor of the variables so named (NAME, or NAME=LO:HI for bounds other "
           "than 0.01:100); repeatable")
        ->check([](const std::string& name) {
            // This request is thrown away; only the returned text counts, and CLI11 takes an empty
            // one as acceptance.
            calibration::FactorRequest request;
            return calibration::parseFactorRequest(name, request);
        })
        ->allow_extra_args(false);
    app.add_option_function<std::string>(
           "--objective",
           [&options](const std::string& kind) {
               // The transform has already replaced the word by its listed spelling, so ASYM
               // arrives here as asym.
               options.calibration.objective =
                   kind == "asym" ? calibration::ObjectiveKind::asymmetric : calibration::ObjectiveKind::symmetric;
               // Set only when the option is on the line, which tells a given sym from the
               // default.
               options.objectiveGiven = true;
           },
           "the calibration's objective: sym, the weighted mean of (BETA - target)^2 (default), or asym, which "
           "penalises BETA below the target more")
        // A study file gives the factors it frees; for a case file the command
        // line's check asks for --calibrate.
        ->transform(CLI::IsMember({"sym", "asym"}, CLI::ignore_case));
    app.add_option("--chi", options.calibration.chiLoads,
                   "a load that chi, the load ratio of the calibration's page and files, counts as variable; "
                   "repeatable (default: the last variable of each case)")
        ->needs(calibrate)
        ->allow_extra_args(false);
    app.add_option_function<std::string>(
           "--index",
           [&options](const std::string& kind) {
               // Whatever is neither sorm nor integral becomes form; the transform lets no other
               // word than form get that far.
               options.calibration.index = kind == "sorm"       ? calibration::IndexKind::sorm
                                           : kind == "integral" ? calibration::IndexKind::integral
                                                                : calibration::IndexKind::form;
               options.indexGiven = true;
           },
           "the index the calibration's objective takes of each set: form, FORM's BETA (default); sorm, "
           "-Phi^-1 of Tvedt's SORM probability; or integral, -Phi^-1 of the integrated failure probability "
           "(given, it takes the place of a study file's index)")
        ->transform(CLI::IsMember({"form", "sorm", "integral"}, CLI::ignore_case));
    // Like --chi, this is refused by the parser when --calibrate is not on the line; --objective
    // and --index have no such tie.
    app.add_option("--weights", options.calibration.weightsFile,
                   "the calibration's weights: a CSV file with the header row case,set,weight")
        ->needs(calibrate);
    app.add_flag("--study", options.study,
                 "the files are study files (TOML; a file ending in .toml is one anyway): calibrate the factors "
                 "over their design situations, combinations and load ratios");
}
