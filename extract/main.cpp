/*
 * Turns the arguments into one command text and exits with runBoldpick's status.
 */
#include "boldpick.h"
#include "console.h"
#include "startup.h"

int main(int argc, char** argv) {
    ignoreInterrupts();
    return runBoldpick(commandTextFrom(argc, argv));
}
