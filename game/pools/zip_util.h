// ZipUtil: the archive operations' names, kept for callers, with no effect. The game reads no
// archives and writes none: these touch no file.
#pragma once

#include <string>
#include <vector>

class ZipUtil {
public:
    static void Unzip(const std::string& zipFilePath, const std::string& location);
    static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
    // Always empty: there is no archive to list.
    static std::vector<std::string> ZipDirectoryContents(const std::string& zipFileName,
                                                         const std::string& directoryPath);
};
