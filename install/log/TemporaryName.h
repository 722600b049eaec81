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

// The temporary that stands in for path until it is complete: "~st" + path's file name +
// ".tmp", in path's folder.
std::string temporaryNameFor(const std::string& path);

// True when a bare file name is one of setup's temporary names (letter case ignored).
bool isSetupTemporaryName(const std::string& fileName);
