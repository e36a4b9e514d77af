// Program file version: the four numbers stamped into a file at build time.
#pragma once

#include <QString>

// Reads the version stamp (see cmake/TenvikVersion.cmake) from the file on
// disk. Sets all four to -1 and returns false when the file cannot be read or
// holds no valid stamp; otherwise sets them and returns true.
bool GetFileVersionNumbers(const QString& fileName, int& Major, int& Minor, int& Release,
                           int& Build);
