// The frame library.
