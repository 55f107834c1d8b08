// Precompiled header holder for the test executables.
