/*
 * Starts the process, then returns the command line run's result as the exit code.
 */
#include "analysis/veskalor.h"
#include "textlayer/startup.h"

int main(int argc, char** argv) {
    startProcess();
    return runVeskalorCommandLine(argc, argv);
}
