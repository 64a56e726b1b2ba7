// Readweaver: the main application. Usage: Readweaver [project.rwp ...]
#include "Main/App/ReadweaverStart.h"

int main(int argc, char** argv) { return RunReadweaver(argc, argv); }
