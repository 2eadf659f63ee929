#pragma once
#include <array>

#include "textlayer/textops.h"

class FileTable;

// The ten fields of a split line, field[1] .. field[10]; field[0] is unused.
using Fields = std::array<Text, 11>;
// Where each field begins in its line: the zero-based index of its first byte.
using FieldStarts = std::array<std::size_t, 11>;

// Reads the next line of the input under fileNumber and leaves its first ten
// blank-separated fields in field[1..10]; fields the line lacks are empty.
// Given starts, it also leaves there where each field found begins.
void splitLine(FileTable& files, int fileNumber, Fields& field, FieldStarts* starts = nullptr);
