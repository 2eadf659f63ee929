/*
 * Describes fosmcalc to the shared command line, which gets runFosmcalc as the work for a command
 * text.
 */
#include "fosm/fosmcalc.h"
#include "textlayer/commandline.h"
#include "textlayer/startup.h"

int main(int argc, char** argv) {
    startProcess();
    const ProgramLine line{"fosmcalc", "fosmcalc: the mean-value FOSM index of every set of a case file",
                           "case files; each gives NAMEFOSM.dat",
                           [](const Text& input) { return std::vector<Text>{fosmFileNameFor(input)}; }, false};
    // The empty lambda adds no options; runFosmcalc's budget stays null.
    return runCommandLine(
        argc, argv, line, [](CLI::App&) {}, [](const Text& commandText) { return runFosmcalc(commandText); });
}
