#include "console.h"
#include "fosmcalc.h"
#include "startup.h"

int main(int argc, char** argv) {
    ignoreInterrupts();
    return runFosmcalc(commandTextFrom(argc, argv));
}
