#include "startup/startup.h"

// One source for both programs; the build names the edition.
#ifndef VARRICK_EDITION
#error "VARRICK_EDITION must name an Edition"
#endif

int main(int argc, char** argv) { return RunVarrick(argc, argv, Edition::VARRICK_EDITION); }
