// The shell library.
