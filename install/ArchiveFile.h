// The file layer minizip reads setup.zip through.
#pragma once

#include <ioapi.h>

// Fills table with functions that read a file through one Win32 handle and serve small reads
// from a 64 KiB window of it that stays valid across seeks. minizip reads each central-directory
// entry as a seek and a few reads of one to a few dozen bytes; through the C runtime's stream
// every such seek threw its buffer away, so each entry cost a fresh 4 KiB read and a trip to the
// Wine server. Here a directory of thousands of entries costs a few reads. Reads of a whole
// window or more go straight to the file. Read-only: a table filled here opens no file to write.
void fillArchiveFileFunctions(zlib_filefunc64_def& table);
