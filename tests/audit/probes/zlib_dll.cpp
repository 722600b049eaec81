// A program the import audit must reject: it is linked against zlib's DLL, which Windows lacks.
#include <zlib.h>

int main() { return zlibVersion()[0] == '1' ? 0 : 1; }
