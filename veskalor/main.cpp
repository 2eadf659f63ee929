#include "veskalor/veskalor.h"
#include "runtime/startup.h"

int main(int argc, char** argv) {
    startProcess();
    return runVeskalorCommandLine(argc, argv);
}
