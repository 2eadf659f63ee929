#pragma once
#include <array>

#include "textlayer/textops.h"

class FileTable;

// The ten fields of a split line, field[1] .. field[10]; field[0] is unused.
using Fields = std::array<Text, 11>;

// Reads the next line of the input under fileNumber and leaves its first ten
// blank-separated fields in field[1..10]; fields the line lacks are empty.
void splitLine(FileTable& files, int fileNumber, Fields& field);
