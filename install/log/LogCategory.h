// Where an installation record goes in setup.log: the current category and the record's kind.
#pragma once

// The install pass sets the category before each group of sections; the values are fixed
// because the category/kind table of the log is written in terms of them.
enum class LogCategory {
    Application = 0,
    System = 1,
    Shared = 2,
    Shortcut = 4,
};

enum class LogKind {
    File = 0,
    Folder = 1,
    RegisteredLibrary = 2,
    RegistryKey = 16,
    RunApp = 32,
};
