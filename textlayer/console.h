#pragma once
#include "textops.h"

void clearConsole();               // only when standard output is a terminal
void consoleWrite(const Text& text);  // standard output when a terminal, else standard error
Text consoleReadField();           // one typed line from the controlling terminal (else stdin), first field
void ignoreInterrupts();           // interrupt keys do not stop the programs
