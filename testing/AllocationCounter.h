#pragma once

// Linking AllocationCounter.cpp into a program replaces the global allocation functions
// with counting ones, so a test can show that a path allocates nothing. A module is an
// image of its own: to count inside it, the counter must be linked into the module.
long long AllocationCount();
