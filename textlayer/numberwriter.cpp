/*
 * Prints a number, its trailing blank included, into an output file.
 */
#include "textlayer/numberwriter.h"

#include "textlayer/numbertext.h"

void writeNumber(FileTable& files, int fileNumber, extended value) {
    files.writeText(fileNumber, printedNumber(value));
}
