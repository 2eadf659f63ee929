/*
 * Looks up the folder and then the name itself with stat, which follows links, so a file not yet
 * created still has a comparable place.
 */
#include "runtime/fileplace.h"

#include <sys/stat.h>

FilePlace placeOf(const Text& name) {
    FilePlace place;
    const std::size_t slash = name.rfind('/');
    // "a.HTM" gives ".", "/a.HTM" gives "/", and "sub/a.HTM" gives "sub".
    const Text folder = slash == Text::npos ? Text(".") : slash == 0 ? Text("/") : name.substr(0, slash);
    const Text lastPart = slash == Text::npos ? name : name.substr(slash + 1);
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        place.folderAndName = {true, status.st_dev, status.st_ino, lastPart};
    else
        place.folderAndName = {false, 0, 0, name};
    if (::stat(name.c_str(), &status) == 0) {
        place.exists = true;
        place.device = status.st_dev;
        place.inode = status.st_ino;
    }
    return place;
}
