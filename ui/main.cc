// SPDX-License-Identifier: GPL-3.0-or-later
// Tavlen: prepares the teaching order of a primer from texts of a language.
#include "ui/startup.h"

int main(int argc, char** argv) { return tavlen::RunTavlen(argc, argv); }
