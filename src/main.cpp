/*
 * Program entry: the exit code is whatever RunApp returns.
 */
#include "app/app.h"

int main(int argc, char** argv) { return pel::RunApp(argc, argv); }
