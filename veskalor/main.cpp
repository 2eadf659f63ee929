/*
 * Prepares the process, then runs the command line for its status.
 */
#include "runtime/startup.h"
#include "veskalor/veskalor.h"

int main(int argc, char** argv) {
    startProcess();
    return runVeskalorCommandLine(argc, argv);
}
