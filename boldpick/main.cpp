/*
 * Passes runBoldpick and the output-naming rule valuesFileNameFor to the command-line runner,
 * whose result becomes the exit status.
 */
#include "boldpick/boldpick.h"
#include "runtime/commandline.h"
#include "runtime/startup.h"

int main(int argc, char** argv) {
    startProcess();
    const ProgramLine line{"boldpick", "boldpick: the five characters after every bold marker of a veskalor report",
                           "reports; each gives NAMEVSK.dat",
                           oneOutput(valuesFileNameFor), false};
    // The empty callback leaves the CLI::App as it is: boldpick adds no options.
    return runCommandLine(
        argc, argv, line, [](CLI::App&) {}, [](const Text& commandText) { return runBoldpick(commandText); });
}
