/*
 * Starts the process, then hands the command line a description of fosmcalc and the function to
 * run.
 */
#include "fosmcalc/fosmcalc.h"
#include "runtime/commandline.h"
#include "runtime/startup.h"

int main(int argc, char** argv) {
    startProcess();
    const ProgramLine line{"fosmcalc", "fosmcalc: the mean-value FOSM index of every set of a case file",
                           "case files; each gives NAMEFOSM.dat",
                           oneOutput(fosmFileNameFor), false};
    // No options are added, and runFosmcalc runs without a work budget.
    return runCommandLine(
        argc, argv, line, [](CLI::App&) {}, [](const Text& commandText) { return runFosmcalc(commandText); });
}
