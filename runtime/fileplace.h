#pragma once
// Where a name puts a file, so that two names of one file are found alike
// however they are written (a.HTM, ./a.HTM, sub/../a.HTM, an absolute path,
// a path through a linked folder), also while the file does not exist yet:
// the folder the name leads to, by its device and inode, and the name's last
// part. A file that exists is also known by its own device and inode, which
// finds it under a name linked to it.
#include <sys/types.h>

#include <tuple>

#include "textlayer/textops.h"

struct FilePlace {
    // The folder by its device and inode and the last part; where the folder
    // cannot be found, the whole name as written stands in for it.
    std::tuple<bool, dev_t, ino_t, Text> folderAndName;
    bool exists = false;  // the name leads to an existing file, known by:
    dev_t device = 0;
    ino_t inode = 0;
};

FilePlace placeOf(const Text& name);
