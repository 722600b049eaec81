// Imports by ordinal only (see the .def files): three that XP exports, one that it does not.
extern "C" {
__declspec(dllimport) void __stdcall NamedExportByOrdinal();
__declspec(dllimport) void __stdcall UnnamedExport();
__declspec(dllimport) void __stdcall ExportedStub();
__declspec(dllimport) void __stdcall MissingOrdinal();
}

int main() {
    // Never run; only its import table is read.
    NamedExportByOrdinal();
    UnnamedExport();
    ExportedStub();
    MissingOrdinal();
    return 0;
}
