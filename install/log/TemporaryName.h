// The names setup gives its temporary files: recognisable, so that a later run can remove what
// an ended run left behind, and never a name a user or another program would choose.
#pragma once

#include <string>

// The first letters of every temporary file setup makes ("~st1a2b.tmp", "~stsetup.log.tmp").
constexpr char kTemporaryPrefix[] = "~st";
constexpr char kTemporarySuffix[] = ".tmp";

// The folder of setup's own, in the application folder, where the temporaries of extracted
// files are made (install/StagingFolder.h); itself a temporary name, never one a user chooses.
constexpr char kStagingFolderName[] = "~ststage.tmp";

// The start of the temporaries that stand in for path until they are complete: path's folder,
// "~st" and path's file name and a dot, to which the maker adds unpredictable digits and ".tmp"
// ("C:\P\~stsetup.log.0123456789ABCDEF.tmp").
std::string temporaryPrefixFor(const std::string& path);

// True when a bare file name is one of setup's temporary names (letter case ignored).
bool isSetupTemporaryName(const std::string& fileName);
