#include "console.h"
#include "startup.h"
#include "veskalor.h"

int main(int argc, char** argv) {
    ignoreInterrupts();
    return runVeskalor(commandTextFrom(argc, argv));
}
