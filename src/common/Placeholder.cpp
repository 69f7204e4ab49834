// Defines a single function that takes no arguments and returns zero.
int quarzel_placeholder() { return 0; }
